// The sound-card test of the start-up check: the dialog's hidden media player opens a
// sample wave file, plays it and records into it for a second, as the radio program's
// recorder will. What fails is logged and reported, and the user decides whether to go on
// without the level meter and the recorder.
#include "setup/instu.h"

#include "devices/wave.h"
#include "platform/core/messages.h"
#include "platform/vcl/mediaplayer.h"
#include "setup/reportu.h"
#include "setup/strings.h"
#include "ui_instu.h"

#include <QLabel>

#include <memory>

namespace setup {

const QString kSoundSampleFile = QStringLiteral("c:\\sample.~av");

namespace {

constexpr int32_t kRecordMs = 1000;
// A recording shorter than this captured nothing worth the name.
constexpr int32_t kShortestRecordingMs = 100;

// Shows the report with its texts; false unless the user answers Yes.
bool askToContinue(const QString& first, const QString& second, const QString& explanation)
{
    auto report = std::make_unique<TSoundCardReport>();
    report->setWindowTitle(LoadStr(11));
    report->Label3->setText(first);
    report->Label4->setText(second);
    report->Label1->setText(explanation);
    report->Label2->setText(LoadStr(10));
    return report->exec() == plat::mrYes;
}

} // namespace

void TMainForm::SoundCardTest()
{
    TMediaPlayer* player = ui->MediaPlayer1;
    // Its result does not matter: a file that cannot be made cannot be opened below.
    Wave1->CreateWaveFile(kSoundSampleFile);
    player->Close();
    player->SetFileName(kSoundSampleFile);
    player->SetWait(true);
    try {
        const QString success = LoadStr(15);
        const QString fail = LoadStr(16);
        const QString blank = QStringLiteral(" ");
        SaveLog(LoadStr(21));
        bool failed = false;
        QString PlayErr;
        QString RecErr;
        player->Open();
        SaveLog(player->Error() != 0 ? fail : success);
        SaveLog(blank);

        SaveLog(LoadStr(22));
        // A command the device refused: the report's message and the log's line.
        auto refused = [&](QString& message, int textId) {
            message = LoadStr(textId) + QLatin1Char(' ') + player->ErrorMessage();
            SaveLog(fail + QLatin1Char(';') + player->ErrorMessage());
            failed = true;
        };
        player->Play();
        if (player->Error() != 0) {
            refused(PlayErr, 7);
        } else {
            SaveLog(success);
        }
        SaveLog(blank);

        SaveLog(LoadStr(23));
        player->StartRecording();
        if (player->Error() != 0) {
            refused(RecErr, 8);
            player->Stop();
        } else {
            WaitMs(kRecordMs);
            player->Stop();
            if (player->Length() < kShortestRecordingMs) {
                failed = true;
                RecErr = LoadStr(8);
                SaveLog(fail);
            } else {
                SaveLog(success);
            }
        }
        SaveLog(blank);

        if (failed) {
            const bool goOn = PlayErr.isEmpty() ? askToContinue(RecErr, QString(), LoadStr(9))
                                                : askToContinue(PlayErr, RecErr, LoadStr(9));
            if (!goOn)
                ContinueSetup = false;
        }
    } catch (const std::exception& e) {
        // The device or the file cannot be opened, or a log line cannot be written: the
        // text of what failed follows the explanation of the missing driver.
        if (!askToContinue(LoadStr(6) + QLatin1Char(' ') + QString::fromUtf8(e.what()), LoadStr(9), QString()))
            ContinueSetup = false;
    }
}

} // namespace setup

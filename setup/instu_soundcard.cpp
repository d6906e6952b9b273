// The sound-card test of the start-up check: the dialog's hidden media player opens a
// sample wave file, plays it and records into it for a second, as the radio program's
// recorder will. What fails is logged and reported (no device at all as a missing
// driver), and the user decides whether to go on without the level meter and the
// recorder.
#include "setup/instu.h"

#include "devices/wave.h"
#include "platform/audio/wavedevice.h"
#include "platform/vcl/messages.h"
#include "platform/core/ticks.h"
#include "platform/core/wait.h"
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
// A sound server delivers the first sound up to a second after the capture started; the
// recording's second is counted from then, and an input that stays silent this long is
// given up.
constexpr int32_t kFirstSoundMs = 3000;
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

// Waits, processing messages, until the running recording has grown, has ended (failed)
// or kFirstSoundMs have passed.
void waitForFirstSound(TMediaPlayer& player)
{
    const int32_t before = player.Length();
    const uint32_t start = plat::GetTickCount();
    const uint32_t deadline = start + uint32_t(kFirstSoundMs);
    plat::MessageWaitScope waiting;
    while (player.Mode() == TMPModes::mpRecording && player.Length() == before
           && plat::GetTickCount() - start < uint32_t(kFirstSoundMs))
        plat::ProcessMessagesUntil(deadline);
}

// The report of a wave driver that cannot be opened, followed by what failed.
bool askToContinueWithoutDriver(const QString& error)
{
    return askToContinue(LoadStr(6) + QLatin1Char(' ') + error, LoadStr(9), QString());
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
        // Neither the output nor the input can be opened: there is no device at all.
        const bool noOutput = player->Error() == int32_t(plat::kWaveOutputFailed);
        const QString outputError = player->ErrorMessage();
        if (player->Error() != 0) {
            refused(PlayErr, 7);
        } else {
            SaveLog(success);
        }
        SaveLog(blank);

        SaveLog(LoadStr(23));
        player->StartRecording();
        const bool noDevice = noOutput && player->Error() == int32_t(plat::kWaveInputFailed);
        if (player->Error() != 0) {
            refused(RecErr, 8);
            player->Stop();
        } else {
            waitForFirstSound(*player);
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

        if (noDevice) {
            if (!askToContinueWithoutDriver(outputError))
                Instu.ContinueSetup = false;
        } else if (failed) {
            const bool goOn = PlayErr.isEmpty() ? askToContinue(RecErr, QString(), LoadStr(9))
                                                : askToContinue(PlayErr, RecErr, LoadStr(9));
            if (!goOn)
                Instu.ContinueSetup = false;
        }
    } catch (const std::exception& e) {
        // The file cannot be opened, or a log line cannot be written: the text of what
        // failed follows the explanation of the missing driver.
        if (!askToContinueWithoutDriver(QString::fromUtf8(e.what())))
            Instu.ContinueSetup = false;
    }
}

} // namespace setup

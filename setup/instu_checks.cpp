// The setup dialog's start-up check: the crash marker left by a run that ended during one
// of the risky steps, its report or the announcement of the tests, the log of this run,
// and the wave-input test before the sound-card test.
#include "setup/instu.h"

#include "devices/profile.h"
#include "devices/wave.h"
#include "platform/vcl/messages.h"
#include "setup/detectu.h"
#include "setup/setuplog.h"
#include "setup/strings.h"

#include <QPlainTextEdit>

namespace setup {

TDetectForm* DetectForm = nullptr;

namespace {

constexpr int32_t kWaveInputTestMs = 100;

// The report dialog lives for one showing; DetectForm names it meanwhile.
class DetectFormScope
{
public:
    DetectFormScope() { DetectForm = new TDetectForm(); }
    ~DetectFormScope()
    {
        delete DetectForm;
        DetectForm = nullptr;
    }
    DetectFormScope(const DetectFormScope&) = delete;
    DetectFormScope& operator=(const DetectFormScope&) = delete;
};

} // namespace

void TMainForm::SaveLog(const QString& Line)
{
    AppendLogLine(kLogFile, Line);
}

void TMainForm::RunStartUpCheck()
{
    RadioIni->SetSection(QStringLiteral("Install"));
    RadioIni->SetEntry(QStringLiteral("Success"));
    const int16_t Step = RadioIni->Text().isEmpty() ? 0 : int16_t(RadioIni->Value());
    // Finish writes it: the radio then starts without the level meter that hung here.
    if (Step == 1)
        Instu.VolumeIndicatorOn = false;
    if (Step != 0)
        Instu.ContinueSetup = ViewErrorLog(Step);
    else
        plat::MessageDlg(LoadStr(12), plat::TMsgDlgType::mtInformation, plat::mbOK);
    // Only now: the report has shown the log of the run that failed.
    deleteLog();
    if (!Instu.ContinueSetup) {
        Abandon();
        return;
    }
    if (Step != 1)
        waveInputTest();
    if (Step != 2) {
        InstallStepRecording(2);
        SoundCardTest();
    }
    if (!Instu.ContinueSetup)
        Abandon();
}

void TMainForm::waveInputTest()
{
    InstallStepRecording(1);
    SaveLog(LoadStr(20));
    Wave1->SetRecordOn(true);
    // The capture is stopped also when a log line cannot be written, so that the sound
    // card's input is not held for the rest of the setup.
    struct StopCapture
    {
        TWave* wave;
        ~StopCapture() { wave->SetRecordOn(false); }
    } stop{Wave1};
    WaitMs(kWaveInputTestMs);
    SaveLog(Wave1->RecordOn() ? LoadStr(15) : LoadStr(16));
    SaveLog(QStringLiteral(" "));
}

bool TMainForm::ViewErrorLog(int16_t Step)
{
    DetectFormScope scope;
    LoadFormStrings(DetectForm, 100);
    LoadMemoLines(*DetectForm->Memo1, kLogFile, plat::LinkRule::Refuse);
    if (Step >= 1 && Step <= 3)
        LoadMemoLines(*DetectForm->Memo2, Instu.SetupDir + QStringLiteral("SUGGEST%1.TXT").arg(Step), plat::LinkRule::Follow);
    return DetectForm->exec() == plat::mrYes;
}

} // namespace setup

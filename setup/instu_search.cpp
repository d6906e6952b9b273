// The search for the radio adapter behind Next on the hardware page: COM1 to COM4 are
// opened in turn, the receiver switched on and tuned; the first port that answers is the
// adapter's. Every step goes to the log first, so that a machine that locks up in a
// serial driver leaves the port it was trying on the disk.
#include "setup/instu.h"

#include "devices/radiocom.h"
#include "platform/vcl/cursor.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/vcl/messages.h"
#include "platform/core/winver.h"
#include "setup/detectu.h"
#include "setup/msgformu.h"
#include "setup/setuplog.h"
#include "setup/strings.h"
#include "ui_instu.h"

#include <QPlainTextEdit>

namespace setup {

namespace {

constexpr int16_t kStepSearch = 3;
constexpr uint8_t kPortCount = 4;
constexpr int32_t kBeforeOpenMs = 1000;
constexpr int32_t kBeforePowerOffMs = 100;
constexpr int16_t kProbeChannel = 250; // 88.5 MHz
// Windows up to 3.11 gets the situations of its own serial drivers.
constexpr uint8_t kOldMajor = 3;
constexpr uint8_t kOldMinor = 11;

// The hourglass and the progress window for the time of a search, whatever ends it.
class SearchProgress
{
public:
    // Above the setup dialog, which is modal: a window manager keeps a window that
    // belongs to no window under it.
    explicit SearchProgress(QWidget* dialog)
    {
        plat::SetScreenCursor(plat::crHourGlass);
        MsgForm = new TMsgForm(dialog);
    }
    ~SearchProgress()
    {
        delete MsgForm;
        MsgForm = nullptr;
        plat::SetScreenCursor(plat::crDefault);
    }
    SearchProgress(const SearchProgress&) = delete;
    SearchProgress& operator=(const SearchProgress&) = delete;
};

// A port the search opened is closed again when a log line fails after the opening, so
// that the device is not held until the next search.
class PortClosing
{
public:
    explicit PortClosing(TVarnelRadio& radio) : mRadio(radio) {}
    ~PortClosing() { mRadio.ClosePort(); }
    PortClosing(const PortClosing&) = delete;
    PortClosing& operator=(const PortClosing&) = delete;

private:
    TVarnelRadio& mRadio;
};

} // namespace

void TMainForm::SearchAdapter()
{
    try {
        searchSteps();
    } catch (const std::exception& e) {
        // The closing steps have run; the page stays.
        plat::ShowException(e);
    }
}

void TMainForm::searchSteps()
{
    ui->BackBtn->setEnabled(false);
    ui->NextBtn->setEnabled(false);
    ui->CancelBtn->setEnabled(false);
    DetectForm = new TDetectForm();
    struct Closing
    {
        TMainForm& form;
        ~Closing()
        {
            form.InstallStepRecording(0);
            delete DetectForm;
            DetectForm = nullptr;
            form.ui->BackBtn->setEnabled(true);
            form.ui->CancelBtn->setEnabled(true);
            form.ui->NextBtn->setEnabled(true);
        }
    } closing{*this};

    LoadFormStrings(DetectForm, 0);
    InstallStepRecording(kStepSearch);
    const plat::WindowsVersion version = plat::GetWindowsVersion();
    bool Opened = false;
    QStringList lines;
    const bool Found = FindPort(Opened, lines);
    DetectForm->Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    if (Found) {
        Instu.FoundPort = VarnelRadio->Port();
        // The port is closed already, so neither of these reaches the adapter: FindPort
        // has switched the receiver off.
        VarnelRadio->SetPower(false);
        ui->PortLabel->setText(plat::Format(LoadStr(1015), {int(VarnelRadio->Port())}));
        ui->PortLabel->show();
        VarnelRadio->SetPower(false);
        VarnelRadio->ClosePort();
        ++Instu.PageNo;
        showPage(Instu.PageNo);
        return;
    }
    const char* situations = version.major <= kOldMajor && version.minor <= kOldMinor ? "COMERR3.TXT"
                             : Opened                                                ? "COMERR2.TXT"
                                                                                     : "COMERR1.TXT";
    // A missing or unreadable file leaves the memo as the form gives it.
    LoadMemoLines(*DetectForm->Memo2, Instu.SetupDir + QLatin1String(situations), plat::LinkRule::Follow);
    if (DetectForm->exec() == plat::mrYes) {
        Instu.FoundPort = 0;
        ++Instu.PageNo;
        showPage(Instu.PageNo);
        ui->PortLabel->hide();
    }
}

bool TMainForm::FindPort(bool& Opened, QStringList& Lines)
{
    bool Result = false;
    Opened = false;
    SearchProgress progress(this);
    MsgForm->show();
    MsgForm->ShowLines(QString(), QString());
    const QString success = LoadStr(15);
    const QString fail = LoadStr(16);
    auto note = [&](const QString& line) {
        Lines.append(line);
        SaveLog(line);
    };

    for (uint8_t i = 1; i <= kPortCount && !Result; ++i) {
        const QString opening = plat::Format(LoadStr(17), {int(i)});
        Lines.append(opening);
        MsgForm->ShowLines(opening, QString());
        SaveLog(opening);
        WaitMs(kBeforeOpenMs);
        VarnelRadio->SetPort(i);
        if (!VarnelRadio->OpenPort()) {
            const QString failure = fail + QLatin1Char(';') + VarnelRadio->TakeLastError();
            MsgForm->ShowLine2(failure);
            note(failure);
            SaveLog(QStringLiteral(" "));
            continue;
        }
        PortClosing closing(*VarnelRadio);
        Opened = true;
        note(success);
        const QString sending = plat::Format(LoadStr(18), {int(i)});
        MsgForm->ShowLines(sending, QString());
        note(sending);
        VarnelRadio->SetPower(true);
        VarnelRadio->SetChannel(kProbeChannel);
        // Locked or not, it answered. A port without an answer gets no power-off.
        if (VarnelRadio->Lock() != NONE) {
            WaitMs(kBeforePowerOffMs);
            VarnelRadio->SetPower(false);
            note(success);
            Result = true;
        } else {
            note(fail);
        }
    }
    MsgForm->close();
    return Result;
}

} // namespace setup

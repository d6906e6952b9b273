#pragma once

#include "platform/profile/inifile.h"
#include "setup/filecopy.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TJustOne;
class TProfile;
class TVarnelRadio;
class TWave;
class TWinVersion;

namespace plat {
class Timer;
}

namespace Ui {
class TMainForm;
}

namespace setup {

class TDetectForm;
class TListValues;
class TMainForm;

// The notebook's pages, the values PageNo takes.
enum Page : int16_t { pgWelcome, pgHardWare1, pgProgramLocation, pgReady, pgPercent, pgFinish, pgUninstall };

// The state that the setup dialog's handlers share, one set for the program. Each member
// starts at the value given here; InitInstu puts back a fresh record (the program calls it
// once before any form exists, tests before each new dialog).
struct TInstuState
{
    bool UninstallMode = false;     // the first parameter is exactly "/u" or "/U"
    bool ContinueSetup = true;      // cleared when the user declines in a report
    bool SetupFinished = false;     // the copy or the removal has ended; Cancel means Finish
    int16_t PageNo = 0;             // the setup's page 0..6 (the notebook shows 4 while copying)
    int16_t FoundPort = 0;          // COM port of the adapter, 0 for none
    bool AddToStartUp = false;
    bool VolumeIndicatorOn = true;
    QString InstallDir;             // the installation folder as chosen
    QString SetupDir;               // the setup program's folder, with a trailing backslash
    QString FinishCaption;
    QString ProgramName, CompanyName, ProgramVersion, CopyRightLine, PMGroupName;
    QString LogoFile;
};

// The shared state of unit Instu, named after it: Instu.PageNo reads as the unit's PageNo.
extern TInstuState Instu;

extern TMainForm* MainForm;
extern TDetectForm* DetectForm; // the report dialog while one exists

// The program's command line, program name first, and the DOS path of its own file; main
// sets them from the process, tests to a disk of their own ("A:\SETUP").
extern QStringList CommandLine;
extern QString ProgramFile;

void InitInstu();

// The sound-card test's sample wave file; the removal deletes it.
extern const QString kSoundSampleFile;

// Returns after at least Ms milliseconds, processing window messages meanwhile.
void WaitMs(int32_t Ms);

// Form texts from the string table by tag: every component whose tag is 1000 or more gets
// the text of Base + tag (check boxes, labels, push buttons, group boxes, radio buttons)
// and the hint of Base + tag + 1000; the form's caption is the text of Base + its tag,
// also when empty. For the setup dialog that text is the application title as well.
void LoadFormStrings(QWidget* Form, int16_t Base);

// The setup dialog: seven pages (welcome, hardware, program location, ready, copy
// progress, finish, removal) walked with Back and Next, and the components the setup's
// checks, copy and finish work with.
class TMainForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Decides between installation and removal and runs the dialog; called by the
    // backdrop before any dialog exists.
    static void RunSetup();

    // The non-visual components of the form.
    TJustOne* JustOne1 = nullptr;
    TVarnelRadio* VarnelRadio = nullptr;
    TWave* Wave1 = nullptr;
    TProfile* RadioIni = nullptr;
    TWinVersion* WinVersion = nullptr;
    plat::Timer* Timer1 = nullptr;

    // Form events and handlers.
    void FormCreate();
    void NextBtnClick();
    void BackBtnClick();
    void OtherDirClick();
    void DefaultDirClick();
    void CustomDirChange();
    void CustomDirEnter();
    void Timer1Timer();
    void CancelBtnClick();
    void FormClose();

    // Writes the crash marker: radio.ini [Install] Success := Step.
    void InstallStepRecording(int16_t Step);
    // The user stops: the marker goes back to 0.
    void Abandon();
    // The copy, or in removal mode the deletion, of the listed files with the program
    // groups. Raises what the copy cannot get past.
    virtual void InstallFiles();
    // The steps of InstallFiles (instu_copy.cpp).
    void CountFiles();
    void ProcessDisks();
    // True when disk n, which List describes, may be processed: asks for it until its
    // file is there or the user cancels.
    bool CheckDisk(uint16_t n, const QList<plat::ProfileEntry>& List);
    // The folder of a folder code, ending in a backslash.
    QString TargetDir(QChar Code) const;
    // The program group of SETUP.LST key Key ("Startup" or "PMGroup"), made or removed.
    void ProgManGroup(const QString& Key);

    // The log and the checks around the risky steps (instu_checks.cpp, instu_search.cpp,
    // instu_soundcard.cpp).
    // Appends a line to c:\radio.log; raises plat::EInOutError when it cannot.
    void SaveLog(const QString& Line);
    // The report of a run that ended during Step; true when the user goes on.
    bool ViewErrorLog(int16_t Step);
    // Tries COM1 to COM4 for the adapter, each line into Lines and the log; true when one
    // answered (VarnelRadio's Port names it, the port is closed again). Opened tells
    // whether any port could be opened.
    bool FindPort(bool& Opened, QStringList& Lines);
    // Opens, plays and records the sample wave file with MediaPlayer1; reports failures
    // and clears Instu.ContinueSetup when the user then stops.
    void SoundCardTest();

    // The class library's Close: OnClose, then the end of the modal run. Escape does not
    // close the dialog; a close request from the window system is a click on Cancel.
    void Close();

    Ui::TMainForm* Form() const { return ui.get(); }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createComponents();
    void applyFonts();
    void setUpButtons();
    void connectHandlers();

    // Steps of FormCreate.
    void loadTexts();
    void placeRemovalButtons();
    void loadLogo();
    void loadPictures();

    // The checks of the start and of Next on the hardware page.
    void RunStartUpCheck();
    void waveInputTest();
    void SearchAdapter();
    void searchSteps();

    void deleteLog();
    void showPage(int index);
    // The common tail of NextBtnClick: the next page and its buttons.
    void nextPage();
    // Runs InstallFiles; on an exception shows its error box and enables Cancel, so that
    // the user can always leave. True when it returned.
    bool runInstallFiles();

    // Steps of the copy and the finish (instu_copy.cpp).
    void processListedFile(const TListValues& values, const plat::ProfileEntry& line);
    // Removal: the folder that InstallFiles removes from, shown on the removal page.
    void showRemovalFolder();
    // Removal: the folders the installation made, as far as they are empty now, and the
    // sound-card test's sample file.
    void removeWhatTheFilesLeft();
    void writeFinishSettings();

    std::unique_ptr<Ui::TMainForm> ui;
    // The reader of SETUP.LST, from the creation to the closing.
    std::unique_ptr<plat::TIniFile> FIniFile;
    // The DefaultDir caption as SETUP.LST gives it (the button shows "&" doubled).
    QString mDefaultDirCaption;

    // The copy's disk count, line total and folders, set by each InstallFiles.
    int16_t FNumDisks = 0;
    uint16_t FFileTotal = 0;
    QString FSrcDir, FTargetBase, FWinDir, FSysDir;
    // What killed copies left beside the targets of this run, and in removal the
    // [SubDirs] folders of the files it deleted.
    TCopyLeftovers mLeftovers;
    QStringList mRemovalSubDirs;
    // While InstallFiles runs, a confirmed Cancel closes the dialog only once it returns:
    // the closing frees the list that the copy reads.
    bool mCopying = false;
    bool mCloseAfterCopy = false;
};

} // namespace setup

#pragma once

#include "platform/dos/drives.h"
#include "platform/vcl/filedialog.h"
#include "radio/deferral.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TWave;

namespace Ui {
class TMainForm;
}

namespace radio {

class RadioSettings;
class RecorderPanel;
struct TRadiouState;

// The recorder's own files on drive C:: the working file a new recording goes into, and
// the device-test file the settings loader makes.
inline const QString kWorkingFile = QStringLiteral("c:\\tolmar.~av");
inline const QString kDeviceTestFile = QStringLiteral("c:\\temp.~av");

// The wave files the recorder holds: the working file that takes a new recording, the
// user's files opened and saved from the menu "WaveFile", the question before an
// unsaved recording would be lost, the recording format and the free space of the
// system drive. The main window owns it; the menu's items connect to it. A menu command
// that arrives while a scan runs is put off until the scan has unwound.
class WaveFiles : public QObject
{
    Q_OBJECT
public:
    // What the window hands the wave files: the window (repainted before a save), its
    // form with the menu, the player and the free-space display, the recorder, the wave
    // device, radio.ini, and the window's deferral of a command during a scan.
    struct Wiring
    {
        QWidget& window;
        Ui::TMainForm& ui;
        RecorderPanel& recorder;
        TWave& wave;
        RadioSettings& settings;
        // See TMainForm::DeferDuringScan.
        DeferDuringScanFn deferDuringScan;
    };

    // Connects the menu items and gives the player its spool on drive C:.
    WaveFiles(QObject* parent, TRadiouState& radiou, Wiring wiring);

    void NewWave();
    void New1Click();
    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void RecorderSetting1Click();
    // False when the caller is to abandon its command: the user cancelled, or chose to
    // save and the save did not happen.
    bool QueryWaveDataChanged();
    int16_t GetSystemDrive();
    // The gauge's scale is fixed once, at start, from the free space of that moment.
    void StartFreeGauge();
    void ShowFreeSpace();

    plat::TFileDialog OpenDialog1{plat::FileDialogKind::Open};
    plat::TFileDialog SaveDialog1{plat::FileDialogKind::Save};

private:
    bool save();
    bool saveAs();
    bool saveTo(const QString& fileName, plat::NameMatch match);
    bool execute(plat::TFileDialog& dialog);
    QString chosenDosPath(const QString& hostPath);
    void pressStop();
    void closePlayer();

    TRadiouState& Radiou;
    Wiring mWiring;
    // Free bytes per gauge unit: 1000, or more where the disk is so large that its
    // kilobytes would not fit the gauge's int.
    int64_t mGaugeUnit = 1000;
};

} // namespace radio

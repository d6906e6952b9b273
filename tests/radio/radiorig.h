#pragma once

// A radio program in the test process: its main window on a private drive C:, the adapter
// simulator on pseudo-terminals for the COM ports a test names (the others missing), the
// mixer on a fake sound card, the wave players on fake sound and the wave input on a missing
// device, message boxes and file dialogs scripted, and time on a virtual clock.

#include "platform/audio/fakewavebackend.h"
#include "platform/audio/mixerfake.h"
#include "platform/vcl/scriptedfiledialogs.h"
#include "platform/vcl/scriptedmessages.h"
#include "platform/core/ticks.h"
#include "platform/core/tickedtimeofday.h"
#include "ptyclock.h"
#include "radio/radiou.h"
#include "sandbox.h"
#include "tools/adaptersim.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The fake sound card, keeping every value written to a control with the tick and the
// number of bytes the adapters had received by then.
class RecordingMixer : public plat::FakeMixer
{
public:
    struct Write
    {
        uint32_t controlID;
        int32_t value;
        uint32_t tick;
        int adapterBytes;
        bool eventsMuted; // the window ignored the line's notices at the time
    };
    std::vector<Write> writes;
    std::function<int()> adapterBytes;
    std::function<bool()> eventsMuted;

protected:
    plat::MMRESULT writeControl(const plat::MIXERCONTROL& control, const plat::MIXERLINE& line,
                                const std::vector<int32_t>& values) override;
};

class RadioRig
{
public:
    RadioRig();
    ~RadioRig();

    // The simulator on COMn, made on first use; a port never asked for stays missing.
    AdapterSimulator& adapter(int n);
    // The channels tuned on COMn so far, in order; onTune sees each as it comes.
    QList<int16_t>& tunes(int n) { return mTunes[n]; }
    std::function<void(int16_t channel)> onTune;
    void writeRadioIni(const QString& text);
    void writeWinIni(const QString& text);
    // Key → value of every key of radio.ini, names in lower case, as "section/key".
    QMap<QString, QString> radioIni() const;
    QString radioIniValue(const QString& section, const QString& key) const;

    // Creates the main window and shows it: the start-up runs to its end.
    radio::TMainForm& start(const QStringList& arguments = {});
    radio::TMainForm& form() { return *mForm; }
    template<typename T>
    T* control(const char* name) const
    {
        return mForm->findChild<T*>(QLatin1String(name));
    }
    // Closes the main window as the system menu would; true when it closed.
    bool close();
    // The texts of the message boxes shown, apart from the start's note that radio.ini
    // names no logo.
    QStringList messagesBesidesTheLogo() const;

    // The fake sound behind a wave player of the window, made on the rig's clock: 1 is
    // MediaPlayer1's (the recorder), 2 MediaPlayer2's (the device test). Set its
    // playFailure or recordFailure to make that player's next starts fail.
    plat::FakeWaveBackend& waveBackend(int player);
    // Before start(): the players get ALSA's sound instead of the fakes.
    void useRealSound();

    TestSandbox box;
    PtyClock clock;
    // The time of day: noon when the rig starts, running on with the virtual clock.
    plat::TickedTimeOfDay timeOfDay;
    plat::ScriptedMessageService messages;
    plat::ScriptedFileDialogService fileDialogs;
    RecordingMixer mixer;
    // Controls of the fake card's radio playback line (the line input of the speakers).
    uint32_t lineVolume = 0;
    uint32_t lineMute = 0;
    // The other controls the main window binds: the speakers, the wave playback line, the
    // radio recording line (the line input of the wave input).
    uint32_t masterVolume = 0;
    uint32_t masterMute = 0;
    uint32_t waveVolume = 0;
    uint32_t waveMute = 0;
    uint32_t lineCapture = 0;

private:
    std::array<std::unique_ptr<AdapterSimulator>, 5> mAdapters;
    std::array<QList<int16_t>, 5> mTunes;
    std::vector<plat::FakeWaveBackend*> mWaveBackends; // owned by the players' devices
    plat::Service<plat::TickSource>::Override mUseClock{clock};
    plat::Service<plat::TimeOfDaySource>::Override mUseTimeOfDay{timeOfDay};
    plat::Service<plat::MixerManager>::Override mUseMixer{mixer};
    std::optional<plat::ScriptedWaveBackends> mFakeSound;
    radio::TMainForm* mForm = nullptr;
};

// Runs act once a modal dialog of type T is shown (polled, since it opens inside some
// handler's wait). Delete the timer when the dialog may never come.
template<typename T>
QPointer<QTimer> whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
    return timer;
}

// Runs the event loop for ms of real time, so that the idle hook gets its turns (a
// QTest::qWait never blocks, and the idle hook runs only when the loop would block).
void spin(int ms = 100);
// Spins until condition holds or timeoutMs passed; returns the condition.
bool spinUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// The bytes of the adapter's commands.
QByteArray PowerOnBytes();
QByteArray PowerOffBytes();
QByteArray StatusQueryBytes();
QByteArray TuneBytes(int channel);

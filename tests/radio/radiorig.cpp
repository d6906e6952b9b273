/*
 * Builds a simulated sound card and fake wave sound, then runs the radio's main window against
 * them. The constructor lays out the mixer card and installs the wave backends; a test next writes
 * its ini files and asks for COM ports, and start() creates the forms last so that they find these
 * in place. While the program runs, mixer writes, tuned channels and adapter bytes collect in the
 * rig for the test to read back. The destructor takes the forms down before the fakes. The free
 * functions at the end turn the event loop and build command bytes to compare with.
 */
#include "radiorig.h"

#include "art/pictures.h"
#include "platform/audio/wavebackend.h"
#include "platform/core/hooks.h"
#include "platform/core/intl.h"
#include "platform/core/timer.h"
#include "platform/dos/drives.h"
#include "platform/vcl/groupframe.h"
#include "radio/ledmsg.h"
#include "radio/small.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace plat;

// The record is made before the value is passed on, so it shows the state in which the program
// issued the write. Just the first channel's value is kept, and an empty list counts as 0: {40000,
// 30000} is recorded as 40000. Unset callbacks give 0 bytes and not muted.
MMRESULT RecordingMixer::writeControl(const MIXERCONTROL& control, const MIXERLINE& line,
                                      const std::vector<int32_t>& values)
{
    writes.push_back({control.dwControlID, values.empty() ? 0 : values.front(), GetTickCount(),
                      adapterBytes ? adapterBytes() : 0, eventsMuted && eventsMuted()});
    return FakeMixer::writeControl(control, line, values);
}

RadioRig::RadioRig()
{
    // A test process may make several rigs, but the pictures and group frames are registered once
    // for the process.
    static bool registered = false;
    if (!registered) {
        art::RegisterPictures();
        plat::UseGroupFrames();
        registered = true;
    }
    // A card with the radio on the line input, as the main window looks for it by name.
    MixerTopology& card = mixer.script();
    const uint32_t speakers = card.addDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, QStringLiteral("Master"), 2);
    const uint32_t speakersLine = MixerTopology::destinationLineID(speakers);
    masterVolume = card.addControl(speakersLine, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, QStringLiteral("Master Volume"));
    masterMute = card.addControl(speakersLine, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, QStringLiteral("Master Mute"));
    const uint32_t line = card.addSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_LINE, QStringLiteral("Line"), 2);
    // Controls hang on line IDs, which are computed from the indexes that addDestination and
    // addSource return; a source needs its destination's index as well.
    const uint32_t lineID = MixerTopology::sourceLineID(speakers, line);
    lineVolume = card.addControl(lineID, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, QStringLiteral("Line Volume"));
    lineMute = card.addControl(lineID, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, QStringLiteral("Line Mute"));
    const uint32_t wave = card.addSource(speakers, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, QStringLiteral("Wave"), 2);
    const uint32_t waveID = MixerTopology::sourceLineID(speakers, wave);
    waveVolume = card.addControl(waveID, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, QStringLiteral("Wave Volume"));
    waveMute = card.addControl(waveID, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, QStringLiteral("Wave Mute"));
    const uint32_t waveIn = card.addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, QStringLiteral("Capture"), 2);
    const uint32_t waveInLine = MixerTopology::destinationLineID(waveIn);
    card.addControl(waveInLine, MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE,
                    1, QStringLiteral("Capture Source"));
    const uint32_t lineIn = card.addSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_LINE, QStringLiteral("Line"), 2);
    lineCapture = card.addControl(MixerTopology::sourceLineID(waveIn, lineIn), MIXERCONTROL_CONTROLTYPE_VOLUME, 0,
                                  0, QStringLiteral("Line Capture"));
    // The radio's playback line starts audible, at 40000 on both channels and with its mute off.
    mixer.setValues(lineVolume, {40000, 40000});
    mixer.setValues(lineMute, {0, 0});
    // The slots are read at each call, not now, because adapters are made later on demand; an
    // empty slot adds 0.
    mixer.adapterBytes = [this] {
        int bytes = 0;
        for (const auto& sim : mAdapters)
            bytes += sim ? int(sim->log().size()) : 0;
        return bytes;
    };

    // The level meter's capture never reaches the machine's own sound card: a test that
    // wants sound chooses it after making the rig (AlsaTestConfig).
    qputenv("TUNORA_PCM", "tunora_no_such_device");
    timeOfDay.Set(QTime(12, 0));
    // Ownership of each backend goes out with the return, while the rig keeps a plain pointer. The
    // order of creation matters, since waveBackend() finds a player by its position in this list.
    mFakeSound.emplace([this] {
        auto backend = std::make_unique<FakeWaveBackend>(clock);
        mWaveBackends.push_back(backend.get());
        return backend;
    });
    // mForm is still null while the main form's constructor runs, so writes made there are
    // recorded as not muted.
    mixer.eventsMuted = [this] { return mForm && mForm->Radiou.MixerEventsMuted; };
}

// The message form goes first, as it was built with the main form's RadioIni. The fake sound stays
// until the main form is gone, because the devices of its players own the backends. Deleting null
// is harmless, so a rig whose start() was never called may end here too.
RadioRig::~RadioRig()
{
    delete radio::LEDMsgForm;
    radio::LEDMsgForm = nullptr;
    delete mForm;
    mFakeSound.reset();
    ClearHooks();
}

// n indexes the five slots directly and is not checked, so it must lie in 0 to 4. The port is
// entered in the sandbox when the simulator is made; later calls return the same simulator.
AdapterSimulator& RadioRig::adapter(int n)
{
    if (!mAdapters[n]) {
        mAdapters[n] = std::make_unique<AdapterSimulator>();
        box.setComPort(n, mAdapters[n]->slavePath());
        mAdapters[n]->model().onTune = [this, n](int16_t channel) {
            // The channel is stored before onTune runs, so a callback that looks at tunes(n) finds
            // the new channel already last.
            mTunes[n].append(channel);
            if (onTune)
                onTune(channel);
        };
    }
    return *mAdapters[n];
}

// Replaces the whole file. It is opened without text mode, so line ends are written just as the
// caller gives them. A failed open ends this function, not the calling test.
void RadioRig::writeRadioIni(const QString& text)
{
    QFile file(box.inWindowsDir(QStringLiteral("radio.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

void RadioRig::writeWinIni(const QString& text)
{
    QFile file(box.inWindowsDir(QStringLiteral("win.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    // The file is closed before the reload so that the buffered text is on disk when the settings
    // are read again.
    file.close();
    ReloadIntl();
}

// A missing file gives an empty map. When a key is repeated within a section the first one counts.
// For example, "[Basic]" followed by "Port=2" gives "basic/port" with the value "2".
QMap<QString, QString> RadioRig::radioIni() const
{
    QMap<QString, QString> keys;
    QFile file(box.inWindowsDir(QStringLiteral("radio.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QString section;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Values keep their blanks: a frequency below 100 MHz ends in one.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().startsWith(QLatin1Char('['))) {
            line = line.trimmed();
            // For "[Basic]" the closing bracket is at index 6, so five characters are taken from
            // index 1.
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toLower();
        } else if (const int eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            const QString key = section + QLatin1Char('/') + line.left(eq).trimmed().toLower();
            if (!keys.contains(key))
                keys.insert(key, line.mid(eq + 1));
        }
    }
    return keys;
}

// A missing key and a key with an empty value both compare equal to an empty string; use
// radioIni().contains() to tell them apart.
QString RadioRig::radioIniValue(const QString& section, const QString& key) const
{
    return radioIni().value(section.toLower() + QLatin1Char('/') + key.toLower());
}

// Call this once per rig, after the ini files and ports are set up. The command line is set before
// the form is constructed, with the program name as its first entry, and the message form follows
// because it needs the main form's RadioIni.
radio::TMainForm& RadioRig::start(const QStringList& arguments)
{
    radio::CommandLine = QStringList{QStringLiteral("radio")} + arguments;
    mForm = new radio::TMainForm();
    radio::LEDMsgForm = new radio::TLEDMsgForm(mForm->RadioIni);
    // The clock's tick and the miniature window's colour cycle are no part of these tests;
    // the clock's tests start them.
    mForm->SysTimer->Stop();
    mForm->SmallForm->Timer1->Stop();
    mForm->show();
    return *mForm;
}

// Needs start() to have run; a close that the window refuses returns false.
bool RadioRig::close()
{
    return mForm->close();
}

QStringList RadioRig::messagesBesidesTheLogo() const
{
    QStringList texts;
    for (const MessageRequest& box : messages.shown)
        if (!box.text.startsWith(QLatin1String("Cannot load the logo")))
            texts << box.text;
    return texts;
}

// Players count from 1 and the list from 0. at() throws when that player has no fake backend, as
// before start() or after useRealSound(). The reference is good just as long as the player's
// device lives.
FakeWaveBackend& RadioRig::waveBackend(int player)
{
    // The window makes MediaPlayer1 with its form, before MediaPlayer2.
    return *mWaveBackends.at(size_t(player - 1));
}

void RadioRig::useRealSound()
{
    mFakeSound.reset();
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The condition is tested between turns of 20 ms and once more at the end, so it must bear
// repeated calls. A timeout of 0 tests it without turning the loop, and the last turn may run past
// the limit.
bool spinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        spin(20);
    return condition();
}

QByteArray PowerOnBytes()
{
    return QByteArray::fromHex("1D230123");
}

QByteArray PowerOffBytes()
{
    return QByteArray::fromHex("1D230223");
}

QByteArray StatusQueryBytes()
{
    return QByteArray::fromHex("1D230823");
}

// The channel follows the four command bytes as decimal digits, padded with zeros to three: 7
// becomes "007", making seven bytes in all. A longer number is not cut.
QByteArray TuneBytes(int channel)
{
    return QByteArray::fromHex("1D230523") + QByteArray::number(channel).rightJustified(3, '0');
}

// TMixer on the scripted fake mixer: device identity, how a line is chosen, what
// binding applies, the values and the events.
#include "devices/mixer.h"
#include "platform/audio/mixerfake.h"

#include <QScopeGuard>
#include <QTest>

using namespace plat;

namespace {

constexpr uint32_t kMute = MIXERCONTROL_CONTROLTYPE_MUTE;
constexpr uint32_t kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;
constexpr uint32_t kMux = MIXERCONTROL_CONTROLTYPE_MUX;
constexpr uint32_t kMixer = MIXERCONTROL_CONTROLTYPE_MIXER;
constexpr uint32_t kOnOff = MIXERCONTROL_CONTROLTYPE_ONOFF;
// One value stands for all channels of the line.
constexpr uint32_t kUniform = MIXERCONTROL_CONTROLF_UNIFORM;
// Adds several items to one control, each with a value of its own, as a source selector has.
constexpr uint32_t kMultiple = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;

// A card like the ones the radio meets: speakers with four sources, the wave input with
// three. Each volume starts at a value that names its line, so a test can tell which
// line was bound by reading Volume.
struct Card
{
    FakeMixer mixer{QStringLiteral("Example Mixer (530)")};
    // Declared after mixer, so it is installed once the fake exists and removed before the fake is
    // destroyed. Components must be made while the Card lives to find this mixer.
    plat::Service<plat::MixerManager>::Override installed{mixer};
    uint32_t speakersVolume, speakersMute;
    uint32_t waveVolume, waveMute;
    uint32_t lineVolume, lineMute;
    uint32_t cdVolume;
    uint32_t recordVolume, recordSelect, recordSwitch;
    uint32_t recordLineVolume;

    Card()
    {
        MixerTopology& t = mixer.script();
        const uint32_t out = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Volume Control", 2);
        const uint32_t outLine = MixerTopology::destinationLineID(out);
        speakersVolume = t.addControl(outLine, kVolume, kUniform, 0, "Master Volume");
        speakersMute = t.addControl(outLine, kMute, kUniform, 0, "Master Mute");
        // Source 1: wave out; source 2: a line with no controls whose name says "line";
        // source 3: the line input; source 4: a CD with a volume only.
        uint32_t s = t.addSource(out, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, "Wave", 2);
        waveVolume = t.addControl(MixerTopology::sourceLineID(out, s), kVolume, kUniform, 0, "Wave Volume");
        waveMute = t.addControl(MixerTopology::sourceLineID(out, s), kMute, kUniform, 0, "Wave Mute");
        t.addSource(out, MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED, "Line Monitor", 2);
        // The name says "Aux" while the type is the line input, so a test can reach this line by
        // name or by type and tell the two ways apart.
        s = t.addSource(out, MIXERLINE_COMPONENTTYPE_SRC_LINE, "Aux In", 2);
        lineVolume = t.addControl(MixerTopology::sourceLineID(out, s), kVolume, kUniform, 0, "Aux Volume");
        lineMute = t.addControl(MixerTopology::sourceLineID(out, s), kMute, kUniform, 0, "Aux Mute");
        s = t.addSource(out, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD Audio", 2);
        cdVolume = t.addControl(MixerTopology::sourceLineID(out, s), kVolume, kUniform, 0, "CD Volume");

        const uint32_t in = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording Control", 2);
        const uint32_t inLine = MixerTopology::destinationLineID(in);
        recordVolume = t.addControl(inLine, kVolume, kUniform, 0, "Recording Volume");
        // Three items, one for each recording source added below.
        recordSelect = t.addControl(inLine, kMux, kMultiple, 3, "Recording Source");
        // Without the uniform flag each channel keeps its own value.
        recordSwitch = t.addControl(inLine, kOnOff, 0, 0, "Recording Switch");
        t.addSource(in, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Microphone", 1);
        s = t.addSource(in, MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line In", 2);
        recordLineVolume = t.addControl(MixerTopology::sourceLineID(in, s), kVolume, kUniform, 0, "Line Volume");
        t.addSource(in, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD Audio", 2);

        mixer.setValues(speakersVolume, {1000, 1000});
        mixer.setValues(waveVolume, {2000, 2000});
        mixer.setValues(lineVolume, {3000, 3000});
        mixer.setValues(cdVolume, {4000, 4000});
        mixer.setValues(recordVolume, {5000, 5000});
        mixer.setValues(recordLineVolume, {6000, 6000});
        // Starts on, unlike the speakers' mute, so a mute event at Open is seen to carry the value
        // read from the control.
        mixer.setValues(lineMute, {1, 1});
    }
};

// Records the events of a component in the order they come.
struct EventLog
{
    QStringList entries;

    // Replaces handlers set earlier. Attached after Open, the log leaves out the two events that
    // Open itself fires. The handlers write through the address of this log, so it must stay in
    // place while events can come.
    void attach(TMixer& m)
    {
        m.OnVolumeChange = [this](int32_t v) { entries << QStringLiteral("volume %1").arg(v); };
        m.OnMuteChange = [this](bool b) { entries << QStringLiteral("mute %1").arg(b ? "on" : "off"); };
    }
};

} // namespace

class TestMixerBinding : public QObject
{
    Q_OBJECT

private slots:
    void productName_data();
    void productName();
    void deviceIdentity();
    void choosesLine_data();
    void choosesLine();
    void destinationWithoutSources();
    void sourceTypeTakenBeforeDestination();
    void openFiresVolumeThenMute();
    void openFailures();
    void typeSettersUnbindWhileOpen();
    void closedOrUnboundLinesReadNothingAndSetNothing();
    void changesByAnotherProgram();
    void selector_data();
    void selector();
    void onOffSwitch_data();
    void onOffSwitch();
    void listSources();
    void vanishedDevice();
    void installedSystemMixer();
};

void TestMixerBinding::productName_data()
{
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("mixerName");
    QTest::addColumn<int>("ioAddress");
    QTest::addColumn<bool>("usable");

    // The text in brackets is read as hexadecimal: 530 gives 5 * 256 + 3 * 16 = 1328.
    QTest::newRow("parentheses") << "Example Mixer (530)" << "Example Mixer" << 1328 << true;
    QTest::newRow("square brackets") << "Example Mixer [220]" << "Example Mixer" << 544 << true;
    QTest::newRow("no brackets") << "Example Mixer" << "Example Mixer" << 0 << true;
    // The name is still cut at the opening bracket, but no address is read and the device stays
    // usable.
    QTest::newRow("no closing bracket") << "Example Mixer (530" << "Example Mixer" << 0 << true;
    // Parentheses win over square brackets even when they come later, so "[220]" stays part of the
    // name.
    QTest::newRow("parentheses before brackets") << "Mix [220] (330)" << "Mix [220]" << 0x330 << true;
    QTest::newRow("blanks around") << "  Mix  (A0) " << "Mix" << 0xA0 << true;
    // 1FFFF keeps FFFF, which is -1 as a signed 16-bit number.
    QTest::newRow("address beyond 16 bits keeps the low half") << "Mix (1FFFF)" << "Mix" << -1 << true;
    // A closed bracket pair without a hexadecimal number makes the whole device unusable: the name
    // is empty, and Open and ListSources fail.
    QTest::newRow("bracket text no hexadecimal number") << "Example Mixer (rev b)" << "" << 0 << false;
    QTest::newRow("empty brackets") << "Example Mixer ()" << "" << 0 << false;
}

void TestMixerBinding::productName()
{
    QFETCH(QString, productName);
    QFETCH(QString, mixerName);
    QFETCH(int, ioAddress);
    QFETCH(bool, usable);

    Card card;
    // Set before the component is made, and the name is read before Open: the identity does not
    // need an open device.
    card.mixer.script().caps.szPname = productName;
    TMixer m;
    // Binds the destination, so that Open depends on the product name alone and not on a search
    // for a line.
    m.SetControlNo(100);
    QCOMPARE(m.MixerName(), mixerName);
    QCOMPARE(int(m.IOAddress()), ioAddress);
    QCOMPARE(m.Open(), usable);
    QStringList names;
    QCOMPARE(m.ListSources(names), usable);
}

void TestMixerBinding::deviceIdentity()
{
    Card card;
    card.mixer.script().caps.wMid = 2;
    card.mixer.script().caps.wPid = 417;
    card.mixer.script().caps.vDriverVersion = 0x0310;
    TMixer m;
    QCOMPARE(m.ManufacturerID(), uint16_t(2));
    QCOMPARE(m.ProductID(), uint16_t(417));
    QCOMPARE(m.DriverVersion(), int16_t(0x0310));
    // Reading the identity has not left the device open.
    QVERIFY(!m.IsOpen());

    // Affects components made from here on. Without capabilities the identity is zero and empty,
    // and Open fails although the lines are still there.
    card.mixer.failCaps(true);
    TMixer failed;
    QCOMPARE(failed.ProductID(), uint16_t(0));
    QCOMPARE(failed.MixerName(), QString());
    failed.SetControlNo(100);
    QVERIFY(!failed.Open());

    card.mixer.failCaps(false);
    card.mixer.setPresent(false);
    TMixer absent;
    absent.SetControlNo(100);
    QVERIFY(!absent.Open());
}

void TestMixerBinding::choosesLine_data()
{
    QTest::addColumn<int>("dst");
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("controlNo");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("longName");
    QTest::addColumn<bool>("opens");
    // Compared with the start values in Card: 3000 means the line input, for example. It is 0
    // where nothing is bound.
    QTest::addColumn<int>("volume");       // names the bound line
    // Shows whether the search by name wrote its find back; binding by type leaves the number as
    // it was.
    QTest::addColumn<int>("controlNoAfter");
    QTest::addColumn<int>("boundLineNo"); // 100 the destination, 0 nothing

    // 100 goes before both the name, which would give 3000, and the source type.
    QTest::newRow("100 binds the destination even with a name")
        << int(PLAYBACK) << int(LINE_IN_SRC) << 100 << "AUX" << "" << true << 1000 << 100 << 100;
    QTest::newRow("a number binds that source")
        << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << 4 << "WAVE" << "" << true << 4000 << 4 << 4;
    // Source 3 is "Aux In"; 0 asks for the search, and the 3 found replaces it.
    QTest::newRow("short name found in any letter case, number written back")
        << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << 0 << "aux" << "" << true << 3000 << 3 << 3;
    // Part of the name is enough: "cd aud" is found in "CD Audio".
    QTest::newRow("long name found")
        << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << 0 << "" << "cd aud" << true << 4000 << 4 << 4;
    // The speakers have four sources, so 9 is no valid number and the name leads to source 1.
    QTest::newRow("number above the sources searches by name")
        << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << 9 << "WAVE" << "" << true << 2000 << 1 << 1;
    QTest::newRow("negative number searches by name")
        << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << -1 << "" << "AUX" << true << 3000 << 3 << 3;
    // "Line Monitor" matches first but has no controls: the line input is bound by type,
    // while the number written by the search stays; the bound line is told apart.
    QTest::newRow("line without controls falls back to the type")
        << int(PLAYBACK) << int(LINE_IN_SRC) << 0 << "LINE" << "LINE" << true << 3000 << 2 << 3;
    // Source 2 is "Line Monitor". The type then binds source 1, but ControlNo still says 2.
    QTest::newRow("number of a line without controls falls back to the type")
        << int(PLAYBACK) << int(WAVE_OUT_SRC) << 2 << "" << "" << true << 2000 << 2 << 1;
    QTest::newRow("no name and no number binds by type")
        << int(PLAYBACK) << int(LINE_IN_SRC) << 0 << "" << "" << true << 3000 << 0 << 3;
    QTest::newRow("name found nowhere binds by type")
        << int(PLAYBACK) << int(WAVE_OUT_SRC) << 0 << "SYNTH" << "SYNTH" << true << 2000 << 0 << 1;
    // The type would give the destination with 5000, so 6000 proves that the name was used.
    QTest::newRow("short name LINE alone, number written back")
        << int(RECORDING) << int(MASTER_VOLUME_SRC) << 0 << "line" << "" << true << 6000 << 2 << 2;
    QTest::newRow("recording line by name")
        << int(RECORDING) << int(LINE_IN_SRC) << 0 << "LINE" << "LINE" << true << 6000 << 2 << 2;
    // The bound line is 100 although ControlNo stays 0, since no number was asked for or searched.
    QTest::newRow("recording destination by type")
        << int(RECORDING) << int(MASTER_VOLUME_SRC) << 0 << "" << "" << true << 5000 << 0 << 100;
    // The recording side has a microphone, a line input and a CD, but no wave output to fall back
    // on.
    QTest::newRow("no line of the type")
        << int(RECORDING) << int(WAVE_OUT_SRC) << 0 << "" << "" << false << 0 << 0 << 0;
}

void TestMixerBinding::choosesLine()
{
    QFETCH(int, dst);
    QFETCH(int, src);
    QFETCH(int, controlNo);
    QFETCH(QString, shortName);
    QFETCH(QString, longName);
    QFETCH(bool, opens);
    QFETCH(int, volume);
    QFETCH(int, controlNoAfter);
    QFETCH(int, boundLineNo);

    Card card;
    TMixer m;
    // The destination is set before the source type, because MASTER_VOLUME_SRC takes its type from
    // the destination set at that moment. The other way round, the recording rows with that type
    // would look for speakers.
    m.SetDeviceDstType(TMixerDstType(dst));
    m.SetDeviceSrcType(TMixerSrcType(src));
    m.SetControlNo(int16_t(controlNo));
    m.SetComponentShortName(shortName);
    m.SetComponentLongName(longName);
    QCOMPARE(m.Open(), opens);
    QCOMPARE(m.IsOpen(), opens);
    QCOMPARE(m.GetVolume(), volume);
    QCOMPARE(int(m.ControlNo()), controlNoAfter);
    QCOMPARE(int(m.BoundLineNo()), boundLineNo);
    m.Close();
    // Holds for the rows that never opened as well: Close leaves no bound line behind.
    QCOMPARE(int(m.BoundLineNo()), 0);
}

void TestMixerBinding::destinationWithoutSources()
{
    // Uses its own fake instead of Card, because the destination must have no sources at all.
    FakeMixer mixer;
    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    const uint32_t d = mixer.script().addDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Master", 2);
    const uint32_t volume = mixer.script().addControl(MixerTopology::destinationLineID(d), kVolume, kUniform, 0, "Master");
    mixer.setValues(volume, {700, 700});

    TMixer master;
    master.SetControlNo(100);
    QVERIFY(master.Open());
    QCOMPARE(master.GetVolume(), 700);

    TMixer line;
    line.SetDeviceSrcType(LINE_IN_SRC);
    line.SetComponentShortName("LINE");
    // Neither the name nor the type finds a source, and the destination is not taken in its place.
    QVERIFY(!line.Open());
    QVERIFY(!line.IsOpen());
}

// The source type taken from the speakers stays 4 when the destination changes later:
// the search by type then looks among the recording sources for a line of type 4.
void TestMixerBinding::sourceTypeTakenBeforeDestination()
{
    Card card;
    TMixer recording;
    // Here the playback destination is still set, so the type stored is that of the speakers.
    recording.SetDeviceSrcType(MASTER_VOLUME_SRC);
    recording.SetDeviceDstType(RECORDING);
    QVERIFY(!recording.Open());

    // Destination 1 is the recording side. A source of the speakers' type is unusual, but it shows
    // which type the search is looking for.
    const uint32_t monitor = card.mixer.script().addSource(1, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Monitor", 2);
    const uint32_t volume = card.mixer.script().addControl(MixerTopology::sourceLineID(1, monitor), kVolume,
                                                           kUniform, 0, "Monitor Volume");
    card.mixer.setValues(volume, {7000, 7000});
    // The component that failed before now opens: the lines are looked up again at each Open.
    QVERIFY(recording.Open());
    QCOMPARE(recording.GetVolume(), 7000);
}

void TestMixerBinding::openFiresVolumeThenMute()
{
    Card card;
    TMixer m;
    EventLog log;
    log.attach(m);
    m.SetDeviceSrcType(LINE_IN_SRC);
    m.SetComponentShortName("AUX");
    QVERIFY(m.Open());
    // Both events have come before Open returns, as no event loop ran in between.
    QCOMPARE(log.entries, QStringList({"volume 3000", "mute on"}));
    // Opening twice is refused and fires nothing, neither at once nor later from the event loop.
    QVERIFY(!m.Open());
    QCoreApplication::processEvents();
    QCOMPARE(log.entries.size(), 2);
}

void TestMixerBinding::openFailures()
{
    Card card;
    // Makes one open fail. The next try with the same component succeeds, so a failed Open leaves
    // nothing to clear up.
    card.mixer.failOpens(1);
    TMixer m;
    m.SetControlNo(100);
    QVERIFY(!m.Open());
    QVERIFY(!m.IsOpen());
    QVERIFY(m.Open());

    // The device opens but the chosen line binds nothing: it is closed again, and a
    // later Open with another number succeeds.
    TMixer none;
    none.SetDeviceSrcType(WAVE_OUT_SRC);
    none.SetDeviceDstType(RECORDING);
    // Source 1 is the microphone, which has no controls, and the recording side has no wave output
    // for the search by type.
    none.SetControlNo(1);
    QVERIFY(!none.Open());
    QVERIFY(!none.IsOpen());
    // The one handle left belongs to m, so the failed Open has given its own back.
    QCOMPARE(card.mixer.openHandleCount(), 1);
    none.SetControlNo(2);
    QVERIFY(none.Open());
    QCOMPARE(none.GetVolume(), 6000);

    // Closing a component that was never opened reports false.
    QVERIFY(!TMixer().Close());
}

void TestMixerBinding::typeSettersUnbindWhileOpen()
{
    Card card;
    TMixer m;
    m.SetControlNo(100);
    QVERIFY(m.Open());
    QCOMPARE(m.GetVolume(), 1000);

    // Changing the type drops the bound controls but keeps the device open; a new Open is needed
    // to bind again, and it takes a Close first.
    m.SetDeviceSrcType(MASTER_VOLUME_SRC);
    QVERIFY(m.IsOpen());
    QCOMPARE(m.GetVolume(), 0);
    QCOMPARE(m.GetMute(), false);
    m.SetVolume(9);
    m.SetMute(true);
    // The writes above reached no control, so the card keeps its start values.
    QCOMPARE(card.mixer.values(card.speakersVolume), std::vector<int32_t>({1000, 1000}));
    QCOMPARE(card.mixer.values(card.speakersMute), std::vector<int32_t>({0, 0}));
    // A control no longer bound reports nothing (not a volume of 0).
    EventLog log;
    log.attach(m);
    card.mixer.changeByOtherProgram(card.speakersVolume, {2000, 2000});
    // Gives a wrong notice time to arrive, since notices come from the event loop.
    QTest::qWait(20);
    QVERIFY(log.entries.isEmpty());

    QVERIFY(m.Close());
    QVERIFY(m.Open());
    // The destination is playback already; setting the same value unbinds all the same.
    m.SetDeviceDstType(PLAYBACK);
    QCOMPARE(m.GetVolume(), 0);
}

void TestMixerBinding::closedOrUnboundLinesReadNothingAndSetNothing()
{
    Card card;
    TMixer closed;
    closed.SetControlNo(100);
    // Values set while closed are dropped, not kept for the next Open: the speakers still read
    // 1000 at the end.
    closed.SetVolume(5);
    closed.SetMute(true);
    QCOMPARE(closed.GetVolume(), 0);
    QCOMPARE(closed.GetMute(), false);
    QVERIFY(closed.Open());
    QVERIFY(closed.Close());
    QCOMPARE(closed.GetVolume(), 0);
    closed.SetVolume(5);
    QCOMPARE(card.mixer.values(card.speakersVolume), std::vector<int32_t>({1000, 1000}));

    // The CD line has a volume but no mute.
    TMixer cd;
    cd.SetControlNo(4);
    QVERIFY(cd.Open());
    cd.SetMute(true);
    QCOMPARE(cd.GetMute(), false);
    // The top of the 16-bit range goes through unchanged and is written to both channels.
    cd.SetVolume(65535);
    QCOMPARE(card.mixer.values(card.cdVolume), std::vector<int32_t>({65535, 65535}));
}

void TestMixerBinding::changesByAnotherProgram()
{
    Card card;
    TMixer m;
    // Source 3 is the line input, which has both a volume and a mute.
    m.SetControlNo(3);
    QVERIFY(m.Open());
    EventLog log;
    log.attach(m);

    // A burst of changes is one notice, with the value at its end.
    card.mixer.changeByOtherProgram(card.lineVolume, {100, 100});
    // The channels differ here, and the single event carries 300, not the 200 of the first channel
    // or the 100 of the change before.
    card.mixer.changeByOtherProgram(card.lineVolume, {200, 300});
    // Nothing is reported from inside the change itself; the notice waits for the event loop.
    QVERIFY(log.entries.isEmpty());
    QTRY_COMPARE(log.entries, QStringList({"volume 300"}));

    card.mixer.changeByOtherProgram(card.lineMute, {0, 0});
    QTRY_COMPARE(log.entries.size(), 2);
    QCOMPARE(log.entries.last(), QString("mute off"));

    // Unbound controls and the selector fire nothing.
    card.mixer.changeByOtherProgram(card.waveVolume, {1, 1});
    card.mixer.changeByOtherProgram(card.recordSelect, {0, 1, 0});
    TMixer recording;
    recording.SetDeviceDstType(RECORDING);
    recording.SetControlNo(100);
    QVERIFY(recording.Open());
    EventLog recordingLog;
    recordingLog.attach(recording);
    // Now a component is bound to the very line that holds the selector, and it still reports
    // nothing.
    card.mixer.changeByOtherProgram(card.recordSelect, {1, 0, 0});
    QTest::qWait(20);
    QCOMPARE(log.entries.size(), 2);
    QVERIFY(recordingLog.entries.isEmpty());

    // Our own write is reported too, later, from the event loop.
    m.SetVolume(4321);
    QCOMPARE(log.entries.size(), 2);
    QTRY_COMPARE(log.entries.last(), QString("volume 4321"));

    // A closed component hears nothing.
    QVERIFY(m.Close());
    card.mixer.changeByOtherProgram(card.lineVolume, {7, 7});
    QTest::qWait(20);
    // The three entries are the volume, the mute and our own write; the change after Close added
    // none.
    QCOMPARE(log.entries.size(), 3);
}

void TestMixerBinding::selector_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("mixerSelect");
    QTest::addColumn<QList<int>>("on"); // the items switched on afterwards

    // Item k belongs to bit k - 1, so 4, which is bit 2, stands for item 3.
    QTest::newRow("single choice, mask 4 selects item 3") << kMux << 3 << 4 << QList<int>{3};
    QTest::newRow("single choice, mask 0 writes every item: the first is selected")
        << kMux << 3 << 0 << QList<int>{1};
    // 6 has bits 1 and 2 set, for items 2 and 3; a single choice keeps the lower one.
    QTest::newRow("single choice, several bits: the first is selected") << kMux << 3 << 6 << QList<int>{2};
    // 0x8000 is -32768 as a signed 16-bit number, yet it must still be read as bit 15 alone.
    QTest::newRow("source 16 uses bit 15") << kMux << 16 << int(int16_t(0x8000)) << QList<int>{16};
    // The control may have more items than the mask has bits; 0x0010 is bit 4, so item 5.
    QTest::newRow("single choice of 24 items") << kMux << 24 << 0x0010 << QList<int>{5};
    // The mask does not count here: 4 names item 3, but all four items are switched on.
    QTest::newRow("multiple choice gets every item on") << kMixer << 4 << 4 << QList<int>{1, 2, 3, 4};
    QList<int> all;
    for (int k = 1; k <= 24; ++k)
        all << k;
    QTest::newRow("multiple choice of 24 items") << kMixer << 24 << 1 << all;
}

void TestMixerBinding::selector()
{
    QFETCH(uint32_t, type);
    QFETCH(int, items);
    QFETCH(int, mixerSelect);
    QFETCH(QList<int>, on);

    FakeMixer mixer;

    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    const uint32_t d = mixer.script().addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording", 2);
    const uint32_t select = mixer.script().addControl(MixerTopology::destinationLineID(d), type, kMultiple,
                                                      uint32_t(items), "Source");
    for (int k = 0; k < items; ++k)
        mixer.script().addSource(d, MIXERLINE_COMPONENTTYPE_SRC_LINE, QStringLiteral("Input %1").arg(k + 1), 2);
    // Room for every item on two channels; the check below reads the first channel's part.
    std::vector<int32_t> initial(size_t(2 * items), 0);
    // The last item starts on, so a single choice must also clear it: with mask 0, item 3 goes off
    // and item 1 comes on.
    initial[size_t(items - 1)] = 1;
    mixer.setValues(select, initial);

    TMixer m;
    m.SetDeviceDstType(RECORDING);
    m.SetControlNo(100);
    // Set before Open, which is what writes the selection to the card.
    m.SetMixerSelect(int16_t(mixerSelect));
    QVERIFY(m.Open());

    const std::vector<int32_t> values = mixer.values(select);
    QList<int> switchedOn;
    for (int k = 0; k < items; ++k)
        if (values[size_t(k)])
            switchedOn << k + 1;
    QCOMPARE(switchedOn, on);
}

void TestMixerBinding::onOffSwitch_data()
{
    QTest::addColumn<int>("onOffSwitch");
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");

    QTest::newRow("0 leaves the switch") << 0 << false << QList<int>{0, 1} << QList<int>{0, 1};
    // The channels are not treated alike: {1, 0} becomes {0, 1}, the first value off and the
    // second on.
    QTest::newRow("1 switches the first value off, the rest on") << 1 << false << QList<int>{1, 0} << QList<int>{0, 1};
    QTest::newRow("2 switches it on") << 2 << false << QList<int>{0, 0} << QList<int>{1, 1};
    // On a uniform control the first value counts for all channels, so both end off and there is
    // no rest to switch on.
    QTest::newRow("uniform control, 1: one value, off") << 1 << true << QList<int>{1, 1} << QList<int>{0, 0};
    QTest::newRow("uniform control, 2: one value, on") << 2 << true << QList<int>{0, 0} << QList<int>{1, 1};
}

void TestMixerBinding::onOffSwitch()
{
    QFETCH(int, onOffSwitch);
    QFETCH(bool, uniform);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);

    FakeMixer mixer;

    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    const uint32_t d = mixer.script().addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording", 2);
    const uint32_t onOff = mixer.script().addControl(MixerTopology::destinationLineID(d), kOnOff,
                                                     uniform ? kUniform : 0, 0, "Switch");
    mixer.setValues(onOff, std::vector<int32_t>(before.begin(), before.end()));

    TMixer m;
    m.SetDeviceDstType(RECORDING);
    // Set after the destination, so the type searched for is that of the recording destination
    // itself.
    m.SetDeviceSrcType(MASTER_VOLUME_SRC);
    m.SetOnOffSwitch(int16_t(onOffSwitch));
    QVERIFY(m.Open()); // the switch alone counts as a control found
    // The line is bound but has no volume control, which reads as 0.
    QCOMPARE(m.GetVolume(), 0);
    const std::vector<int32_t> values = mixer.values(onOff);
    QCOMPARE(QList<int>(values.begin(), values.end()), after);
}

void TestMixerBinding::listSources()
{
    Card card;
    TMixer m;
    m.SetDeviceDstType(RECORDING);
    // The list is not empty, to show that names are added after what it holds.
    QStringList names{"kept"};
    QVERIFY(m.ListSources(names));
    QCOMPARE(names, QStringList({"kept", "Microphone", "Line In", "CD Audio"}));
    QVERIFY(m.IsOpen());
    // Listing opens the device without binding a line, so there is no volume to read.
    QCOMPARE(m.GetVolume(), 0);

    // The next list closes the device first; a failing source ends the list.
    m.SetDeviceDstType(PLAYBACK);
    // Lines are numbered from 0 here, so this is the third source, "Aux In".
    card.mixer.failLineQuery(MixerTopology::sourceLineID(0, 2));
    names.clear();
    QVERIFY(!m.ListSources(names));
    // The names read before the failure stay in the list, although the call reports false.
    QCOMPARE(names, QStringList({"Wave", "Line Monitor"}));
    // One handle, not two: the device opened by the first list was closed before the second.
    QCOMPARE(card.mixer.openHandleCount(), 1);
    QVERIFY(m.IsOpen());
}

void TestMixerBinding::vanishedDevice()
{
    Card card;
    TMixer m;
    m.SetControlNo(100);
    QVERIFY(m.Open());
    EventLog log;
    log.attach(m);
    // The open handle goes dead while the component still counts as open. Reads then give 0,
    // writes are lost and no event is fired.
    card.mixer.vanish();
    QCOMPARE(m.GetVolume(), 0);
    m.SetVolume(1);
    QVERIFY(log.entries.isEmpty());
    // Close must still succeed on the dead handle, or the component could never be opened again.
    QVERIFY(m.Close());
    QVERIFY(m.Open());
    // The volume of 1 set in between never reached the card.
    QCOMPARE(m.GetVolume(), 1000);
}

// Programs under test give their components a fake card this way; it is the card only
// while it is installed.
void TestMixerBinding::installedSystemMixer()
{
    Card card;
    TMixer m;
    m.SetControlNo(100);
    QVERIFY(m.Open());
    QCOMPARE(m.GetVolume(), 1000);
    QCOMPARE(card.mixer.openHandleCount(), 1);
    {
        // Installed over the first card until the block ends. The second component is declared
        // after it and so is gone before its card.
        Card other;
        TMixer second;
        second.SetControlNo(100);
        QVERIFY(second.Open());
        QCOMPARE(other.mixer.openHandleCount(), 1);
        // The component opened earlier stays with its own card; a new installation does not move
        // it.
        QCOMPARE(card.mixer.openHandleCount(), 1);
    }
    // With the inner card gone, the one installed before it is in place again.
    QCOMPARE(&SystemMixer(), static_cast<MixerManager*>(&card.mixer));
}

// Runs without windows, but still with an application object, whose event loop the later notices
// need.
QTEST_GUILESS_MAIN(TestMixerBinding)
#include "tst_mixer.moc"

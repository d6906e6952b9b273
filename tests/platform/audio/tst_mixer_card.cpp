// The mixer model on a sound card, through the real alsa-lib: the test card's elements
// as lines and controls, the 0..65535 scale, the recording select, notices for changes
// made by amixer in another process, and a card that goes away.
#include "platform/audio/mixeralsa.h"
#include "testcard.h"

#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

using namespace plat;

namespace {

// Counts the notices one handle receives, per control.
class NoticeCounter : public QObject
{
public:
    // Keyed by control ID. Reading a missing ID with [] inserts it with a count of 0, which leaves
    // total() as it was.
    std::map<uint32_t, int> controls;
    // Counts every mixer notice that is not a control change; cardGoesAway waits on it to learn
    // that the card is lost.
    int lines = 0;

    // The counts move only when a notice is delivered here, so a test has to let the event loop
    // run (QTRY_ macros or qWait) before it compares them.
    bool event(QEvent* e) override
    {
        // The type test must come before the cast below, which is unchecked; any other event goes
        // on to QObject.
        if (e->type() != MixerNotifyEvent::eventType())
            return QObject::event(e);
        const auto& n = static_cast<const MixerNotifyEvent&>(*e);
        if (n.message == MM_MIXM_CONTROL_CHANGE)
            ++controls[n.lParam];
        else
            ++lines;
        return true;
    }
    // Adds up control changes only; line notices are left out. Comparing it with an exact number
    // also catches notices for controls the test did not expect.
    int total() const
    {
        int sum = 0;
        for (const auto& [id, count] : controls)
            sum += count;
        return sum;
    }
};

// An open handle on the test card with the look-ups the tests need.
struct OpenCard
{
    // The order of these members matters: the initializer of opened uses mixer, notices and
    // handle, so they must be constructed before it.
    AlsaMixer mixer;
    NoticeCounter notices;
    HMIXER handle = 0;
    // Opening happens during construction, with notices as the receiver. The result is kept rather
    // than checked, so that a test can compare it itself.
    MMRESULT opened = mixer.mixerOpen(&handle, 0, &notices, 0, CALLBACK_WINDOW);

    // Runs before the members are destroyed, so the handle is closed while its receiver still
    // exists. A handle of 0 means nothing is open, or that the test closed it itself.
    ~OpenCard()
    {
        if (handle)
            mixer.mixerClose(handle);
    }

    MIXERLINE destination(uint32_t d)
    {
        MIXERLINE line;
        line.dwDestination = d;
        mixer.mixerGetLineInfo(handle, line, MIXER_GETLINEINFOF_DESTINATION);
        return line;
    }
    // s counts within destination d, so one element can have different indexes: Line is source 1
    // of destination 0 but source 2 of destination 1.
    MIXERLINE source(uint32_t d, uint32_t s)
    {
        MIXERLINE line;
        line.dwDestination = d;
        line.dwSource = s;
        mixer.mixerGetLineInfo(handle, line, MIXER_GETLINEINFOF_SOURCE);
        return line;
    }
    // Asks for the one control of this type on the line. A failed look-up returns an empty
    // control, and the tests take dwControlID 0 to mean that the line has no such control.
    MIXERCONTROL control(const MIXERLINE& line, uint32_t type)
    {
        MIXERCONTROL c;
        MIXERLINECONTROLS request;
        request.dwLineID = line.dwLineID;
        request.dwControlType = type;
        request.pamxctrl = &c;
        if (mixer.mixerGetLineControls(handle, request, MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
            return MIXERCONTROL();
        return c;
    }
    // With channels 1 the line is read as a whole, with 2 each channel gives its own value. The
    // result code is optional; without it a failure is visible only in the values.
    std::vector<int32_t> get(const MIXERCONTROL& c, uint32_t channels, MMRESULT* result = nullptr)
    {
        MIXERCONTROLDETAILS d;
        d.dwControlID = c.dwControlID;
        d.cChannels = channels;
        d.cMultipleItems = c.cMultipleItems;
        // One value per channel and item, and at least one per channel for controls without items:
        // a select of 3 items read as 1 channel needs 3. The -1 marks places that were never
        // filled, since 0 is a real value.
        d.paDetails.assign(size_t(channels) * std::max<uint32_t>(1, c.cMultipleItems), -1);
        const MMRESULT r = mixer.mixerGetControlDetails(handle, d, MIXER_GETCONTROLDETAILSF_VALUE);
        if (result)
            *result = r;
        return d.paDetails;
    }
    // The number of values decides the channels: {0, 0, 1} for a select of 3 items is 1 channel,
    // and {65535} for a volume is also 1 channel, which sets the whole line.
    MMRESULT set(const MIXERCONTROL& c, std::vector<int32_t> values)
    {
        MIXERCONTROLDETAILS d;
        d.dwControlID = c.dwControlID;
        d.cMultipleItems = c.cMultipleItems;
        // Has to be worked out before values is moved from below.
        d.cChannels = uint32_t(values.size() / std::max<uint32_t>(1, c.cMultipleItems));
        d.paDetails = std::move(values);
        return mixer.mixerSetControlDetails(handle, d, MIXER_SETCONTROLDETAILSF_VALUE);
    }
};

// Puts a line into one comparable string, such as "Master 0x4 2ch", so that a failed comparison
// shows name, type and channels together.
QString Describe(const MIXERLINE& line)
{
    return QStringLiteral("%1 0x%2 %3ch").arg(line.szName).arg(line.dwComponentType, 0, 16).arg(line.cChannels);
}

// User plus system time of the whole process. Sleeping adds almost nothing to it, so the
// difference across a wait tells an idle event loop from a spinning one.
std::chrono::microseconds CpuTime()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

} // namespace

// Every test function, and every row of scale, gets its own card from init. Tests that need
// another layout create a second TestCard, and device 0 then shows that one.
class TestMixerCard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesAndTypes();
    void speakersWithoutMaster();
    void scale_data();
    void scale();
    void channelsDiffer();
    void detailsChecked();
    void recordingSelect();
    void recordingSelectBySwitches();
    void noticesFromAnotherProcess();
    void cardGoesAway();
    void brokenDescriptorIsLeftAlone();

private:
    std::unique_ptr<TestCard> mCard;
};

// When a check fails here, Qt Test skips the test function, so the tests need not check mCard
// again.
void TestMixerCard::init()
{
    mCard = std::make_unique<TestCard>();
    QVERIFY2(mCard->isValid(), qPrintable(mCard->error()));
}

// Runs after the test function has returned, when its local OpenCard has already closed its
// handle.
void TestMixerCard::cleanup() { mCard.reset(); }

void TestMixerCard::linesAndTypes()
{
    // Device count and capabilities are asked without any open handle.
    AlsaMixer mixer;
    QCOMPARE(mixer.mixerGetNumDevs(), uint16_t(1));
    MIXERCAPS caps;
    QCOMPARE(mixer.mixerGetDevCaps(0, caps), MMSYSERR_NOERROR);
    QCOMPARE(caps.szPname, QString("Tunora Test Mixer (220)"));
    QCOMPARE(caps.cDestinations, 2u);
    QCOMPARE(caps.wMid, uint16_t(0));
    QCOMPARE(caps.wPid, uint16_t(0));

    OpenCard card;
    QCOMPARE(card.opened, MMSYSERR_NOERROR);
    QStringList speakers{Describe(card.destination(0))};
    for (uint32_t s = 0; s < card.destination(0).cConnections; ++s)
        speakers << Describe(card.source(0, s));
    QCOMPARE(speakers, QStringList({"Master 0x4 2ch", "PCM 0x1008 2ch", "Line 0x1002 2ch",
                                    "CD 0x1005 2ch", "Mic 0x1003 1ch"}));
    // The capture-source list of the card orders the recording sources.
    QStringList waveIn{Describe(card.destination(1))};
    for (uint32_t s = 0; s < card.destination(1).cConnections; ++s)
        waveIn << Describe(card.source(1, s));
    QCOMPARE(waveIn, QStringList({"Capture 0x7 2ch", "Mic 0x1003 1ch", "CD 0x1005 2ch", "Line 0x1002 2ch"}));

    const MIXERLINE master = card.destination(0);
    QVERIFY(card.control(master, MIXERCONTROL_CONTROLTYPE_VOLUME).dwControlID);
    QVERIFY(card.control(master, MIXERCONTROL_CONTROLTYPE_MUTE).dwControlID);
    // A playback line has no recording select, so the look-up fails and gives ID 0.
    QCOMPARE(card.control(master, MIXERCONTROL_CONTROLTYPE_MUX).dwControlID, 0u);
    const MIXERLINE capture = card.destination(1);
    QVERIFY(card.control(capture, MIXERCONTROL_CONTROLTYPE_VOLUME).dwControlID);
    QVERIFY(card.control(capture, MIXERCONTROL_CONTROLTYPE_ONOFF).dwControlID);
    // One item for each of the three sources listed under this destination. It is a MUX and not a
    // MIXER because this card records from one source at a time.
    QCOMPARE(card.control(capture, MIXERCONTROL_CONTROLTYPE_MUX).cMultipleItems, 3u);
    QCOMPARE(card.control(capture, MIXERCONTROL_CONTROLTYPE_MIXER).dwControlID, 0u);
    const MIXERLINE recordLine = card.source(1, 2);
    QVERIFY(card.control(recordLine, MIXERCONTROL_CONTROLTYPE_VOLUME).dwControlID);
    QCOMPARE(card.control(recordLine, MIXERCONTROL_CONTROLTYPE_MUTE).dwControlID, 0u);
}

// Without a Master element the first playback element stands for the speakers.
void TestMixerCard::speakersWithoutMaster()
{
    // Created while the card from init still exists; the OpenCard below must find this one.
    TestCard noMaster(TestCard::Capture::SourceList, TestCard::Master::Absent);
    QVERIFY2(noMaster.isValid(), qPrintable(noMaster.error()));
    OpenCard card;
    QCOMPARE(card.opened, MMSYSERR_NOERROR);
    QStringList speakers{Describe(card.destination(0))};
    for (uint32_t s = 0; s < card.destination(0).cConnections; ++s)
        speakers << Describe(card.source(0, s));
    // PCM has changed its type from 0x1008 to 0x4 and left the list of sources, so there are four
    // lines instead of five.
    QCOMPARE(speakers, QStringList({"PCM 0x4 2ch", "Line 0x1002 2ch", "CD 0x1005 2ch", "Mic 0x1003 1ch"}));

    const MIXERCONTROL volume = card.control(card.destination(0), MIXERCONTROL_CONTROLTYPE_VOLUME);
    QCOMPARE(card.set(volume, {65535}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values("PCM Playback Volume"), QList<long>({255, 255}));
}

void TestMixerCard::scale_data()
{
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("source"); // -1: the destination itself
    QTest::addColumn<QString>("element");
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");

    // The only range that does not start at 0, so it shows whether the minimum is taken into
    // account.
    QTest::newRow("Line playback, 5..36") << 0 << 1 << "Line Playback Volume" << 5L << 36L;
    QTest::newRow("PCM playback, 0..255") << 0 << 0 << "PCM Playback Volume" << 0L << 255L;
    QTest::newRow("Capture, 0..63") << 1 << -1 << "Capture Volume" << 0L << 63L;
    // The mono row: one value written must reach one channel, not two.
    QTest::newRow("Mic capture, mono 0..15") << 1 << 0 << "Mic Capture Volume" << 0L << 15L;
}

void TestMixerCard::scale()
{
    QFETCH(int, destination);
    QFETCH(int, source);
    QFETCH(QString, element);
    QFETCH(long, min);
    QFETCH(long, max);

    OpenCard card;
    QCOMPARE(card.opened, MMSYSERR_NOERROR);
    const MIXERLINE line = source < 0 ? card.destination(uint32_t(destination))
                                      : card.source(uint32_t(destination), uint32_t(source));
    const MIXERCONTROL volume = card.control(line, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Taken from the element itself, so the same checks serve mono and stereo rows.
    const int channels = int(TestCard::values(element).size());

    QCOMPARE(card.set(volume, {65535}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values(element), QList<long>(channels, max));
    QCOMPARE(card.set(volume, {0}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values(element), QList<long>(channels, min));

    // Every step of the element survives being read and written back, and the scale
    // keeps the steps apart.
    int32_t previous = 0;
    // Tries at most 12 steps, starting above min because previous begins at 0, the value of min.
    // For 5..36 the stride is 31 / 12 + 1 = 3, giving 6, 9 and so on up to 36; the + 1 keeps it
    // above 0 for short ranges.
    for (long raw = min + 1; raw <= max; raw += (max - min) / 12 + 1) {
        QVERIFY(TestCard::setValues(element, QList<long>(channels, raw)));
        // The change is made outside the mixer and is seen only after its events are handled,
        // hence the polling. Strictly greater also proves that two steps never share a value.
        QTRY_VERIFY(card.get(volume, 1).front() > previous);
        const int32_t read = card.get(volume, 1).front();
        // Scaling up and back down must round to the same raw step; an error of one would show in
        // the next comparison.
        QCOMPARE(card.set(volume, {read}), MMSYSERR_NOERROR);
        QCOMPARE(TestCard::values(element), QList<long>(channels, raw));
        previous = read;
    }
}

void TestMixerCard::channelsDiffer()
{
    OpenCard card;
    const MIXERCONTROL volume = card.control(card.destination(0), MIXERCONTROL_CONTROLTYPE_VOLUME);
    QVERIFY(TestCard::setValues("Master Playback Volume", {0, 31}));
    // Read as one channel, the line gives the louder side, not the first channel or a mean. Only
    // this read has to poll; after it the mixer has caught up.
    QTRY_COMPARE(card.get(volume, 1), std::vector<int32_t>({65535}));
    QCOMPARE(card.get(volume, 2), std::vector<int32_t>({0, 65535}));

    // Written for the whole line, every channel takes the value.
    QCOMPARE(card.set(volume, {65535}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values("Master Playback Volume"), QList<long>({31, 31}));

    // Muted only when every channel is.
    const MIXERCONTROL mute = card.control(card.destination(0), MIXERCONTROL_CONTROLTYPE_MUTE);
    QVERIFY(TestCard::setValues("Master Playback Switch", {0, 1}));
    // The element's switch is 1 when sound passes, the mute control is 1 when it does not, so {0,
    // 1} reads as {1, 0}.
    QTRY_COMPARE(card.get(mute, 2), std::vector<int32_t>({1, 0}));
    QCOMPARE(card.get(mute, 1), std::vector<int32_t>({0}));
    QCOMPARE(card.set(mute, {1}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values("Master Playback Switch"), QList<long>({0, 0}));
}

// Spoils one field of the request at a time and restores it before the next, so each refusal has a
// known cause.
void TestMixerCard::detailsChecked()
{
    OpenCard card;
    const MIXERCONTROL select = card.control(card.destination(1), MIXERCONTROL_CONTROLTYPE_MUX);
    MIXERCONTROLDETAILS d;
    d.dwControlID = select.dwControlID;
    d.cChannels = 1;
    d.cMultipleItems = select.cMultipleItems;
    d.paDetails.assign(2, 0); // one value short
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle, d, 0), MMSYSERR_INVALPARAM);
    d.paDetails.assign(3, 0);
    d.cMultipleItems = 0;
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle, d, 0), MMSYSERR_INVALPARAM);
    d.cMultipleItems = 3;
    d.cChannels = 5;
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle, d, 0), MMSYSERR_INVALPARAM);
    d.cChannels = 1;
    // The same request with nothing spoiled is accepted, which shows that the refusals above came
    // from the changed fields.
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle, d, 0), MMSYSERR_NOERROR);
    d.dwControlID = 999;
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle, d, 0), MIXERR_INVALCONTROL);
    // The control ID is still wrong here, so this also shows that the handle is checked first.
    QCOMPARE(card.mixer.mixerGetControlDetails(card.handle + 100, d, 0), MMSYSERR_INVALHANDLE);
}

void TestMixerCard::recordingSelect()
{
    OpenCard card;
    const MIXERCONTROL select = card.control(card.destination(1), MIXERCONTROL_CONTROLTYPE_MUX);
    QCOMPARE(TestCard::capturing(), QStringList({"Mic"}));

    // Items follow the order of the recording sources, Mic, CD, Line, so the third one is Line.
    QCOMPARE(card.set(select, {0, 0, 1}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::capturing(), QStringList({"Line"}));
    QTRY_COMPARE(card.get(select, 1), std::vector<int32_t>({0, 0, 1}));

    // Several items written on: the first of them is the choice.
    QCOMPARE(card.set(select, {0, 1, 1}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::capturing(), QStringList({"CD"}));
    // A single-choice select cannot be empty: the write is refused and the old choice stays.
    QCOMPARE(card.set(select, {0, 0, 0}), MIXERR_INVALVALUE);
    QCOMPARE(TestCard::capturing(), QStringList({"CD"}));

    QVERIFY(TestCard::amixer({"-q", "sset", "Mic", "cap"}) == 0);
    QTRY_COMPARE(card.get(select, 1), std::vector<int32_t>({1, 0, 0}));
}

// Plain capture switches: any number of sources may record at once, and each one is
// switched on and off by itself.
void TestMixerCard::recordingSelectBySwitches()
{
    TestCard switches(TestCard::Capture::Switches);
    QVERIFY2(switches.isValid(), qPrintable(switches.error()));
    OpenCard card;
    QCOMPARE(card.opened, MMSYSERR_NOERROR);
    const MIXERLINE waveIn = card.destination(1);
    QStringList sources;
    for (uint32_t s = 0; s < waveIn.cConnections; ++s)
        sources << card.source(1, s).szName;
    // Without a capture-source list the order differs from recordingSelect, and so do the item
    // positions: {0, 0, 1} now means Mic.
    QCOMPARE(sources, QStringList({"Line", "CD", "Mic"}));
    QCOMPARE(card.control(waveIn, MIXERCONTROL_CONTROLTYPE_MUX).dwControlID, 0u);
    const MIXERCONTROL select = card.control(waveIn, MIXERCONTROL_CONTROLTYPE_MIXER);
    QCOMPARE(select.cMultipleItems, 3u);
    QCOMPARE(card.get(select, 1), std::vector<int32_t>({0, 0, 1}));

    QCOMPARE(card.set(select, {1, 1, 0}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::capturing(), QStringList({"CD", "Line"}));
    // Unlike the single-choice select, switching every source off is valid here.
    QCOMPARE(card.set(select, {0, 0, 0}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::capturing(), QStringList());

    // Our own writes are not yet read back as events when another program switches
    // the source on again.
    QVERIFY(TestCard::amixer({"-q", "sset", "Mic", "cap"}) == 0);
    QTRY_COMPARE(card.get(select, 1), std::vector<int32_t>({0, 0, 1}));
}

void TestMixerCard::noticesFromAnotherProcess()
{
    OpenCard card;
    const MIXERCONTROL pcm = card.control(card.source(0, 0), MIXERCONTROL_CONTROLTYPE_VOLUME);
    const MIXERCONTROL linePlayback = card.control(card.source(0, 1), MIXERCONTROL_CONTROLTYPE_VOLUME);
    const MIXERCONTROL lineRecording = card.control(card.source(1, 2), MIXERCONTROL_CONTROLTYPE_VOLUME);
    QVERIFY(TestCard::setValues("PCM Playback Volume", {10, 10}));
    QTRY_COMPARE(card.notices.controls[pcm.dwControlID], 1);
    // QTRY_COMPARE returns at the first match, so this wait gives a surplus notice time to arrive
    // before the total is compared. Both channels changed, yet one notice is expected.
    QTest::qWait(100);
    QCOMPARE(card.notices.total(), 1);

    // One element stands behind two lines: only the side that changed is reported.
    QVERIFY(TestCard::setValues("Line Capture Volume", {3, 3}));
    QTRY_COMPARE(card.notices.controls[lineRecording.dwControlID], 1);
    QTest::qWait(100);
    QCOMPARE(card.notices.controls[linePlayback.dwControlID], 0);
    QCOMPARE(card.notices.total(), 2);

    // Our own writes are reported as well, later, and a write of the value the control
    // has is no change.
    QCOMPARE(card.set(pcm, {65535}), MMSYSERR_NOERROR);
    // Compared without running the event loop: the notice must not be delivered from inside the
    // set call.
    QCOMPARE(card.notices.controls[pcm.dwControlID], 1);
    QTRY_COMPARE(card.notices.controls[pcm.dwControlID], 2);
    QCOMPARE(card.set(pcm, {65535}), MMSYSERR_NOERROR);
    QTest::qWait(100);
    // Two for PCM and one for the Line recording volume; the repeated write added none.
    QCOMPARE(card.notices.total(), 3);
}

void TestMixerCard::cardGoesAway()
{
    auto card = std::make_unique<OpenCard>();
    const MIXERCONTROL pcm = card->control(card->source(0, 0), MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Must be set before the card vanishes. Qt Test also fails the test if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("mixer went away"));
    mCard->vanish();
    // The loss is reported as a line notice, not as a control change.
    QTRY_VERIFY(card->notices.lines > 0);
    MMRESULT result = MMSYSERR_NOERROR;
    card->get(pcm, 1, &result);
    QCOMPARE(result, MMSYSERR_NODRIVER);
    QVERIFY(!card->mixer.lastErrorText().isEmpty());

    // Nothing keeps waking up once it is reported.
    const auto before = CpuTime();
    QTest::qWait(300);
    QVERIFY2(CpuTime() - before < std::chrono::milliseconds(100), "the event loop spins");

    // Closed, the card can be opened again once it is back.
    QCOMPARE(card->mixer.mixerClose(card->handle), MMSYSERR_NOERROR);
    // Keeps the destructor of OpenCard from closing the same handle a second time.
    card->handle = 0;
    HMIXER again = 0;
    QCOMPARE(card->mixer.mixerOpen(&again, 0, nullptr, 0, 0), MMSYSERR_NOERROR);
    QCOMPARE(card->mixer.mixerClose(again), MMSYSERR_NOERROR);
}

void TestMixerCard::brokenDescriptorIsLeftAlone()
{
    OpenCard card;
    const MIXERCONTROL pcm = card.control(card.source(0, 0), MIXERCONTROL_CONTROLTYPE_VOLUME);
    // The mixer is expected to warn and stop watching a descriptor that keeps signalling, rather
    // than be woken by it without end.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("stays readable"));
    mCard->breakDescriptor();
    QVERIFY(TestCard::setValues("PCM Playback Volume", {1, 1}));
    // The error text is the sign that the mixer has given up on the descriptor; CPU time is
    // measured only from then on.
    QTRY_VERIFY(!card.mixer.lastErrorText().isEmpty());

    const auto before = CpuTime();
    QTest::qWait(300);
    QVERIFY2(CpuTime() - before < std::chrono::milliseconds(100), "the event loop spins");
    // The values can still be read and set; only the notices stopped.
    QCOMPARE(card.set(pcm, {65535}), MMSYSERR_NOERROR);
    QCOMPARE(TestCard::values("PCM Playback Volume"), QList<long>({255, 255}));
}

// Runs the tests under a QCoreApplication, which provides the event loop the notices need without
// a display.
QTEST_GUILESS_MAIN(TestMixerCard)
#include "tst_mixer_card.moc"

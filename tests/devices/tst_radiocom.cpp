/*
 * Drives a TVarnelRadio against a simulated adapter and checks the bytes it sends, the events it
 * raises and the state it keeps. PtyRig runs over a pseudo-terminal in real time, for what depends
 * on the line: settings, locks, late bytes and hang-ups. FakeRig replaces the comm layer and the
 * clock, so long scans cost no real waiting. A tune raises OnFreqChange, then sends its command,
 * then judges the reply into Lock() and LastStereo(). Tunes and scans need the power on first. The
 * band limits are globals shared by all radios, which a newly constructed one sets back to normal.
 */
#include "devices/radiocom.h"

#include "platform/comm/comm.h"
#include "platform/vcl/cursor.h"
#include "platform/core/virtualclock.h"
#include "tools/adaptersim.h"
#include "tools/fakecomm.h"

#include "sandbox.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QByteArray kPowerOn("\x1D\x23\x01\x23", 4);
const QByteArray kPowerOff("\x1D\x23\x02\x23", 4);
const QByteArray kQuery("\x1D\x23\x08\x23", 4);
// The literal is split because a hex escape takes every hex digit that follows: written in one
// piece, the digits 250 would become part of the last escape.
const QByteArray kTune250("\x1D\x23\x05\x23" "250", 7);

// The channel goes out as at least three decimal digits, so 5 would be sent as 005. tuneOf(250)
// equals kTune250.
QByteArray tuneOf(int channel)
{
    return QByteArray("\x1D\x23\x05\x23", 4) + QByteArray::number(channel).rightJustified(3, '0');
}

// The receiver on COM1 of the machine, which is a pseudo-terminal with the simulator.
struct PtyRig {
    // The order matters for destruction: the radio goes first, while the simulator's terminal and
    // the port mapping still exist.
    TestSandbox sandbox;
    AdapterSimulator sim;
    TVarnelRadio radio;

    PtyRig()
    {
        sandbox.setComPort(1, sim.slavePath());
        radio.SetPort(1);
    }
    // Clears the log whatever the result, so a test sees only the bytes sent after the opening.
    // The caller has to check the result.
    bool open()
    {
        const bool opened = radio.OpenPort();
        sim.clearLog();
        return opened;
    }
};

// The receiver on an in-memory COM1 whose adapter answers at once, timed by a virtual
// clock: many exchanges, no real waiting.
struct FakeRig {
    // Each replacement stands before the override that refers to it. The radio is a pointer so
    // that the constructor can create it last, with the clock, the comm layer and the adapter on
    // COM1 already in place.
    plat::VirtualClock clock;
    plat::Service<plat::TickSource>::Override useClock{clock};
    AdapterModel adapter;
    FakeComm comm;
    plat::Service<plat::CommApi>::Override useComm{comm};
    std::unique_ptr<TVarnelRadio> radio;

    FakeRig()
    {
        comm.attach(1, &adapter);
        radio = std::make_unique<TVarnelRadio>();
        radio->SetPort(1);
    }
    // The radio has to go while both overrides still hold, since closing its port uses the comm
    // layer.
    ~FakeRig() { radio.reset(); }
    // Open, on and tuned to channel, with the traffic so far forgotten.
    void start(int16_t channel)
    {
        QVERIFY(radio->OpenPort());
        radio->SetPower(true);
        radio->SetChannel(channel);
    }
    // The first channel a scan tunes, the scan being stopped right there.
    int16_t scanStart(bool up)
    {
        // Stays -1 if the scan shows no channel at all. Only the first event sets it, so a further
        // event before the scan ends cannot change the result.
        int16_t first = -1;
        radio->OnFreqChange = [&](QObject*, float) {
            if (first < 0)
                first = radio->Channel();
            radio->StopScan();
        };
        radio->Scan(up);
        // The handler refers to the local variable first and must not outlive this call. A handler
        // that the test had set before is lost.
        radio->OnFreqChange = nullptr;
        return first;
    }
};

// The code is unsigned, so a negative open error appears wrapped: -2 arrives as 0xFFFE.
struct ErrorEvent {
    uint16_t code;
    QString text;
};

} // namespace

// Lets QtTest store the enumeration in data columns and fetch it again.
Q_DECLARE_METATYPE(TRadioMode)

class TestRadiocom : public QObject
{
    Q_OBJECT
private slots:
    void openPortSetsLineAndSendsNothing();
    void powerCommandsGoOutOnEveryAssignment();
    void powerWithClosedLinkStillWaits();
    void destroyingClosesTheLinkSilently();
    void delayReturnsAtOnceOrRunsHandlers();

    void replies_data();
    void replies();
    void lateBytesAreDroppedBeforeTheNextExchange();
    void lateStereoReplyIsNotTakenByTheNextTune();
    void garbageShiftsOnlyItsOwnReply();
    void statusQueryWaitsForTheRunningExchange();

    void heldPortIsReported();
    void missingPortAndNoPort();
    void lineSettingsThatCannotBeSet_data();
    void lineSettingsThatCannotBeSet();
    void openErrorTexts_data();
    void openErrorTexts();
    void lineErrorTexts_data();
    void lineErrorTexts();
    void hungUpFarEndAndRecovery();
    void hangUpDuringScan();

    void wrapAndRounding_data();
    void wrapAndRounding();
    void valuesDropped();
    void japaneseBand();
    void stationWindow_data();
    void stationWindow();

    void scan_data();
    void scan();
    void scanOnThePseudoTerminal();
    void scanWithoutStereoRunsUntilStopped();
    void stopDuringFarEndSearch();
    void nestedScanAndScanWhileOff();

    void detectAdapterFindsThirdPort();
    void detectAdapterFailing();
};

void TestRadiocom::openPortSetsLineAndSendsNothing()
{
    PtyRig rig;
    const uint32_t start = plat::GetTickCount();
    QVERIFY(rig.radio.OpenPort());
    // The opening includes a wait, of which at least 90 ms must have passed.
    QVERIFY(plat::GetTickCount() - start >= 90);
    const termios line = *rig.sim.lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
    QCOMPARE(cfgetispeed(&line), speed_t(B9600));
    // CS8 with the parity and stop bits clear in the mask means eight data bits, no parity and one
    // stop bit. Without ECHO and ICANON the terminal neither returns the commands nor holds input
    // back until a line end.
    QCOMPARE(line.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
    QCOMPARE(line.c_lflag & (ECHO | ICANON), tcflag_t(0));
    QTest::qWait(20);
    QCOMPARE(rig.sim.received(), QByteArray());
}

void TestRadiocom::powerCommandsGoOutOnEveryAssignment()
{
    PtyRig rig;
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    rig.radio.SetPower(true);
    rig.radio.SetPower(false);
    // The second "on" changes nothing in the radio's state and still has to be sent.
    QTRY_COMPARE(rig.sim.received(), kPowerOn + kPowerOn + kPowerOff);
    QCOMPARE(rig.radio.Power(), false);
}

void TestRadiocom::powerWithClosedLinkStillWaits()
{
    FakeRig rig;
    const uint32_t before = rig.clock.Ticks();
    rig.radio->SetPower(true);
    // The pause after a power command is kept without a link, exactly 20 ticks of the virtual
    // clock, and the power state changes as well.
    QCOMPARE(rig.clock.Ticks() - before, 20u);
    QVERIFY(rig.radio->Power());
    QCOMPARE(rig.comm.written(1), QByteArray());
}

void TestRadiocom::destroyingClosesTheLinkSilently()
{
    PtyRig rig;
    const termios before = *rig.sim.lineSettings();
    auto radio = std::make_unique<TVarnelRadio>();
    radio->SetPort(1);
    QVERIFY(radio->OpenPort());
    radio->SetPower(true);
    rig.sim.clearLog();
    radio.reset();
    QTest::qWait(20);
    QCOMPARE(rig.sim.received(), QByteArray());
    // The terminal's former local modes are back. That rig.radio can then open the same port shows
    // that it was released too.
    QCOMPARE(rig.sim.lineSettings()->c_lflag, before.c_lflag);
    QVERIFY(rig.radio.OpenPort());
}

void TestRadiocom::delayReturnsAtOnceOrRunsHandlers()
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // For zero and negative times no event may be processed, so the timer that is already due has
    // not run. Delay(70) below runs handlers and still lasts its full time.
    Delay(0);
    Delay(-5);
    QVERIFY(!ran);

    bool clicked = false;
    QTimer::singleShot(10, [&] { clicked = true; });
    const uint32_t start = plat::GetTickCount();
    Delay(70);
    QVERIFY(clicked);
    QVERIFY(plat::GetTickCount() - start >= 70);
}

// A reply is judged by the sum of each group of four bytes: lock is 1D + 23 + 06 + 23 = 105,
// unlock 102, stereo 103, mono 106. A query reads one group and a tune two, the first for lock and
// the second for stereo. A tune goes out twice unless its first group says lock; what the second
// group says does not matter for that.
void TestRadiocom::replies_data()
{
    QTest::addColumn<bool>("tune");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<TRadioMode>("lock");
    QTest::addColumn<TRadioMode>("stereo");
    QTest::addColumn<int>("sends");
    const QByteArray lock("\x1D\x23\x06\x23", 4);
    const QByteArray unlock("\x1D\x23\x03\x23", 4);
    const QByteArray stereo("\x1D\x23\x04\x23", 4);
    const QByteArray mono("\x1D\x23\x07\x23", 4);
    QTest::newRow("query: stereo") << false << stereo << NONE << STEREO_MODE << 1;
    QTest::newRow("query: mono") << false << mono << NONE << MONO_MODE << 1;
    QTest::newRow("query: lock sum counts too") << false << lock << LOCK_MODE << NONE << 1;
    QTest::newRow("query: any bytes of the sum") << false << QByteArray("\x23\x04\x23\x1D", 4)
                                                 << NONE << STEREO_MODE << 1;
    // FF + 23 + 23 + 24 is 361. Cut to a byte it would be 105, the sum for lock, so the sum needs
    // more than eight bits.
    QTest::newRow("query: sum past 255 is not cut to a byte")
        << false << QByteArray("\xFF\x23\x23\x24", 4) << NONE << NONE << 1;
    QTest::newRow("query: three bytes") << false << stereo.left(3) << NONE << NONE << 1;
    QTest::newRow("query: silence") << false << QByteArray("") << NONE << NONE << 1;
    QTest::newRow("tune: lock, mono") << true << lock + mono << LOCK_MODE << MONO_MODE << 1;
    QTest::newRow("tune: lock, stereo") << true << lock + stereo << LOCK_MODE << STEREO_MODE << 1;
    QTest::newRow("tune: unlock is sent again") << true << unlock + stereo << UNLOCK_MODE << STEREO_MODE << 2;
    QTest::newRow("tune: silence is sent again") << true << QByteArray("") << NONE << NONE << 2;
    QTest::newRow("tune: lock sum in group 2 ignored") << true << lock + lock << LOCK_MODE << NONE << 1;
    QTest::newRow("tune: stereo in group 1, no lock") << true << stereo + mono << NONE << MONO_MODE << 2;
    QTest::newRow("tune: second group cut short") << true << lock + stereo.left(2) << LOCK_MODE << NONE << 1;
}

void TestRadiocom::replies()
{
    QFETCH(bool, tune);
    QFETCH(QByteArray, reply);
    QFETCH(TRadioMode, lock);
    QFETCH(TRadioMode, stereo);
    QFETCH(int, sends);
    PtyRig rig;
    rig.radio.SetPort(2); // missing: leaves a text that no later reply may change
    QVERIFY(!rig.radio.OpenPort());
    rig.radio.SetPort(1);
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    rig.sim.model().setFixedReply(reply);
    rig.sim.clearLog();
    float announced = 0.0f;
    rig.radio.OnFreqChange = [&](QObject*, float freq) {
        announced = freq;
        QCOMPARE(rig.sim.received(), QByteArray()); // the event comes before the send
    };

    if (tune) {
        rig.radio.SetChannel(250);
        // Channels are 0.05 MHz apart from 220 at 87.0 MHz: 87 + 30 * 0.05 = 88.5.
        QCOMPARE(announced, 88.5f);
        QCOMPARE(rig.radio.LastStereo(), stereo);
    } else {
        QCOMPARE(rig.radio.GetStereo(), stereo);
    }
    QCOMPARE(rig.radio.Lock(), lock);
    QTest::qWait(10);
    QCOMPARE(rig.sim.received(), (tune ? kTune250 : kQuery).repeated(sends));
    // Still the text of the failed opening of port 2: a missing or odd reply is no error and
    // leaves it alone.
    QCOMPARE(rig.radio.TakeLastError(), QStringLiteral("Device identifier is invalid or unsupported"));
}

// The port stays open between the two queries, so the second can only be right if an exchange
// empties the input queue before it sends.
void TestRadiocom::lateBytesAreDroppedBeforeTheNextExchange()
{
    PtyRig rig;
    QVERIFY(rig.open());
    // Three bytes in time; a fourth comes after the query has been judged.
    rig.sim.model().setFixedReply(QByteArray("\x1D\x23\x04", 3));
    QCOMPARE(rig.radio.GetStereo(), NONE);
    rig.sim.sendRaw(QByteArray("\x99", 1));
    QTest::qWait(20); // across the pseudo-terminal into the port's queue
    // Read as the first byte of the next reply, the late 99 would make 99 1D 23 04: no
    // group. The next query judges its own reply alone.
    rig.sim.model().setFixedReply(QByteArray("\x1D\x23\x04\x23", 4));
    QCOMPARE(rig.radio.GetStereo(), STEREO_MODE);
}

void TestRadiocom::lateStereoReplyIsNotTakenByTheNextTune()
{
    PtyRig rig;
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    rig.sim.model().setStereo(489, 495);
    rig.radio.SetChannel(492);
    // The stereo poll's whole reply comes after the poll has been judged.
    rig.sim.setLateBytes(4, 100);
    QCOMPARE(rig.radio.GetStereo(), NONE);
    // Longer than the delay of 100 set above, so the whole late reply lies in the queue before the
    // tune starts.
    QTest::qWait(150);
    rig.sim.setLateBytes(0, 0);
    rig.sim.clearLog();
    // Read first, 1D 23 04 23 would say stereo and no lock for the mono channel 480, and
    // the tune would go out twice.
    rig.radio.SetChannel(480);
    QCOMPARE(rig.radio.Lock(), LOCK_MODE);
    QCOMPARE(rig.radio.LastStereo(), MONO_MODE);
    QTest::qWait(10);
    QCOMPARE(rig.sim.received(), tuneOf(480));
}

void TestRadiocom::garbageShiftsOnlyItsOwnReply()
{
    PtyRig rig;
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    // The length has to be given because of the zero byte, at which a plain C string would end.
    // These four bytes fill the tune's first group with a sum of 284, so Lock() becomes NONE
    // although the station does lock.
    rig.sim.setGarbage(QByteArray("\x55\xAA\x00\x1D", 4));
    rig.sim.model().setDefaultStation({true, true});
    rig.radio.SetChannel(300);
    QCOMPARE(rig.radio.Lock(), NONE);
    rig.sim.setGarbage(QByteArray());
    // What was left of the tune's reply is dropped: the query reads its own.
    QCOMPARE(rig.radio.GetStereo(), STEREO_MODE);
}

void TestRadiocom::statusQueryWaitsForTheRunningExchange()
{
    FakeRig rig;
    rig.start(300);
    const QByteArray before = rig.comm.written(1);
    // Starts with a value the query must not return, so NONE below also proves that the callback
    // ran. A query during another exchange returns at once with NONE and sends nothing.
    TRadioMode polled = MONO_MODE;
    // The once-a-second stereo poll fires in the middle of a tune's wait for its reply.
    rig.clock.After(30, [&] { polled = rig.radio->GetStereo(); });
    rig.radio->SetChannel(250);
    QCOMPARE(rig.comm.written(1).mid(before.size()), kTune250);
    QCOMPARE(polled, NONE);
    QCOMPARE(rig.radio->Lock(), LOCK_MODE);
    QCOMPARE(rig.radio->GetStereo(), MONO_MODE);
}

void TestRadiocom::heldPortIsReported()
{
    PtyRig rig;
    const int holder = ::open(qPrintable(rig.sim.slavePath()), O_RDWR | O_NOCTTY);
    QVERIFY(holder >= 0);
    // A flock belongs to the open file description, not to the process, so this second descriptor
    // really blocks the radio although both live in one process.
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    QList<ErrorEvent> events;
    rig.radio.OnError = [&](QObject*, uint16_t code, const QString& text) { events.append({code, text}); };
    QVERIFY(!rig.radio.OpenPort());
    ::close(holder);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].code, uint16_t(0xFFFE));
    QCOMPARE(rig.radio.TakeLastError(), QStringLiteral("Device is already open."));
    // TakeLastError() hands the text out once and empties it.
    QCOMPARE(rig.radio.TakeLastError(), QString());
    QVERIFY(rig.radio.OpenPort());
}

void TestRadiocom::missingPortAndNoPort()
{
    PtyRig rig;
    int events = 0;
    rig.radio.OnError = [&](QObject*, uint16_t, const QString&) { ++events; };
    rig.radio.SetPort(3);
    QVERIFY(!rig.radio.OpenPort());
    QCOMPARE(events, 1);
    QCOMPARE(rig.radio.Port(), uint8_t(3));
    rig.radio.SetPort(0);
    QVERIFY(!rig.radio.OpenPort());
    // Port 0 means no port: opening fails without an event, and the text of the failure on port 3
    // remains.
    QCOMPARE(events, 1);
    QCOMPARE(rig.radio.TakeLastError(), QStringLiteral("Device identifier is invalid or unsupported"));
}

void TestRadiocom::lineSettingsThatCannotBeSet_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("hardware") << int(plat::IE_HARDWARE)
                              << QStringLiteral("Hardware not available (locked by another device).");
    QTest::newRow("errno") << -22 << QStringLiteral("Open error -22");
}

void TestRadiocom::lineSettingsThatCannotBeSet()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    FakeRig rig;
    rig.comm.setStateError(1, int16_t(code));
    QList<ErrorEvent> events;
    rig.radio->OnError = [&](QObject*, uint16_t c, const QString& t) { events.append({c, t}); };
    QVERIFY(!rig.radio->OpenPort());
    // The port itself did open and only its settings failed, so OpenPort() has to close it again
    // before it reports the failure.
    QVERIFY(!rig.comm.isOpen(1));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].code, uint16_t(code));
    QCOMPARE(rig.radio->TakeLastError(), text);
    // Closed, the link sends nothing.
    rig.radio->SetPower(true);
    QVERIFY(rig.comm.written(1).isEmpty());
    rig.comm.setStateError(1, 0);
    QVERIFY(rig.radio->OpenPort());
}

void TestRadiocom::openErrorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("IE_BADID") << -1 << "Device identifier is invalid or unsupported";
    QTest::newRow("IE_OPEN") << -2 << "Device is already open.";
    QTest::newRow("IE_NOPEN") << -3 << "Device is not open.";
    QTest::newRow("IE_MEMORY") << -4 << "Cannot allocate queues.";
    QTest::newRow("IE_DEFAULT") << -5 << "Default parameters are in error.";
    // Codes without a text of their own show their number, signed in the text. The event carries
    // the same code unsigned, here 65529.
    QTest::newRow("-7") << -7 << "Open error -7";
    QTest::newRow("IE_HARDWARE") << -10 << "Hardware not available (locked by another device).";
    QTest::newRow("IE_BYTESIZE") << -11 << "Specified byte size is invalid.";
    QTest::newRow("IE_BAUDRATE") << -12 << "Device baud rate is unsupported.";
    QTest::newRow("access denied") << -13 << "Open error -13";
}

void TestRadiocom::openErrorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    FakeRig rig;
    rig.comm.setOpenError(1, static_cast<int16_t>(code));
    QList<ErrorEvent> events;
    rig.radio->OnError = [&](QObject*, uint16_t c, const QString& t) { events.append({c, t}); };
    QVERIFY(!rig.radio->OpenPort());
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0].code, static_cast<uint16_t>(code));
    QCOMPARE(events[0].text, text);
    QCOMPARE(rig.radio->TakeLastError(), text);
}

// A text exists for single flags only. Two flags together, or a bit without a text, give the whole
// word in decimal: 0x0003 is 3 and 0x4000 is 16384.
void TestRadiocom::lineErrorTexts_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("0001") << 0x0001 << "Receive buffer overflow.";
    QTest::newRow("0002") << 0x0002 << "Character was overwritten before it could be retrieved.";
    QTest::newRow("0004") << 0x0004 << "Hardware detected a parity error.";
    QTest::newRow("0008") << 0x0008 << "Hardware detected a framing error.";
    QTest::newRow("0010") << 0x0010 << "Hardware detected a break condition.";
    QTest::newRow("0020") << 0x0020 << "CTS (clear-to-send) timeout.";
    QTest::newRow("0040") << 0x0040 << "DSR (data-set-ready) timeout.";
    QTest::newRow("0080") << 0x0080 << "RLSD (receive-line-signal-detect) timeout.";
    QTest::newRow("0100") << 0x0100 << "Transmit buffer overflow.";
    QTest::newRow("0200") << 0x0200 << "Timeout during communication with parallel device.";
    QTest::newRow("0400") << 0x0400 << "I/O error during communication with parallel device.";
    QTest::newRow("0800") << 0x0800 << "Parallel device was not selected.";
    QTest::newRow("1000") << 0x1000 << "Parallel device is out of paper.";
    QTest::newRow("8000") << 0x8000 << "Requested mode is not supported";
    QTest::newRow("0003: two flags") << 0x0003 << "General error 3";
    QTest::newRow("4000: failure without flags") << 0x4000 << "General error 16384";
    QTest::newRow("0: nothing to report") << 0 << "";
}

void TestRadiocom::lineErrorTexts()
{
    QFETCH(int, word);
    QFETCH(QString, text);
    FakeRig rig;
    rig.start(300);
    rig.comm.setOpenError(2, plat::IE_BADID);
    rig.radio->SetPort(2);
    QVERIFY(!rig.radio->OpenPort()); // a text that a silent failure must leave alone
    rig.radio->SetPort(1);
    QVERIFY(rig.radio->OpenPort());
    QList<ErrorEvent> events;
    // Set only now, so the failed opening of port 2 is not counted.
    rig.radio->OnError = [&](QObject*, uint16_t c, const QString& t) { events.append({c, t}); };
    rig.comm.failReads(static_cast<uint16_t>(word));
    rig.radio->GetStereo();
    // A failed read with no flag set raises no event and keeps the older text, here the one from
    // port 2.
    if (word == 0) {
        QCOMPARE(events.size(), 0);
        QCOMPARE(rig.radio->TakeLastError(), QStringLiteral("Device identifier is invalid or unsupported"));
    } else {
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].code, static_cast<uint16_t>(word));
        QCOMPARE(events[0].text, text);
        QCOMPARE(rig.radio->TakeLastError(), text);
    }
}

void TestRadiocom::hungUpFarEndAndRecovery()
{
    PtyRig rig;
    QVERIFY(rig.open());
    QList<ErrorEvent> events;
    rig.radio.OnError = [&](QObject*, uint16_t c, const QString& t) { events.append({c, t}); };
    rig.sim.hangUp();
    rig.radio.SetPower(true);
    QCOMPARE(events.size(), 1);
    rig.radio.SetChannel(250); // no answer: sent twice
    // Each failed exchange reports once: one for the power command, two for the repeated tune, and
    // one more for the query below.
    QCOMPARE(events.size(), 3);
    rig.radio.GetStereo();
    QCOMPARE(events.size(), 4);
    for (const auto& event : events)
        QVERIFY(event.code != 0);
    QCOMPARE(rig.radio.Lock(), NONE);

    rig.radio.ClosePort();
    QVERIFY(rig.sim.restart());
    // The restarted simulator may have a new path, so COM1 is mapped again before the opening.
    rig.sandbox.setComPort(1, rig.sim.slavePath());
    QVERIFY(rig.radio.OpenPort());
    // No SetPower() is needed here: the power state set during the hang-up outlasts closing and
    // opening, and a tune is dropped only while it is off.
    rig.radio.SetChannel(250);
    QCOMPARE(rig.radio.Lock(), LOCK_MODE);
    QCOMPARE(events.size(), 4);
}

void TestRadiocom::hangUpDuringScan()
{
    PtyRig rig;
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    rig.radio.SetChannel(478);
    QList<QString> errors;
    rig.radio.OnError = [&](QObject*, uint16_t, const QString& text) { errors.append(text); };
    QList<int> shown;
    rig.radio.OnFreqChange = [&](QObject*, float) {
        shown.append(rig.radio.Channel());
        if (shown.size() == 3)
            rig.sim.hangUp();
    };
    // Without replies no stereo is ever found; the gone device ends the scan instead.
    QElapsedTimer scanning;
    scanning.start();
    rig.radio.Scan(true);
    QVERIFY(scanning.elapsed() < 1000);
    // A scan begins two channels away from 478 and goes on one by one. The adapter goes away at
    // the third event, and no fourth channel may be shown.
    QCOMPARE(shown, (QList<int>{480, 481, 482}));
    QVERIFY(!errors.isEmpty());
    QCOMPARE(rig.radio.TakeLastError(), errors.last());
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);

    // The adapter back on a new line: the next opening scans again.
    QVERIFY(rig.sim.restart());
    rig.sandbox.setComPort(1, rig.sim.slavePath());
    rig.sim.model().setStereo(489, 495);
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    // Goes on from where the broken scan left the radio, above 478 and below the station, and
    // stops in the middle of 489..495.
    rig.radio.Scan(true);
    QCOMPARE(int(rig.radio.Channel()), 492);
}

void TestRadiocom::wrapAndRounding_data()
{
    QTest::addColumn<bool>("byFreq");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("freq");
    QTest::newRow("channel 219 wraps to the top") << false << 219.0 << 640 << 108.0f;
    QTest::newRow("channel 641 wraps to the bottom") << false << 641.0 << 220 << 87.0f;
    QTest::newRow("channel -5") << false << -5.0 << 640 << 108.0f;
    QTest::newRow("channel 220 stays") << false << 220.0 << 220 << 87.0f;
    QTest::newRow("channel 483") << false << 483.0 << 483 << 100.15f;
    QTest::newRow("86.99 MHz wraps to the top") << true << 86.99 << 640 << 108.0f;
    QTest::newRow("108.02 MHz wraps to the bottom") << true << 108.02 << 220 << 87.0f;
    QTest::newRow("108.0 MHz stays") << true << 108.0 << 640 << 108.0f;
    QTest::newRow("100.1 MHz") << true << 100.1 << 482 << 100.1f;
    QTest::newRow("87.125 MHz: tie to even") << true << 87.125 << 222 << 87.1f;
    QTest::newRow("87.375 MHz: tie to even") << true << 87.375 << 228 << 87.4f;
}

void TestRadiocom::wrapAndRounding()
{
    QFETCH(bool, byFreq);
    QFETCH(double, value);
    QFETCH(int, channel);
    QFETCH(float, freq);
    FakeRig rig;
    rig.start(300);
    // The traffic of start() is part of what was written, so only the bytes after this offset are
    // compared.
    const qsizetype sent = rig.comm.written(1).size();
    QList<float> events;
    qsizetype sentAtEvent = -1;
    rig.radio->OnFreqChange = [&](QObject*, float f) {
        events.append(f);
        sentAtEvent = rig.comm.written(1).size();
    };
    if (byFreq)
        rig.radio->SetFreq(static_cast<float>(value));
    else
        rig.radio->SetChannel(static_cast<int16_t>(value));
    QCOMPARE(int(rig.radio->Channel()), channel);
    QCOMPARE(rig.radio->Freq(), freq);
    QCOMPARE(events, QList<float>{freq});
    QCOMPARE(sentAtEvent, sent); // the display follows before the tune goes out
    QCOMPARE(rig.comm.written(1).mid(sent), tuneOf(channel));
}

void TestRadiocom::valuesDropped()
{
    FakeRig rig;
    rig.start(300);
    rig.radio->SetPower(false);
    const QByteArray sent = rig.comm.written(1);
    int events = 0;
    rig.radio->OnFreqChange = [&](QObject*, float) { ++events; };
    const uint32_t before = rig.clock.Ticks();
    rig.radio->SetFreq(95.0f);
    rig.radio->SetChannel(400);
    // With the power off, the setters return before any wait, event or change of state.
    QCOMPARE(rig.clock.Ticks(), before);
    QCOMPARE(int(rig.radio->Channel()), 300);
    QCOMPARE(rig.radio->Freq(), 91.0f);
    QCOMPARE(events, 0);
    QCOMPARE(rig.comm.written(1), sent);

    // A value that is no number has no channel to wrap to.
    rig.radio->SetPower(true);
    const QByteArray afterPower = rig.comm.written(1);
    // Every ordered comparison with a NaN is false, so checks against the band limits alone would
    // let it through.
    rig.radio->SetFreq(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(int(rig.radio->Channel()), 300);
    QCOMPARE(events, 0);
    QCOMPARE(rig.comm.written(1), afterPower);
}

void TestRadiocom::japaneseBand()
{
    FakeRig rig;
    rig.start(300);
    const QByteArray sent = rig.comm.written(1);
    int events = 0;
    rig.radio->OnFreqChange = [&](QObject*, float) { ++events; };
    rig.radio->SetJapan(true);
    // Switching the band moves to its lowest channel without a tune or an event. The receiver
    // itself stays where it was until the next tune.
    QCOMPARE(int(rig.radio->Channel()), 0);
    QCOMPARE(rig.radio->Freq(), 76.0f);
    QCOMPARE(rig.comm.written(1), sent);
    QCOMPARE(events, 0);
    QCOMPARE(BandMaxFreq, 91.0f);
    // The band ends at channel 300, as 76 + 300 * 0.05 = 91 MHz, so 301 wraps to 0.
    rig.radio->SetChannel(301);
    QCOMPARE(int(rig.radio->Channel()), 0);
    rig.radio->SetChannel(120);
    // Setting the band that is already in force must not reset the channel.
    rig.radio->SetJapan(true);
    QCOMPARE(int(rig.radio->Channel()), 120);

    // The limits belong to the unit: a new component brings the normal band back.
    TVarnelRadio other;
    // The limits change although the first radio was switched to the Japanese band and still
    // exists: whichever radio set them last decides for all.
    QCOMPARE(BandMinChannel, int16_t(220));
    QCOMPARE(BandMaxChannel, int16_t(640));
    QCOMPARE(BandMinFreq, 87.0f);
    QCOMPARE(BandMaxFreq, 108.0f);
}

void TestRadiocom::stationWindow_data()
{
    // After a scan up from 478 over stereo 489..495 the receiver is on 492 with the
    // station from 488 to 496 around it; a tune moves that window by one channel.
    QTest::addColumn<int>("tuneTo");
    QTest::addColumn<int>("nextUp");
    QTest::addColumn<int>("nextDown");
    QTest::newRow("no tune") << -1 << 496 << 486;
    QTest::newRow("one up") << 493 << 496 << 486;
    QTest::newRow("three up shifts by one only") << 495 << 498 << 488;
    QTest::newRow("same channel counts as down") << 492 << 498 << 488;
    QTest::newRow("two down") << 490 << 496 << 486;
    QTest::newRow("up to the window's edge resets") << 496 << 498 << 494;
    QTest::newRow("ten away resets") << 502 << 504 << 500;
}

void TestRadiocom::stationWindow()
{
    QFETCH(int, tuneTo);
    QFETCH(int, nextUp);
    QFETCH(int, nextDown);
    // Each direction needs a fresh rig, because scanStart() tunes the radio and so changes the
    // window it measures.
    for (bool up : {true, false}) {
        FakeRig rig;
        rig.adapter.setStereo(489, 495);
        rig.start(478);
        rig.radio->Scan(true);
        QCOMPARE(int(rig.radio->Channel()), 492);
        if (tuneTo >= 0)
            rig.radio->SetChannel(static_cast<int16_t>(tuneTo));
        QCOMPARE(int(rig.scanStart(up)), up ? nextUp : nextDown);
    }
}

// A first tune is two channels from the start, and a scan ends in the middle of the stereo run:
// 489..495 gives 492. Both runs to the top expect 634, the lower middle of 630..639, whether 640
// is stereo or not. Coming down, 635..640 has the middles 637 and 638 and expects 638. The next
// scan leaves the whole run behind, so from 634 it goes up to 220, past the end of the band.
void TestRadiocom::scan_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("firstStereo");
    QTest::addColumn<int>("lastStereo");
    QTest::addColumn<int>("firstTune");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("nextUp");
    QTest::addColumn<int>("nextDown");
    QTest::newRow("up over 489..495") << 478 << true << 489 << 495 << 480 << 492 << 496 << 486;
    QTest::newRow("down over 489..495") << 500 << false << 489 << 495 << 498 << 492 << 498 << 488;
    QTest::newRow("up into a run reaching 640") << 600 << true << 630 << 640 << 602 << 634 << 220 << 628;
    QTest::newRow("run ends at 640 also when 640 is mono") << 600 << true << 630 << 639 << 602 << 634 << 220 << 628;
    QTest::newRow("down into a run reaching 220") << 260 << false << 220 << 228 << 258 << 224 << 230 << 640;
    QTest::newRow("up past the top, run from 220") << 636 << true << 220 << 224 << 638 << 222 << 226 << 640;
    QTest::newRow("down past the bottom, run to 640") << 224 << false << 636 << 640 << 222 << 638 << 220 << 634;
    QTest::newRow("up past the top, run of one at 220") << 636 << true << 220 << 220 << 638 << 220 << 222 << 640;
    QTest::newRow("down past the bottom, even run to 640") << 224 << false << 635 << 640 << 222 << 638 << 220 << 634;
}

void TestRadiocom::scan()
{
    QFETCH(int, from);
    QFETCH(bool, up);
    QFETCH(int, firstStereo);
    QFETCH(int, lastStereo);
    QFETCH(int, firstTune);
    QFETCH(int, end);
    QFETCH(int, nextUp);
    QFETCH(int, nextDown);
    for (bool nextIsUp : {true, false}) {
        FakeRig rig;
        rig.adapter.setStereo(static_cast<int16_t>(firstStereo), static_cast<int16_t>(lastStereo));
        rig.start(static_cast<int16_t>(from));
        QList<int> shown;
        bool hourglass = true;
        rig.radio->OnFreqChange = [&](QObject*, float) {
            shown.append(rig.radio->Channel());
            // Once false it stays false, so the cursor has to be right at every event.
            hourglass = hourglass && plat::ScreenCursor() == plat::crHourGlass;
        };
        rig.radio->Scan(up);
        QCOMPARE(shown.value(0), firstTune);
        QCOMPARE(int(rig.radio->Channel()), end);
        QCOMPARE(shown.last(), end);
        QVERIFY(hourglass);
        QCOMPARE(plat::ScreenCursor(), plat::crDefault);
        QCOMPARE(rig.radio->LastStereo(), STEREO_MODE);
        // The adapter must really have been tuned to the middle, not just the display set to it.
        QCOMPARE(int(rig.adapter.channel()), end);
        QCOMPARE(int(rig.scanStart(nextIsUp)), nextIsUp ? nextUp : nextDown);
    }
}

void TestRadiocom::scanOnThePseudoTerminal()
{
    PtyRig rig;
    rig.sim.model().setStereo(489, 495);
    QVERIFY(rig.open());
    rig.radio.SetPower(true);
    rig.radio.SetChannel(478);
    rig.sim.clearLog();
    // The application's handlers ask for the stereo state while the scan runs.
    rig.radio.OnFreqChange = [&](QObject*, float) { rig.radio.GetStereo(); };
    // Together with the handler above, this asks for the stereo state both at each step and during
    // the waits for replies. None of these queries may reach the line.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] { rig.radio.GetStereo(); });
    poll.start(30);
    rig.radio.Scan(true);
    // Stopped before the event loop runs again, since a query after the scan would be sent.
    poll.stop();
    QCOMPARE(int(rig.radio.Channel()), 492);
    QCOMPARE(rig.radio.Freq(), 100.6f);
    QTest::qWait(10);
    QVERIFY(!rig.sim.received().contains(kQuery));
    QVERIFY(rig.sim.received().startsWith(tuneOf(480)));
    QVERIFY(rig.sim.received().endsWith(tuneOf(492)));
}

void TestRadiocom::scanWithoutStereoRunsUntilStopped()
{
    FakeRig rig;
    rig.adapter.setStereo(489, 495);
    rig.start(478);
    rig.radio->Scan(true); // ends on 492 with the station from 488 to 496
    // The station loses its stereo only after the first scan has measured it, so the window around
    // 492 remains while nothing is left to stop on.
    for (int c = 489; c <= 495; ++c)
        rig.adapter.setStation(static_cast<int16_t>(c), {true, false});
    QList<int> shown;
    rig.radio->OnFreqChange = [&](QObject*, float) {
        shown.append(rig.radio->Channel());
        if (shown.size() == 160)
            rig.radio->StopScan();
    };
    rig.radio->Scan(true);
    // Over the top of the band and on from the bottom, every step shown.
    QCOMPARE(shown.size(), 160);
    // 496 to 640 are 145 channels, positions 0 to 144. The remaining 15 run from 220 to 234.
    QCOMPARE(shown.first(), 496);
    QCOMPARE(shown[144], 640);
    QCOMPARE(shown[145], 220);
    QCOMPARE(shown.last(), 234);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
    // The window of before the scan (4 channels above) is kept: a reset one would give 236.
    QCOMPARE(int(rig.scanStart(true)), 238);
}

void TestRadiocom::stopDuringFarEndSearch()
{
    FakeRig rig;
    rig.adapter.setStereo(489, 495);
    rig.start(478);
    // Stereo begins at 489; from there the scan tunes on to find the far end without showing those
    // channels. Stopped at 491, the radio still reports 489, the last one shown, while the adapter
    // stays on 491.
    rig.adapter.onTune = [&](int16_t channel) {
        if (channel == 491)
            rig.radio->StopScan();
    };
    rig.radio->Scan(true);
    QCOMPARE(int(rig.adapter.channel()), 491);
    QCOMPARE(int(rig.radio->Channel()), 489);
    QCOMPARE(rig.radio->Freq(), 100.45f);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
}

void TestRadiocom::nestedScanAndScanWhileOff()
{
    FakeRig rig;
    rig.adapter.setStereo(489, 495);
    rig.start(478);
    int depth = 0;
    int nestedEvents = 0;
    rig.radio->OnFreqChange = [&](QObject*, float) {
        if (depth > 0)
            ++nestedEvents;
        ++depth;
        // A scan started from a handler of the running one has to return at once, with no event
        // and no effect on the outer scan, although it asks for the other direction.
        rig.radio->Scan(false);
        --depth;
    };
    rig.radio->Scan(true);
    QCOMPARE(nestedEvents, 0);
    QCOMPARE(int(rig.radio->Channel()), 492);

    // Switched off, a scan would spin for ever without processing a message.
    rig.radio->OnFreqChange = nullptr;
    rig.radio->SetPower(false);
    const QByteArray sent = rig.comm.written(1);
    rig.radio->Scan(true);
    QCOMPARE(rig.comm.written(1), sent);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);

    // Switched off from a handler, the running scan ends.
    rig.radio->SetPower(true);
    // With an empty stereo range and the old station set to mono there is nothing for the scan to
    // stop on. Only the handler ends it, and no sixth channel may be shown.
    rig.adapter.setStereo(0, -1);
    for (int c = 489; c <= 495; ++c)
        rig.adapter.setStation(static_cast<int16_t>(c), {true, false});
    int shown = 0;
    rig.radio->OnFreqChange = [&](QObject*, float) {
        if (++shown == 5)
            rig.radio->SetPower(false);
    };
    rig.radio->Scan(true);
    QCOMPARE(shown, 5);
}

void TestRadiocom::detectAdapterFindsThirdPort()
{
    TestSandbox sandbox;
    AdapterSimulator silent1;
    AdapterSimulator silent2;
    AdapterSimulator adapter;
    silent1.setSilent(true);
    silent2.setSilent(true);
    sandbox.setComPort(1, silent1.slavePath());
    sandbox.setComPort(2, silent2.slavePath());
    sandbox.setComPort(3, adapter.slavePath());
    TVarnelRadio radio;
    int events = 0;
    radio.OnFreqChange = [&](QObject*, float) { ++events; };
    QVERIFY(radio.DetectAdapter());
    QCOMPARE(radio.Port(), uint8_t(3));
    QVERIFY(radio.Power());
    QCOMPARE(radio.Lock(), LOCK_MODE);
    // The probe's tune is not taken over as the current channel: channel and frequency stay 0 and
    // no event is raised.
    QCOMPARE(int(radio.Channel()), 0);
    QCOMPARE(radio.Freq(), 0.0f);
    QCOMPARE(events, 0);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
    QTest::qWait(10);
    // What a silent port gets: power on, the test tune, its repeat because no lock came, and power
    // off before the next port is tried. The adapter on COM3 answers the first tune, so it gets
    // neither the repeat nor the power off.
    const QByteArray probe = kPowerOn + kTune250 + kTune250 + kPowerOff;
    QCOMPARE(silent1.received(), probe);
    QCOMPARE(silent2.received(), probe);
    QCOMPARE(adapter.received(), kPowerOn + kTune250);
    // The link stays open on COM3.
    radio.GetStereo();
    QTRY_COMPARE(adapter.received(), kPowerOn + kTune250 + kQuery);
}

void TestRadiocom::detectAdapterFailing()
{
    TestSandbox sandbox;
    TVarnelRadio radio;
    QVERIFY(!radio.DetectAdapter());
    // No port is mapped in this sandbox. The search ends with the last port it tried, the power
    // state off and the text of a failed opening.
    QCOMPARE(radio.Port(), uint8_t(4));
    QVERIFY(!radio.Power());
    QCOMPARE(radio.TakeLastError(), QStringLiteral("Device identifier is invalid or unsupported"));
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
}

// QtTest runs the slots in one process in the order of their declaration, so global state such as
// the band limits carries over from one test to the next.
QTEST_GUILESS_MAIN(TestRadiocom)
#include "tst_radiocom.moc"

// The main window's clock: the time text of every tick, the stereo text, and the sleep and
// wake-up alarms switching the receiver, on the virtual clock with a set time of day,
// against the adapter simulator.
#include "recordertest.h"

#include "alsatestconfig.h"

#include "controls/slideru.h"
#include "platform/core/timer.h"
#include "radio/clock.h"
#include "radio/longtime.h"
#include "radio/setalrm.h"
#include "radio/small.h"
#include "radio/splashu.h"
#include "ui_radiou.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace radio;

namespace {

// Starts the tick so that the first one, a second from now, sees first.
void startClockAt(RadioRig& rig, const QTime& first)
{
    // Sets the time one second early, because the timer's first tick comes a whole interval after
    // Start. For 23:00:00 the clock is set to 22:59:59, and the first tick reads 23:00:00. QTime
    // wraps at midnight, so 00:00:00 gives 23:59:59.
    rig.timeOfDay.Set(first.addSecs(-1));
    rig.form().SysTimer->Start();
}

// Lets seconds of ticks run.
void ticks(RadioRig& rig, int seconds = 1)
{
    // Advance counts milliseconds in 32 unsigned bits. The longest run here, almost a day, is
    // about 86 million and fits; a negative count would wrap to a huge one.
    rig.clock.Advance(uint32_t(seconds) * 1000);
}

QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// The switch names every command without a default, so that a compiler can warn when a new one is
// added. The empty string after it is for a value outside the enumeration.
QString commandName(AdapterModel::Command command)
{
    switch (command) {
    case AdapterModel::Command::PowerOn:
        return QStringLiteral("on");
    case AdapterModel::Command::PowerOff:
        return QStringLiteral("off");
    case AdapterModel::Command::Query:
        return QStringLiteral("query");
    case AdapterModel::Command::Tune:
        return QStringLiteral("tune");
    }
    return QString();
}

// The adapter's commands as they arrive, each with whether the alarm banner stood then.
QStringList& logExchanges(RadioRig& rig, AdapterSimulator& adapter, QStringList& log)
{
    // The banner is looked up during the exchange itself, because it is gone again by the time
    // ticks() returns. Assigning onExchange replaces any handler set before, so a test that needs
    // its own as well must copy this one and call it, as wakeUpSwitchesOn does.
    adapter.onExchange = [&rig, &log](const AdapterModel::Exchange& exchange) {
        const bool banner = rig.form().Clock->SplashForm() != nullptr;
        log.append(commandName(exchange.command) + (banner ? QStringLiteral(" +banner") : QString()));
    };
    return log;
}

} // namespace

// Each test builds its own RadioRig in the same order: the adapter, the settings files, start(),
// then startClockAt(). The radio.ini text must be written before start() for the form to come up
// with it. After that nothing moves but the virtual clock, so a test decides exactly which second
// each tick sees.
class TestRadiouClock : public QObject
{
    Q_OBJECT
private slots:
    void tickShowsTheTime_data();
    void tickShowsTheTime();
    void twentyFourHourToggle();
    void sleepSwitchesOffOnceInItsMinute();
    void alarmFiresAgainAtItsNextOccurrence_data();
    void alarmFiresAgainAtItsNextOccurrence();
    void sleepEndsThePlayerFirst_data();
    void sleepEndsThePlayerFirst();
    void sleepGoesOnWhenTheRecorderNeverStops();
    void wakeUpSwitchesOn_data();
    void wakeUpSwitchesOn();
    void wakeUpWaitsForThePlayer_data();
    void wakeUpWaitsForThePlayer();
    void scanDefersTheAlarmByATick();
    void bothAlarmsInOneMinuteLeaveTheReceiverOn();
    void firedAlarmSwitchedOffAndOnStaysDone();
    void confirmedDialogFiresAgainInTheMinute();
    void hour24NeverFires();
    void stereoText_data();
    void stereoText();
    void frequencyBoxHidesWhenNotDragged();
    void frequencyBoxStaysWhileDragged();

private:
    AlsaTestConfig mAlsa; // before any ALSA call of the process
};

void TestRadiouClock::tickShowsTheTime_data()
{
    QTest::addColumn<QString>("winIni");
    QTest::addColumn<bool>("format24");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // A null winIni means that the row writes no WIN.INI; the test asks isNull(), not isEmpty().
    QTest::newRow("24-hour") << QString() << true << QTime(13, 5, 9) << "13:05:09";
    QTest::newRow("12-hour afternoon") << QString() << false << QTime(13, 5, 9) << "01:05:09 pm";
    // Hours 0 and 12 are the edge cases of the 12-hour form: both must read 12, with am and pm
    // telling them apart. A plain remainder by 12 would show 00.
    QTest::newRow("half past midnight") << QString() << false << QTime(0, 30, 0) << "12:30:00 am";
    QTest::newRow("noon") << QString() << false << QTime(12, 0, 0) << "12:00:00 pm";
    // The separator replaces both colons, and s2359 replaces the afternoon designator, so 13:05:09
    // becomes 01.05.09 PM.
    QTest::newRow("WIN.INI separator and designator")
        << "[intl]\nsTime=.\ns2359=PM\n" << false << QTime(13, 5, 9) << "01.05.09 PM";
}

void TestRadiouClock::tickShowsTheTime()
{
    QFETCH(QString, winIni);
    QFETCH(bool, format24);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    RadioRig rig;
    rig.adapter(2);
    if (!winIni.isNull())
        rig.writeWinIni(winIni);
    rig.writeRadioIni(QStringLiteral("[TimeZone]\nFormat24=%1\n").arg(int(format24)));
    TMainForm& form = rig.start();
    startClockAt(rig, time);
    ticks(rig);
    QCOMPARE(form.Form()->CurrentTime->text(), expected);
    rig.writeWinIni(QString());
}

void TestRadiouClock::twentyFourHourToggle()
{
    RadioRig rig;
    rig.adapter(2);
    // Hours 13 and 0 read differently in the two forms (01 pm and 12 am), so a toggle that
    // converted the stored values would be noticed at the end of the test.
    rig.writeRadioIni(QStringLiteral("[Sleep]\nHour=13\nMin=5\n[WakeUp]\nHour=0\nMin=7\n"));
    TMainForm& form = rig.start();
    startClockAt(rig, QTime(13, 5, 9));
    ticks(rig);
    QLabel* clock = form.Form()->CurrentTime;
    QCOMPARE(clock->text(), QStringLiteral("01:05:09 pm"));

    // Triggering the action stores the setting at once, but the label is only rewritten by a tick.
    // The text therefore still has the old form here.
    form.Form()->N24HourFormat1->trigger();
    QCOMPARE(rig.radioIniValue("TimeZone", "Format24"), QStringLiteral("1"));
    QCOMPARE(clock->text(), QStringLiteral("01:05:09 pm")); // only the next tick shows it
    ticks(rig);
    QCOMPARE(clock->text(), QStringLiteral("13:05:10"));

    form.Form()->N24HourFormat1->trigger();
    QCOMPARE(rig.radioIniValue("TimeZone", "Format24"), QStringLiteral("0"));
    ticks(rig);
    QCOMPARE(clock->text(), QStringLiteral("01:05:11 pm"));
    // The stored times are in 24-hour form whatever the clock shows.
    QCOMPARE(rig.radioIniValue("Sleep", "Hour"), QStringLiteral("13"));
    QCOMPARE(rig.radioIniValue("WakeUp", "Hour"), QStringLiteral("0"));
    QCOMPARE(form.Radiou.SleepHour, int16_t(13));
}

void TestRadiouClock::sleepSwitchesOffOnceInItsMinute()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\nInit=300\n[Sleep]\nHour=23\nMin=0\n"));
    TMainForm& form = rig.start();
    // A channel other than Init=300, so that finding 310 in radio.ini at the power-off proves that
    // the channel was saved before the receiver went off.
    form.VarnelRadio->SetChannel(310);
    startClockAt(rig, QTime(22, 59, 59));

    // Remembering the size and comparing mid(from) looks at just the bytes that the next ticks
    // send, without those of the start.
    int from = com2.received().size();
    ticks(rig);
    // An ordinary tick with the receiver on sends one status query and nothing else.
    QCOMPARE(com2.received().mid(from), StatusQueryBytes());
    QVERIFY(form.Radiou.RadioOn);

    QString bannerText;
    int bannerWidth = 0;
    QString initAtPowerOff;
    // Banner and settings are read inside the handler, at the moment the power-off arrives. After
    // the tick the banner is closed, and it could no longer be told whether Init was written
    // before or after the command.
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (exchange.command != AdapterModel::Command::PowerOff)
            return;
        if (TSplashForm* banner = form.Clock->SplashForm()) {
            bannerText = banner->Label1->text();
            bannerWidth = banner->Label1->width();
        }
        initAtPowerOff = rig.radioIniValue("Basic", "Init");
    };
    from = com2.received().size();
    ticks(rig);
    // Equality, not contains(): the tick that switches the receiver off must not send a status
    // query after it.
    QCOMPARE(com2.received().mid(from), PowerOffBytes());
    QCOMPARE(bannerText, QStringLiteral("Radio is sleeping now ... "));
    QCOMPARE(bannerWidth, 297);
    QCOMPARE(initAtPowerOff, QStringLiteral("310"));
    QCOMPARE(form.Form()->StereoLabel->text(), QStringLiteral("Power Off"));
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(!form.Clock->SplashForm());
    // The tick must survive the alarm sequence, or the clock would stand still and no later alarm
    // could fire.
    QVERIFY(form.SysTimer->Running());

    from = com2.received().size();
    // Still inside the alarm's minute: the power-off must not be repeated, and with the receiver
    // off a tick sends nothing. The clock label goes on meanwhile, from 23:00:00 to 23:00:30.
    ticks(rig, 30);
    QCOMPARE(com2.received().mid(from), QByteArray());
    QCOMPARE(form.Form()->CurrentTime->text().left(8), QStringLiteral("11:00:30"));
}

void TestRadiouClock::alarmFiresAgainAtItsNextOccurrence_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("receiverOn"); // before the alarm
    QTest::addColumn<QTime>("alarm");

    // The two rows mirror each other: sleep takes the receiver from on to off, wake-up from off to
    // on. The wake-up at 00:00 also has its preceding seconds on the day before.
    QTest::newRow("sleep") << "[Basic]\nSleepEnabled=1\nInit=300\n[Sleep]\nHour=23\nMin=0\n" << true << QTime(23, 0);
    QTest::newRow("wake-up across midnight") << "[Basic]\nWakeUpEnabled=1\nInit=300\n[WakeUp]\nHour=0\nMin=0\n"
                                             << false << QTime(0, 0);
}

// A fired alarm is ready again once the clock has left its minute: it fires at the same
// time the next day, a whole day of ticks later.
void TestRadiouClock::alarmFiresAgainAtItsNextOccurrence()
{
    QFETCH(QString, ini);
    QFETCH(bool, receiverOn);
    QFETCH(QTime, alarm);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(ini);
    TMainForm& form = rig.start();
    const auto setReceiver = [&form](bool on) {
        if (on)
            form.PowerOnButtonClick(&form);
        else
            form.PowerOffButtonClick(&form);
    };
    QStringList log;
    // Only the switching commands are logged. With the receiver on, every tick adds a query, which
    // would bury them.
    com2.onExchange = [&log](const AdapterModel::Exchange& exchange) {
        if (exchange.command == AdapterModel::Command::PowerOn)
            log << QStringLiteral("on");
        else if (exchange.command == AdapterModel::Command::PowerOff)
            log << QStringLiteral("off");
    };
    setReceiver(receiverOn);
    const QString action = receiverOn ? QStringLiteral("off") : QStringLiteral("on");
    // The first tick falls one second before the alarm and must do nothing; the second falls on
    // it. For the alarm at 00:00 these are 23:59:59 and 00:00:00.
    startClockAt(rig, alarm.addSecs(-1));
    log.clear();

    ticks(rig);
    QCOMPARE(log, QStringList());
    ticks(rig);
    QCOMPARE(log, QStringList{action});
    QCOMPARE(form.Radiou.RadioOn, !receiverOn);
    // The rest of its minute and into the next one.
    ticks(rig, 60);
    // Shows that the clock has really left the alarm's minute, for example at 23:01, so the
    // unchanged log covers the step out of it as well. TimeToStr gives the text in the label's own
    // format, and the first five characters are hour and minute.
    QCOMPARE(form.Form()->CurrentTime->text().left(5), TimeToStr(form.Radiou, alarm.addSecs(60)).left(5));
    QCOMPARE(log, QStringList{action});

    // A day with the receiver off, which a tick leaves alone; then, shortly before the
    // alarm, the receiver as it was before it.
    setReceiver(false);
    log.clear();
    // Counting one second a tick, the clock stands 60 seconds past the alarm, and 86400 - 61 - 90
    // = 86249 ticks bring it to 91 seconds before the next one. The following 60 ticks end 31
    // seconds short of it, and the last 60 pass it.
    ticks(rig, 24 * 60 * 60 - 61 - 90);
    setReceiver(receiverOn);
    // Cleared again because setReceiver itself may have logged a command; from here on the log
    // holds the alarm's work alone.
    log.clear();
    ticks(rig, 60);
    QCOMPARE(log, QStringList());
    ticks(rig, 60);
    QCOMPARE(log, QStringList{action});
    QCOMPARE(form.Radiou.RadioOn, !receiverOn);
}

void TestRadiouClock::sleepEndsThePlayerFirst_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("recording, receiver on") << int(btRecord);
    QTest::newRow("playback, receiver switched off by it") << int(btPlay);
}

void TestRadiouClock::sleepEndsThePlayerFirst()
{
    QFETCH(int, button);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    // The level meter runs: the end of the playback or recording would start it again.
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\nVolumeIndicatorEnabled=1\n[Sleep]\nHour=23\nMin=0\n"));
    mAlsa.useCapture();
    TMainForm& form = rig.start();
    // Makes sure that the meter ran before the alarm. Otherwise the later checks that it is off
    // would hold without testing anything.
    QVERIFY(form.Wave1->RecordOn());
    recordertest::openWave(rig, recordertest::writeWave(rig.box.driveC() + QStringLiteral("/file.wav"), 60000));
    recordertest::press(form, TMPBtnType(button));
    QCOMPARE(form.Radiou.MediaState, uint8_t(button));
    // A recording leaves the receiver on, while a playback has switched it off. This is why the
    // two rows expect different bytes at the alarm.
    QCOMPARE(form.Radiou.RadioOn, button == btRecord);
    startClockAt(rig, QTime(23, 0, 0));

    bool playerEndedFirst = false;
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        // Taken at the power-off, since the order of events cannot be read from the final state.
        // In the playback row no power-off is sent, so the flag is checked for the recording only.
        if (exchange.command == AdapterModel::Command::PowerOff)
            playerEndedFirst = form.Radiou.MediaState == btStop && !rig.waveBackend(1).isRecording();
    };
    // Halfway through the pause after the player's end, before the power-off.
    bool meterInThePause = true;
    // The tick comes after 1000 ms, and 250 ms more lie inside the pause. The single second of
    // ticks() still reaches this point, because the pause moves the virtual clock on within the
    // tick. The flag starts as true, so the check also fails if the callback never runs.
    rig.clock.At(rig.clock.Ticks() + 1250, [&] { meterInThePause = form.Wave1->RecordOn(); });
    const int from = com2.received().size();
    ticks(rig);
    QVERIFY(!meterInThePause);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isRecording() && !rig.waveBackend(1).isPlaying());
    if (button == btRecord) {
        QCOMPARE(com2.received().mid(from), PowerOffBytes());
        QVERIFY(playerEndedFirst);
    } else {
        // The playback had switched the receiver off; its end must not switch it back on.
        QCOMPARE(com2.received().mid(from), QByteArray());
    }
    QVERIFY(!form.VarnelRadio->Power());
    // Gives a late restart of the receiver or the meter time to show itself.
    ticks(rig, 5);
    QVERIFY(!form.VarnelRadio->Power());
    QVERIFY(!form.Wave1->RecordOn());
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
}

void TestRadiouClock::sleepGoesOnWhenTheRecorderNeverStops()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[Sleep]\nHour=23\nMin=0\n"));
    TMainForm& form = rig.start();
    recordertest::press(form, btRecord);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    // Closed behind the recorder's back: a closed player never notifies, and a Stop on it
    // does nothing, so the recording never ends.
    form.Form()->MediaPlayer1->Close();
    startClockAt(rig, QTime(23, 0, 0));

    uint32_t offTick = 0;
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (exchange.command == AdapterModel::Command::PowerOff)
            offTick = rig.clock.Ticks();
    };
    // The time at which the alarm's tick is due, from which the wait for the recorder is measured.
    const uint32_t tickAt = rig.clock.Ticks() + 1000;
    ticks(rig);
    // Zero means that no power-off has been seen. QTRY_VERIFY keeps the event loop running, so the
    // sequence can finish even if it is still under way when ticks() returns.
    QTRY_VERIFY(offTick != 0);
    // The sequence must wait at least 5 seconds of virtual time for the recorder, then give up: a
    // power-off 5500 ms after the tick passes, one after 7000 ms does not. One before the tick
    // would wrap the unsigned difference to a huge number and fail too.
    QVERIFY2(offTick - tickAt >= 5000 && offTick - tickAt < 7000, qPrintable(QString::number(offTick - tickAt)));
    // The state is still recording, so the receiver went off because the wait ran out, not because
    // the recording ended.
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    QVERIFY(!form.VarnelRadio->Power());
    QVERIFY(!form.Clock->SplashForm());
    QVERIFY(form.SysTimer->Running());

    // Not again within the minute, though the recorder still looks busy.
    form.PowerOnButtonClick(&form);
    const int from = com2.received().size();
    ticks(rig, 20);
    QVERIFY(!com2.received().mid(from).contains(PowerOffBytes()));
    QVERIFY(form.VarnelRadio->Power());
}

void TestRadiouClock::wakeUpSwitchesOn_data()
{
    QTest::addColumn<bool>("startRecord");
    QTest::newRow("only the receiver") << false;
    QTest::newRow("and a recording") << true;
}

void TestRadiouClock::wakeUpSwitchesOn()
{
    QFETCH(bool, startRecord);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nWakeUpEnabled=1\nInit=300\n[WakeUp]\nHour=7\nMin=30\nStartRecord=%1\n")
                          .arg(int(startRecord)));
    TMainForm& form = rig.start();
    form.PowerOffButtonClick(&form);
    startClockAt(rig, QTime(7, 29, 59));
    ticks(rig);
    QVERIFY(!form.Radiou.RadioOn);

    QString bannerText;
    QStringList log;
    logExchanges(rig, com2, log);
    // Keeps the last text seen while a banner stood; bytes that arrive without one leave it alone.
    com2.onReceived = [&](const QByteArray&) {
        if (TSplashForm* banner = form.Clock->SplashForm())
            bannerText = banner->Label1->text();
    };
    // When the tune arrives nothing records yet; the tick's query comes after the pause,
    // with the recording running and the power-off button disabled during it.
    uint32_t tuneTick = 0;
    // The start values stand for an exchange that never came: zero ticks, and 0xFF for a media
    // state.
    uint32_t queryTick = 0;
    uint8_t stateAtTune = 0xFF;
    uint8_t stateAtQuery = 0xFF;
    bool powerOffEnabledAtQuery = true;
    // The logging handler is copied before the assignment below replaces it, and captured by value
    // so that the new handler can go on calling it.
    auto logged = com2.onExchange;
    com2.onExchange = [&, logged](const AdapterModel::Exchange& exchange) {
        logged(exchange);
        if (exchange.command == AdapterModel::Command::Tune) {
            tuneTick = rig.clock.Ticks();
            stateAtTune = form.Radiou.MediaState;
        } else if (exchange.command == AdapterModel::Command::Query) {
            queryTick = rig.clock.Ticks();
            stateAtQuery = form.Radiou.MediaState;
            powerOffEnabledAtQuery = form.Form()->PowerOffButton->isEnabled();
        }
    };
    ticks(rig);
    QCOMPARE(bannerText, QStringLiteral("Radio is waking up now ..."));
    // The banner stands for power-on and tune and is closed before the query.
    QCOMPARE(log, QStringList({"on +banner", "tune +banner", "query"}));
    QVERIFY(com2.received().endsWith(PowerOnBytes() + TuneBytes(300) + StatusQueryBytes()));
    QVERIFY(queryTick - tuneTick >= 500);
    QCOMPARE(stateAtTune, uint8_t(btStop));
    QCOMPARE(stateAtQuery, uint8_t(startRecord ? btRecord : btStop));
    QCOMPARE(powerOffEnabledAtQuery, !startRecord);
    QCOMPARE(rig.waveBackend(1).isRecording(), startRecord);
    QVERIFY(form.Radiou.RadioOn);
    QVERIFY(rig.form().Clock->WakeFired);
    QVERIFY(form.SysTimer->Running());
}

void TestRadiouClock::wakeUpWaitsForThePlayer_data()
{
    QTest::addColumn<int>("mediaState");
    QTest::addColumn<int>("dragState");
    QTest::addColumn<bool>("runs");
    QTest::newRow("playing") << int(btPlay) << int(btStop) << false;
    QTest::newRow("recording") << int(btRecord) << int(btStop) << false;
    // MediaState alone says stopped here. The alarm must look at DragState too, or it would switch
    // the receiver on in the middle of a held playback.
    QTest::newRow("a drag holds the playback") << int(btStop) << int(btPlay) << false;
    QTest::newRow("skipping forward") << int(btNext) << int(btStop) << true;
    QTest::newRow("skipping back") << int(btPrev) << int(btStop) << true;
}

void TestRadiouClock::wakeUpWaitsForThePlayer()
{
    QFETCH(int, mediaState);
    QFETCH(int, dragState);
    QFETCH(bool, runs);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nWakeUpEnabled=1\n[WakeUp]\nHour=7\nMin=30\n"));
    TMainForm& form = rig.start();
    form.PowerOffButtonClick(&form);
    // The states are set directly, without a real playback or recording, so only the alarm's own
    // test of them is exercised.
    form.Radiou.MediaState = uint8_t(mediaState);
    form.Radiou.DragState = uint8_t(dragState);
    startClockAt(rig, QTime(7, 30, 0));
    const int from = com2.received().size();
    ticks(rig);
    // startsWith(), because a wake-up that runs sends more after the power-on.
    QCOMPARE(com2.received().mid(from).startsWith(PowerOnBytes()), runs);
    // An alarm that was held back must not count as fired, or the next tick would not try it
    // again.
    QCOMPARE(rig.form().Clock->WakeFired, runs);

    // Left alone, the alarm is tried at every tick of its minute until the player is free.
    form.Radiou.MediaState = btStop;
    form.Radiou.DragState = btStop;
    ticks(rig);
    QVERIFY(form.Radiou.RadioOn);
    QVERIFY(rig.form().Clock->WakeFired);
}

void TestRadiouClock::scanDefersTheAlarmByATick()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\nInit=300\n[Sleep]\nHour=23\nMin=0\n"));
    TMainForm& form = rig.start();
    // No stereo station anywhere: the scan would go round the whole band.
    startClockAt(rig, QTime(23, 0, 0));
    // Stays a null time if no power-off comes, which sorts before every valid time and so fails
    // the lower bound below.
    QTime offAt;
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (exchange.command == AdapterModel::Command::PowerOff)
            offAt = rig.timeOfDay.Now();
    };
    const int tunesBefore = rig.tunes(2).size();
    // The click is delivered synchronously, so the scan runs inside this call and moves the
    // virtual clock on; the first tick arrives in the middle of it.
    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);
    // The first tick stopped the scan within a second and left the receiver on.
    QVERIFY(rig.tunes(2).size() - tunesBefore < 20);
    QVERIFY(form.Radiou.RadioOn);
    // The tick that stops the scan leaves the alarm unfired, and this lets a following tick carry
    // it out. The stop request is used up by then as well, so it cannot act on a later command.
    QVERIFY(!rig.form().Clock->SleepFired);
    QCOMPARE(form.Radiou.PendingCommand, Deferred::None);

    ticks(rig, 2);
    QVERIFY(!form.Radiou.RadioOn);
    // 23:00:00 went to stopping the scan, so the power-off belongs to one of the next two ticks.
    QVERIFY(offAt >= QTime(23, 0, 1));
    QVERIFY(offAt < QTime(23, 0, 3));
}

void TestRadiouClock::bothAlarmsInOneMinuteLeaveTheReceiverOn()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\nWakeUpEnabled=1\nInit=300\n"
                                     "[Sleep]\nHour=7\nMin=30\n[WakeUp]\nHour=7\nMin=30\n"));
    rig.start();
    startClockAt(rig, QTime(7, 30, 0));
    QStringList log;
    logExchanges(rig, com2, log);
    ticks(rig);
    // Sleep is handled before wake-up within the same tick, so the receiver ends up on; the other
    // order would leave it off for the night. One query closes the tick.
    QCOMPARE(log, QStringList({"off +banner", "on +banner", "tune +banner", "query"}));
    QVERIFY(rig.form().Radiou.RadioOn);
    // Both alarms are marked as done, which keeps the rest of the minute from switching the
    // receiver off and on again.
    QVERIFY(rig.form().Clock->SleepFired);
    QVERIFY(rig.form().Clock->WakeFired);
}

void TestRadiouClock::firedAlarmSwitchedOffAndOnStaysDone()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[Sleep]\nHour=23\nMin=0\n"));
    TMainForm& form = rig.start();
    startClockAt(rig, QTime(23, 0, 0));
    ticks(rig);
    QVERIFY(!form.Radiou.RadioOn);

    form.Form()->SleepEnabled->trigger();
    QVERIFY(!form.Form()->SleepButton->isEnabled());
    QCOMPARE(rig.radioIniValue("Basic", "SleepEnabled"), QStringLiteral("0"));
    // Ticks with the alarm disabled, still in its minute, must not make it ready again. The ten
    // ticks after it is enabled end at about 23:00:12, well inside that minute.
    ticks(rig, 2);
    form.Form()->SleepEnabled->trigger();
    QVERIFY(form.Form()->SleepButton->isEnabled());
    QCOMPARE(rig.radioIniValue("Basic", "SleepEnabled"), QStringLiteral("1"));
    form.PowerOnButtonClick(&form);
    const int from = com2.received().size();
    ticks(rig, 10);
    QVERIFY(!com2.received().mid(from).contains(PowerOffBytes()));
    QVERIFY(form.Radiou.RadioOn);
}

void TestRadiouClock::confirmedDialogFiresAgainInTheMinute()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[TimeZone]\nFormat24=1\n[Sleep]\nHour=23\nMin=0\n"));
    TMainForm& form = rig.start();
    startClockAt(rig, QTime(23, 0, 0));
    ticks(rig);
    QVERIFY(!form.Radiou.RadioOn);
    form.PowerOnButtonClick(&form);
    // The fired alarm leaves the receiver on for this tick, so the power-off further down can only
    // come from confirming the dialog.
    ticks(rig);
    QVERIFY(form.Radiou.RadioOn);

    // Must be set up before the click, which does not return until the modal dialog is closed. The
    // QPointer turns null if the timer has already been deleted, and the delete below then does
    // nothing.
    QPointer<QTimer> watch = whenModal<TSetAlarmForm>([](TSetAlarmForm* dialog) { dialog->accept(); });
    QTest::mouseClick(form.Form()->SleepButton, Qt::LeftButton);
    delete watch;
    // Accepting the dialog makes the alarm ready again although its time has not changed, so the
    // next tick of 23:00 fires it.
    QVERIFY(!rig.form().Clock->SleepFired);
    ticks(rig);
    QVERIFY(!form.Radiou.RadioOn);
}

void TestRadiouClock::hour24NeverFires()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[Sleep]\nHour=24\nMin=0\n"));
    rig.start();
    // The four ticks see 23:59:58, 23:59:59, 00:00:00 and 00:00:01. They cross midnight, where an
    // hour of 24 taken as 0 would fire.
    startClockAt(rig, QTime(23, 59, 58));
    const int from = com2.received().size();
    ticks(rig, 4);
    QVERIFY(!com2.received().mid(from).contains(PowerOffBytes()));
    QVERIFY(rig.form().Radiou.RadioOn);
}

void TestRadiouClock::stereoText_data()
{
    QTest::addColumn<bool>("stereo");
    QTest::newRow("mono station") << false;
    QTest::newRow("stereo station") << true;
}

void TestRadiouClock::stereoText()
{
    QFETCH(bool, stereo);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    TMainForm& form = rig.start();
    QLabel* label = form.Form()->StereoLabel;
    startClockAt(rig, QTime(10, 0, 0));

    form.PowerOffButtonClick(&form);
    ticks(rig, 2);
    QCOMPARE(label->text(), QStringLiteral("Power Off"));
    // Changed while the receiver is off, so the first tick after power-on already finds the new
    // station.
    com2.model().setDefaultStation({true, stereo});
    form.PowerOnButtonClick(&form);
    QCOMPARE(label->text(), QStringLiteral("Power Off")); // until the next tick
    ticks(rig);
    QCOMPARE(label->text(), stereo ? QStringLiteral("Stereo") : QString());
    QCOMPARE(textColor(label), stereo ? QColor(Qt::red) : QColor(Qt::white));

    // A change of the stereo state shows within a second, also on the miniature window
    // while it stands in.
    com2.model().setDefaultStation({true, !stereo});
    QString mainText;
    QString smallText;
    QColor smallColor;
    // WMSysCommand below returns only when the miniature window has closed, so the tick has to run
    // in this callback. The texts and the colour are copied out because the window is not
    // available afterwards; RestoreBtnClick ends it.
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        ticks(rig);
        mainText = label->text();
        smallText = small->StereoLabel->text();
        smallColor = textColor(small->StereoLabel);
        small->RestoreBtnClick();
    });
    form.WMSysCommand(SC_MINIMIZE);
    delete watch;
    QCOMPARE(mainText, stereo ? QString() : QStringLiteral("Stereo"));
    QCOMPARE(smallText, mainText);
    // The colour matters only when the station has just turned stereo; otherwise the label is
    // empty.
    if (!stereo)
        QCOMPARE(smallColor, QColor(Qt::red));
}

void TestRadiouClock::frequencyBoxHidesWhenNotDragged()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    form.SliderX1MouseMove(40);
    // isVisibleTo(&form) asks whether the box would show if the form did, so the result does not
    // depend on the form being on the screen.
    QVERIFY(form.Form()->HintFreq->isVisibleTo(&form));
    startClockAt(rig, QTime(10, 0, 0));
    ticks(rig);
    QVERIFY(!form.Form()->HintFreq->isVisibleTo(&form));
}

void TestRadiouClock::frequencyBoxStaysWhileDragged()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=220\n")); // the thumb at the left end
    TMainForm& form = rig.start();
    TSliderX* slider = form.Form()->SliderX1;
    QLineEdit* hint = form.Form()->HintFreq;
    // Sends the event straight to the slider. button is the one that changed and held are those
    // down afterwards: a move has no changed button, and a release has none held.
    const auto mouse = [slider](QEvent::Type type, Qt::MouseButton button, int x, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(x, 3), slider->mapToGlobal(QPointF(x, 3)), button, held, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    startClockAt(rig, QTime(10, 0, 0));
    slider->renderToImage(); // places the thumb, as its first painting would

    mouse(QEvent::MouseButtonPress, Qt::LeftButton, 2, Qt::LeftButton);
    QVERIFY(slider->Dragging);
    mouse(QEvent::MouseMove, Qt::NoButton, 60, Qt::LeftButton);
    QVERIFY(hint->isVisibleTo(&form));
    const QString dragged = hint->text();
    // Makes sure that the drag moved the value, so that the comparison after the ticks is not made
    // on a text that never followed the thumb.
    QVERIFY(dragged != QStringLiteral("87.00"));
    // Each of these ticks would hide the box if no drag were going on, as
    // frequencyBoxHidesWhenNotDragged shows.
    ticks(rig, 3);
    QVERIFY(hint->isVisibleTo(&form));
    QCOMPARE(hint->text(), dragged);

    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, 60, Qt::NoButton);
    QVERIFY(!slider->Dragging);
    // The release only ends the drag; the box is checked after the next tick, which is what hides
    // it.
    ticks(rig);
    QVERIFY(!hint->isVisibleTo(&form));
}

QTEST_MAIN(TestRadiouClock)
#include "tst_radiou_clock.moc"

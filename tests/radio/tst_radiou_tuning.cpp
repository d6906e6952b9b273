// Steps, scans, the tuning slider and the mute ramp of the main window, on the virtual
// clock against the adapter simulator; and how commands that arrive during a scan wait.
#include "radiorig.h"

#include "controls/ledlabel.h"
#include "controls/slideru.h"
#include "ui_radiou.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace radio;

namespace {

// Presses a step button now and releases it after ms of virtual time; the press runs
// the whole step loop, so this returns when the step has ended.
void holdButton(RadioRig& rig, QWidget* button, uint32_t ms, Qt::MouseButton mouse = Qt::LeftButton)
{
    rig.clock.After(ms, [button, mouse] { QTest::mouseRelease(button, mouse); });
    QTest::mousePress(button, mouse);
}


} // namespace

class TestRadiouTuning : public QObject
{
    Q_OBJECT
private slots:
    void stepButtonRepeatsOnlyWhenHeld_data();
    void stepButtonRepeatsOnlyWhenHeld();
    void stepWrapsAtTheBandEdges_data();
    void stepWrapsAtTheBandEdges();
    void muteRampHidesTheFrequencyChange();
    void powerOnIsHeardOnlyAtFullVolume();
    void powerOffDuringAHeldStepEndsIt();
    void nestedMuteRampsLeaveTheRadioAudible();
    void closeDuringAHeldStepEndsTheStep();
    void sliderClickTunesAtOnceWithoutTheRamp();
    void scanEndsOnTheMiddleOfTheStation();
    void commandsDuringAScan_data();
    void commandsDuringAScan();
    void dialogDuringAScanOpensOnceItHasUnwound_data();
    void dialogDuringAScanOpensOnceItHasUnwound();
    void sliderDuringAScanMovesTheScan();
    void closeDuringAScanWaitsForItsEnd();
    void closeWhileSwitchingOnWaitsForItsEnd();
    void powerOnPressesWhileSwitchingOnAreIgnored();
    void focusPassesBetweenThePowerButtons();
    void adapterGoneDuringAScan();
    void inputIsDroppedWhileAPresetIsTuned();
};

void TestRadiouTuning::stepButtonRepeatsOnlyWhenHeld_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("minSteps");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::newRow("short press steps once") << 500 << 1 << 1 << Qt::LeftButton;
    // 800 ms delay, then one step per 70 ms tune exchange until released, and at most
    // one more for the pass that sees the release.
    QTest::newRow("held 2 s repeats after the delay") << 2000 << 16 << 20 << Qt::LeftButton;
    QTest::newRow("any mouse button steps") << 2000 << 16 << 20 << Qt::RightButton;
}

void TestRadiouTuning::stepButtonRepeatsOnlyWhenHeld()
{
    QFETCH(int, holdMs);
    QFETCH(int, minSteps);
    QFETCH(int, maxSteps);
    QFETCH(Qt::MouseButton, mouse);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    rig.tunes(2).clear();
    QList<uint32_t> tuneTicks;
    rig.onTune = [&](int16_t) { tuneTicks.append(rig.clock.Ticks()); };

    holdButton(rig, form.Form()->ForwardButton, uint32_t(holdMs), mouse);

    const QList<int16_t> tunes = rig.tunes(2);
    QVERIFY2(tunes.size() >= minSteps && tunes.size() <= maxSteps, qPrintable(QString::number(tunes.size())));
    for (int i = 0; i < tunes.size(); ++i)
        QCOMPARE(tunes[i], int16_t(301 + i));
    if (tunes.size() > 1)
        QVERIFY(tuneTicks[1] - tuneTicks[0] >= 800);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    QCOMPARE(form.VarnelRadio->Channel(), int16_t(300 + tunes.size()));
}

void TestRadiouTuning::stepWrapsAtTheBandEdges_data()
{
    QTest::addColumn<int>("init");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expected");
    QTest::newRow("down from 87.00") << 220 << false << 640;
    QTest::newRow("up from 108.00") << 640 << true << 220;
}

void TestRadiouTuning::stepWrapsAtTheBandEdges()
{
    QFETCH(int, init);
    QFETCH(bool, up);
    QFETCH(int, expected);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=%1\n").arg(init));
    TMainForm& form = rig.start();

    holdButton(rig, up ? form.Form()->ForwardButton : form.Form()->BackButton, 100);
    QCOMPARE(form.VarnelRadio->Channel(), int16_t(expected));
    QVERIFY(rig.adapter(2).received().endsWith(TuneBytes(expected)));
}

void TestRadiouTuning::muteRampHidesTheFrequencyChange()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    rig.mixer.writes.clear();
    const int bytesBefore = int(com2.log().size());

    holdButton(rig, form.Form()->BackButton, 100);

    std::vector<RecordingMixer::Write> line;
    for (const auto& w : rig.mixer.writes)
        if (w.controlID == rig.lineMute || w.controlID == rig.lineVolume)
            line.push_back(w);
    QCOMPARE(int(line.size()), 4);
    QCOMPARE(line[0].controlID, rig.lineMute);
    QCOMPARE(line[0].value, 1);
    QCOMPARE(line[0].adapterBytes, bytesBefore); // muted before the tune went out
    QCOMPARE(line[1].controlID, rig.lineVolume);
    QCOMPARE(line[1].value, 20000);
    QCOMPARE(line[2].controlID, rig.lineMute);
    QCOMPARE(line[2].value, 0);
    QVERIFY(line[2].tick - line[1].tick >= 100);
    QCOMPARE(line[3].controlID, rig.lineVolume);
    QCOMPARE(line[3].value, 40000);
    QVERIFY(line[3].tick - line[2].tick >= 50);
    // The mixer panel does not follow the ramp's own changes, and follows again after it.
    for (const auto& w : line)
        QVERIFY(w.eventsMuted);
    QVERIFY(!form.Radiou.MixerEventsMuted);
}

void TestRadiouTuning::powerOnIsHeardOnlyAtFullVolume()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    rig.start();

    // From the ramp's half volume on: the line stays muted through the ramp and is
    // unmuted only after the full volume is back.
    std::vector<std::pair<uint32_t, int32_t>> line;
    for (const auto& w : rig.mixer.writes)
        if (w.controlID == rig.lineMute || w.controlID == rig.lineVolume)
            line.emplace_back(w.controlID, w.value);
    auto half = std::find(line.begin(), line.end(), std::make_pair(rig.lineVolume, int32_t(20000)));
    QVERIFY(half != line.end());
    const std::vector<std::pair<uint32_t, int32_t>> rest(half + 1, line.end());
    const std::vector<std::pair<uint32_t, int32_t>> expected{
        {rig.lineMute, 1}, {rig.lineVolume, 40000}, {rig.lineMute, 0}};
    QCOMPARE(rest, expected);
}

void TestRadiouTuning::powerOffDuringAHeldStepEndsIt()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    // The receiver is switched off (as an alarm would) while the button is held, and
    // the release lands on the now disabled button.
    rig.clock.After(1000, [&] { form.PowerOffButtonClick(&form); });
    holdButton(rig, form.Form()->ForwardButton, 3000);

    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    QVERIFY(!form.Radiou.FwdHeld);
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(com2.received().endsWith(PowerOffBytes()));
}

void TestRadiouTuning::nestedMuteRampsLeaveTheRadioAudible()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    QCOMPARE(rig.mixer.values(rig.lineMute).front(), 0);
    // A frequency change inside another one (a preset edited during a scan).
    form.BeforeRadioFreqChange();
    form.BeforeRadioFreqChange();
    form.AfterRadioFreqChange();
    QCOMPARE(rig.mixer.values(rig.lineMute).front(), 1); // still inside the outer one
    form.AfterRadioFreqChange();
    QCOMPARE(rig.mixer.values(rig.lineMute).front(), 0);
    QCOMPARE(rig.mixer.values(rig.lineVolume).front(), 40000);
    QVERIFY(!form.Radiou.MixerEventsMuted);
}

void TestRadiouTuning::closeDuringAHeldStepEndsTheStep()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    bool closed = false;
    rig.clock.After(1200, [&] { closed = form.close(); });
    // Never released: the close has to end the step.
    QTest::mousePress(form.Form()->ForwardButton, Qt::LeftButton);

    QVERIFY(closed);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    QVERIFY(!form.Radiou.FwdHeld);
    QVERIFY(form.SmallForm); // still there for anything the loop wrote on its way out
}

void TestRadiouTuning::sliderClickTunesAtOnceWithoutTheRamp()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=400\n"));
    TMainForm& form = rig.start();
    TSliderX* slider = form.Form()->SliderX1;
    QLineEdit* hint = form.Form()->HintFreq;

    // A hover, no button held.
    QMouseEvent hover(QEvent::MouseMove, QPointF(0, 3), slider->mapToGlobal(QPointF(0, 3)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &hover);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("87.00"));

    rig.mixer.writes.clear();
    rig.tunes(2).clear();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(0, 3));
    QCOMPARE(rig.tunes(2), QList<int16_t>{220});
    QCOMPARE(form.VarnelRadio->Channel(), int16_t(220));
    QCOMPARE(form.Form()->FreqLED->Caption(), QStringLiteral(" 87.00"));
    QVERIFY(rig.mixer.writes.empty());
}

void TestRadiouTuning::scanEndsOnTheMiddleOfTheStation()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    com2.model().setStereo(489, 495);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=478\n"));
    TMainForm& form = rig.start();

    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);
    QCOMPARE(form.VarnelRadio->Channel(), int16_t(492));
    QCOMPARE(form.Form()->FreqLED->Caption(), QStringLiteral("100.60"));
    QVERIFY(!form.Form()->ForwardScanButton->isChecked());
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    QCOMPARE(com2.model().channel(), int16_t(492));
}

void TestRadiouTuning::commandsDuringAScan_data()
{
    // Clicks made while a scan up runs (no stereo station anywhere, so it runs until
    // stopped); what follows once the scan has ended.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("then");
    QTest::newRow("preset runs afterwards") << QStringList{"preset"} << "preset";
    QTest::newRow("preset, then power off: only power off") << QStringList{"preset", "off"} << "off";
    QTest::newRow("preset, then the scan's own button: preset") << QStringList{"preset", "own"} << "preset";
    QTest::newRow("the scan's own button alone only stops") << QStringList{"own"} << "nothing";
    QTest::newRow("the other scan button scans down") << QStringList{"other"} << "scan down";
    QTest::newRow("a step press stops it and steps once") << QStringList{"step"} << "step";
}

void TestRadiouTuning::commandsDuringAScan()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, then);
    RadioRig rig;
    rig.adapter(2);
    // Preset 3 of page 1 is 99.00 MHz, channel 460.
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n[Preset Channel]\nChannel3=99.00\n"));
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();

    uint32_t at = 500;
    for (const QString& click : clicks) {
        rig.clock.After(at, [&, click] {
            if (click == QLatin1String("preset"))
                QTest::mouseClick(ui->RadioButton3, Qt::LeftButton);
            else if (click == QLatin1String("off"))
                QTest::mouseClick(ui->PowerOffButton, Qt::LeftButton);
            else if (click == QLatin1String("own"))
                QTest::mouseClick(ui->ForwardScanButton, Qt::LeftButton);
            else if (click == QLatin1String("other"))
                QTest::mouseClick(ui->BackScanButton, Qt::LeftButton);
            else if (click == QLatin1String("step")) {
                QTest::mousePress(ui->ForwardButton, Qt::LeftButton);
                QTest::mouseRelease(ui->ForwardButton, Qt::LeftButton);
            }
        });
        at += 10;
    }
    bool scanDownRan = false;
    rig.onTune = [&](int16_t) { scanDownRan = scanDownRan || form.Radiou.BusyState == Busy::ScanDown; };
    QTest::mouseClick(ui->ForwardScanButton, Qt::LeftButton);
    // The scan has stopped; the deferred command waits for the idle hook.
    const int16_t stoppedAt = form.VarnelRadio->Channel();
    const int tunesAtStop = int(rig.tunes(2).size());
    if (then == QLatin1String("scan down")) {
        // The scan down never finds a station either; stop it once it has started.
        rig.clock.After(300, [&] { form.VarnelRadio->StopScan(); });
    }
    spin(200);

    const QList<int16_t> after = rig.tunes(2).mid(tunesAtStop);
    QCOMPARE(form.Radiou.PendingCommand, Deferred::None);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    if (then == QLatin1String("preset")) {
        QVERIFY(!after.isEmpty());
        QCOMPARE(after.last(), int16_t(460));
        QVERIFY(ui->RadioButton3->isChecked());
        QVERIFY(form.Radiou.RadioOn);
    } else if (then == QLatin1String("off")) {
        QVERIFY(after.isEmpty());
        QVERIFY(!form.Radiou.RadioOn);
    } else if (then == QLatin1String("nothing")) {
        QVERIFY(after.isEmpty());
        QVERIFY(form.Radiou.RadioOn);
    } else if (then == QLatin1String("scan down")) {
        QVERIFY(scanDownRan);
        QVERIFY(!after.isEmpty());
        QVERIFY(after.first() < stoppedAt);
    } else if (then == QLatin1String("step")) {
        QCOMPARE(after, QList<int16_t>{int16_t(stoppedAt + 1)});
    }
    QVERIFY(!ui->ForwardScanButton->isChecked());
    QVERIFY(!ui->BackScanButton->isChecked());
}

void TestRadiouTuning::dialogDuringAScanOpensOnceItHasUnwound_data()
{
    QTest::addColumn<QString>("control"); // a button or a menu item that opens a dialog
    QTest::newRow("store") << "StoreButton";
    QTest::newRow("edit") << "EditButton";
    QTest::newRow("sleep alarm") << "SleepButton";
    QTest::newRow("wake-up alarm") << "WakeUpButton";
    QTest::newRow("recording setting") << "RecorderSetting1";
    QTest::newRow("volume controllers") << "VolumeControllersSetting1";
    QTest::newRow("about") << "About1";
}

void TestRadiouTuning::dialogDuringAScanOpensOnceItHasUnwound()
{
    QFETCH(QString, control);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\nSleepEnabled=1\nWakeUpEnabled=1\n"));
    TMainForm& form = rig.start();
    bool opened = false;
    bool scanRunning = true;
    bool lineMuted = true;
    QPointer<QTimer> watch = whenModal<QDialog>([&](QDialog* dialog) {
        opened = true;
        scanRunning = form.Radiou.BusyState != Busy::Idle;
        lineMuted = form.RadioOutVolumeMixer->GetMute();
        dialog->reject();
    });
    // No station anywhere: the scan runs until the click stops it.
    rig.clock.After(500, [&] {
        if (auto* button = form.findChild<QAbstractButton*>(control))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            form.findChild<QAction*>(control)->trigger();
    });
    // A click that went nowhere fails the test instead of scanning on for ever.
    rig.clock.After(3000, [&] { form.VarnelRadio->StopScan(); });

    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);
    const int16_t reached = form.VarnelRadio->Channel();
    QVERIFY(spinUntil([&] { return watch.isNull(); }, 2000));
    delete watch;

    QVERIFY(opened);
    QVERIFY2(!scanRunning, "the dialog opened inside the scan");
    QVERIFY2(!lineMuted, "the radio line was still muted");
    QVERIFY(form.Radiou.RadioOn);
    // The scan did not go on after the dialog.
    QCOMPARE(form.VarnelRadio->Channel(), reached);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
}

void TestRadiouTuning::sliderDuringAScanMovesTheScan()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    TSliderX* slider = form.Form()->SliderX1;
    rig.clock.After(500, [&] { QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(0, 3)); });
    rig.clock.After(1000, [&] { form.VarnelRadio->StopScan(); });
    rig.tunes(2).clear();

    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);

    // The slider's tune takes the line in the middle of one of the scan's exchanges, whose
    // reply it drops, so that exchange sends its retry for 220 too; the scan goes on from
    // there.
    QList<int16_t> tunes = rig.tunes(2);
    const int at = int(tunes.indexOf(220));
    QVERIFY(at > 0);
    tunes.remove(0, at);
    tunes.removeAll(int16_t(220));
    QVERIFY(!tunes.isEmpty());
    QCOMPARE(tunes.first(), int16_t(221));
}

void TestRadiouTuning::closeDuringAScanWaitsForItsEnd()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    bool refused = false;
    rig.clock.After(500, [&] { refused = !form.close(); });

    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);
    QVERIFY(refused);
    QVERIFY(form.isVisible());
    const QString channel = QString::number(form.VarnelRadio->Channel());
    QVERIFY(spinUntil([&] { return !form.isVisible(); }));
    QCOMPARE(rig.radioIniValue("Basic", "Init"), channel);
}

void TestRadiouTuning::closeWhileSwitchingOnWaitsForItsEnd()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    com2.setSilent(true); // the search of every port follows the unanswered tunes
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    bool refused = false;
    rig.onTune = [&](int16_t) {
        if (rig.tunes(2).size() == 1)
            refused = !rig.form().close();
    };
    TMainForm& form = rig.start();
    rig.onTune = nullptr;
    QVERIFY(refused);
    // The switching on ran to its end on an open port: the search, then its message.
    QCOMPARE(com2.received().left(4), PowerOnBytes());
    QVERIFY(com2.received().contains(TuneBytes(250)));
    QCOMPARE(rig.messages.shown.size(), 2);
    QVERIFY(spinUntil([&] { return !form.isVisible(); }));
    QCOMPARE(rig.radioIniValue("Basic", "Init"), QStringLiteral("300"));
}

void TestRadiouTuning::powerOnPressesWhileSwitchingOnAreIgnored()
{
    RadioRig rig;
    std::array<AdapterSimulator*, 4> ports{};
    for (int n = 1; n <= 4; ++n) {
        ports[n - 1] = &rig.adapter(n);
        ports[n - 1]->setSilent(true);
    }
    TMainForm& form = rig.start();
    QPushButton* powerOn = form.Form()->PowerOnButton;
    QVERIFY(powerOn->isEnabled());
    rig.messages.shown.clear();
    for (AdapterSimulator* port : ports)
        port->clearLog();

    // 29 more presses, 10 ms apart, all while the first one's switching on still runs.
    int pressed = 0;
    for (int k = 1; k < 30; ++k)
        rig.clock.After(10 * k, [&] {
            QTest::mouseClick(powerOn, Qt::LeftButton);
            ++pressed;
        });
    QTest::mouseClick(powerOn, Qt::LeftButton);
    QCOMPARE(pressed, 29);

    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList{form.Radiou.NoAdapterText});
    // One search: each port is probed once; the configured one also had the switching on.
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(ports[n - 1]->received().count(PowerOnBytes()), n == 2 ? 2 : 1);
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(powerOn->isEnabled());
}

// A power button that goes disabled with the focus hands it to the other, so the next
// Space acts on the power again and never on the control after them (the Master Mute
// box, which would mute the whole sound card).
void TestRadiouTuning::focusPassesBetweenThePowerButtons()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    TMainForm& form = rig.start();
    QApplication::setActiveWindow(&form);
    QPushButton* powerOn = form.Form()->PowerOnButton;
    QPushButton* powerOff = form.Form()->PowerOffButton;
    QVERIFY(form.Radiou.RadioOn);
    powerOff->setFocus(Qt::TabFocusReason);

    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!form.Radiou.RadioOn);
        QCOMPARE(QApplication::focusWidget(), powerOn);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(form.Radiou.RadioOn);
        QCOMPARE(QApplication::focusWidget(), powerOff);
    }
    QVERIFY(com2.received().endsWith(PowerOnBytes() + TuneBytes(form.VarnelRadio->Channel())));
    QVERIFY(!form.Form()->MasterVolumeMute->isChecked());
}

void TestRadiouTuning::adapterGoneDuringAScan()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    com2.model().setStereo(0, 0); // nothing to find: only the hang-up can end the scan
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    rig.onTune = [&](int16_t) {
        if (rig.tunes(2).size() == 5)
            QTimer::singleShot(0, &com2, [&] { com2.hangUp(); });
    };
    const uint32_t started = rig.clock.Ticks();
    QTest::mouseClick(form.Form()->ForwardScanButton, Qt::LeftButton);
    rig.onTune = nullptr;
    QVERIFY(rig.clock.Ticks() - started < 1000);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    QVERIFY(!form.Form()->ForwardScanButton->isChecked());
    QVERIFY(!form.VarnelRadio->TakeLastError().isEmpty());

    // Still usable: switched off, and on again once the adapter is back.
    QTest::mouseClick(form.Form()->PowerOffButton, Qt::LeftButton);
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(com2.restart());
    com2.clearLog();
    rig.box.setComPort(2, com2.slavePath());
    QTest::mouseClick(form.Form()->PowerOnButton, Qt::LeftButton);
    QVERIFY(form.Radiou.RadioOn);
    QCOMPARE(com2.received(), PowerOnBytes() + TuneBytes(form.VarnelRadio->Channel()));
}

void TestRadiouTuning::inputIsDroppedWhileAPresetIsTuned()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();

    struct Probe : QWidget
    {
        int leftPresses = 0, rightPresses = 0, keys = 0;
        void mousePressEvent(QMouseEvent* e) override
        {
            (e->button() == Qt::LeftButton ? leftPresses : rightPresses)++;
        }
        void keyPressEvent(QKeyEvent*) override { ++keys; }
    } probe;
    probe.resize(20, 20);
    probe.show();
    // In the middle of the preset's tune exchange.
    rig.clock.After(30, [&] {
        QTest::mouseClick(&probe, Qt::LeftButton);
        QTest::keyClick(&probe, Qt::Key_A);
        QTest::mouseClick(&probe, Qt::RightButton);
    });
    QTest::mouseClick(form.Form()->RadioButton2, Qt::LeftButton);

    QCOMPARE(probe.leftPresses, 0);
    QCOMPARE(probe.keys, 0);
    QCOMPARE(probe.rightPresses, 1);
    QVERIFY(!form.Radiou.TuningPreset);
}

QTEST_MAIN(TestRadiouTuning)
#include "tst_radiou_tuning.moc"

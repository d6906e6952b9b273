// The level meter of the main window: buffers fed to the capture handler as the bars and
// the oscilloscope, what repaints, the two views, the menu option with its device test,
// the capture through ALSA (known bytes, a missing device, the private PulseAudio), and
// the notice at the first showing.
#include "recordertest.h"

#include "alsatestconfig.h"
#include "controls/lrgauge.h"
#include "radio/ledmsg.h"
#include "radio/levelmeter.h"
#include "radio/small.h"
#include "radio/strings.h"
#include "ui_radiou.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <map>

using namespace radio;

namespace {

// A buffer of 8-bit stereo frames whose left samples alternate between leftLow and
// leftHigh, and the right ones between rightLow and rightHigh.
QByteArray Frames(int bytes, uint8_t leftLow, uint8_t leftHigh, uint8_t rightLow = 128, uint8_t rightHigh = 128)
{
    // With 1024 bytes this gives 512 frames of two bytes. An odd size such as 1023 ends in a lone
    // left sample.
    QByteArray data(bytes, char(128));
    for (int i = 0; i < bytes; ++i) {
        // i / 2 is the frame number, so both samples of a frame share one phase: bytes 0 and 1 are
        // low, bytes 2 and 3 high, bytes 4 and 5 low again.
        const bool high = (i / 2) % 2 == 1;
        const bool left = i % 2 == 0;
        data[i] = char(left ? (high ? leftHigh : leftLow) : (high ? rightHigh : rightLow));
    }
    return data;
}

// Hands the bytes straight to the meter's capture handler as a synchronous call, so a test can
// look at bars and picture right after it, with no capture running and no wait.
void Feed(TMainForm& form, const QByteArray& data)
{
    form.Meter().Wave1WaveIN(reinterpret_cast<const uint8_t*>(data.constData()), int32_t(data.size()));
}

// Converted to RGB32, the format FlatLine uses, because QImage's comparison treats images of
// different formats as unequal even when their pixels look the same.
QImage Picture(TMainForm& form)
{
    return form.Form()->ampimage->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// The oscilloscope's 121 × 37 picture, black with an aqua line on row 18 from x 0 to lastX.
QImage FlatLine(int lastX)
{
    // Row 18 is the middle of the 37 rows 0 to 36. lastX is inclusive: 120 reaches the right edge,
    // 119 leaves the last column black.
    QImage image(121, 37, QImage::Format_RGB32);
    image.fill(plat::ColorToQRgb(plat::clBlack));
    for (int x = 0; x <= lastX; ++x)
        image.setPixel(x, 18, plat::ColorToQRgb(plat::clAqua));
    return image;
}

// Both levels as one "left right" text, so that a single comparison checks the pair and a failure
// prints both values.
QString Bars(TLRGauge* left, TLRGauge* right)
{
    return QStringLiteral("%1 %2").arg(left->Progress()).arg(right->Progress());
}

// Paint events per widget.
class PaintCounter : public QObject
{
public:
    // Watches the given widgets from now on, each starting with an explicit zero. Paints that are
    // still pending at this point are counted too, so a test lets them finish first.
    explicit PaintCounter(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets) {
            w->installEventFilter(this);
            counts[w] = 0;
        }
    }
    std::map<QObject*, int> counts;
    // Zeroes the counts but keeps the entries, so the same widgets stay watched for the next step.
    void reset()
    {
        for (auto& [w, n] : counts)
            n = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        // False lets the event go on to the widget, which therefore paints as usual while being
        // counted.
        return false;
    }
};

// The main window started with the receiver on, in the oscilloscope or the bar view.
TMainForm& StartInView(RadioRig& rig, bool oscilloscope)
{
    // The ini file has to be in place before start(), which is what brings the window up in the
    // chosen view. The volume indicator's own key is left out, and the capture is then off, so the
    // bytes a test feeds are the meter's sole input.
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nAmpVolumeIndicator=%1\n").arg(int(oscilloscope)));
    return rig.start();
}

} // namespace

// Each function with a _data partner runs once per row of it, and every run builds its own
// RadioRig, so ini values, windows and messages don't carry over from one row to the next.
class TestRadiouMeter : public QObject
{
    Q_OBJECT
private slots:
    void bars_data();
    void bars();
    void wrongSizedBuffersChangeNothing_data();
    void wrongSizedBuffersChangeNothing();
    void levelsGoToTheMiniatureWindowWhileItShows();
    void mainBarsCatchUpWhenTheMainWindowIsBack();
    void oscilloscope_data();
    void oscilloscope();
    void repaints();
    void clicksSwitchTheView_data();
    void clicksSwitchTheView();
    void optionStartsAndStopsTheCapture_data();
    void optionStartsAndStopsTheCapture();
    void optionThatCannotStart_data();
    void optionThatCannotStart();
    void recordingStopsTheMeterAndItsEndRestartsIt_data();
    void recordingStopsTheMeterAndItsEndRestartsIt();
    void switchingOff_data();
    void switchingOff();
    void powerOffStillsThePictures();
    void noticeAtTheFirstShowing_data();
    void noticeAtTheFirstShowing();
    void noticeNeverAgain_data();
    void noticeNeverAgain();
    void realSoundThroughThePrivateServer();

private:
    // One object serves the whole run, whereas the rigs come and go. A new rig points the wave
    // input at no device again, so a test that wants sound calls useCapture() or usePulse() after
    // creating its rig.
    AlsaTestConfig mAlsa; // before any ALSA call of the process
};

// The expected level of a channel is its largest distance from silence, 128, within the buffer, in
// either direction. For 120 and 130 the distances are 8 and 2, so the bar shows 8.
void TestRadiouMeter::bars_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QString>("levels");

    QTest::newRow("silence") << Frames(1024, 128, 128) << "0 0";
    // 0 lies 128 below silence and 255 only 127 above it, so the larger distance is 128. Upward
    // swings alone can't get past 127, as the next row shows.
    QTest::newRow("left swings fully") << Frames(1024, 0, 255) << "128 0";
    QTest::newRow("left reaches 255, never below 128") << Frames(1024, 128, 255) << "127 0";
    QTest::newRow("left only below silence") << Frames(1024, 28, 128) << "100 0";
    QTest::newRow("right swings a little") << Frames(1024, 128, 128, 120, 130) << "0 8";
}

void TestRadiouMeter::bars()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QString, levels);

    RadioRig rig;
    TMainForm& form = StartInView(rig, false);
    // Leaves both bars at 32 (160 is 32 above silence, 100 only 28 below), so an expected 0 proves
    // that the second buffer lowered the bar and not that it was never touched.
    Feed(form, Frames(1024, 100, 160, 100, 160)); // something to be overwritten
    Feed(form, buffer);
    QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), levels);
}

void TestRadiouMeter::wrongSizedBuffersChangeNothing_data()
{
    QTest::addColumn<int>("bytes");
    // The accepted size is 1024 bytes exactly: nothing, half a buffer, one byte too few and even
    // two whole buffers in one call must all be ignored.
    for (int bytes : {0, 512, 1023, 2048})
        QTest::addRow("%d bytes", bytes) << bytes;
}

void TestRadiouMeter::wrongSizedBuffersChangeNothing()
{
    QFETCH(int, bytes);

    // Both views are tried, since a buffer moves the bars in one and the curve in the other.
    for (bool oscilloscope : {false, true}) {
        RadioRig rig;
        TMainForm& form = StartInView(rig, oscilloscope);
        Feed(form, Frames(1024, 64, 192));
        const QString bars = Bars(form.Form()->LRGauge1, form.Form()->LRGauge2);
        const QImage picture = Picture(form);
        // Full swing on both channels, unlike the buffer before it, so if any part of these bytes
        // were used, the bars or the picture would differ from the saved ones.
        Feed(form, Frames(bytes, 0, 255, 0, 255));
        QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), bars);
        QCOMPARE(Picture(form), picture);
    }
}

// The flag alone redirects the levels here; the miniature window is not really opened. The main
// window's bars and picture must then stay as they were.
void TestRadiouMeter::levelsGoToTheMiniatureWindowWhileItShows()
{
    RadioRig rig;
    TMainForm& form = StartInView(rig, true);
    Feed(form, Frames(1024, 128, 128));
    const QImage picture = Picture(form);
    // A mark that no fed buffer would produce here: if the main bar were still written, it would
    // go from 5 to 128.
    form.Form()->LRGauge1->SetProgress(5);

    form.Radiou.SmallShown = true;
    Feed(form, Frames(1024, 0, 255, 96, 160));
    QCOMPARE(Bars(form.SmallForm->LRGauge1, form.SmallForm->LRGauge2), QString("128 32"));
    QCOMPARE(Picture(form), picture);
    QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), QString("5 0"));
    // Put back by hand because the flag was set by hand, so the rig is torn down with the state it
    // was started with.
    form.Radiou.SmallShown = false;
}

void TestRadiouMeter::mainBarsCatchUpWhenTheMainWindowIsBack()
{
    RadioRig rig;
    TMainForm& form = StartInView(rig, false);
    Feed(form, Frames(1024, 100, 160, 100, 160));
    QString smallBars;
    // Must be armed before the minimize command, which doesn't return until the miniature window
    // is closed. The callback runs while that window is modal, feeds it a buffer and then presses
    // its restore button, which lets the command return.
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        Feed(form, Frames(1024, 0, 255, 96, 160));
        // Only stored here and compared later: a failing QCOMPARE inside the lambda would leave
        // the lambda and not the test function.
        smallBars = Bars(small->LRGauge1, small->LRGauge2);
        small->RestoreBtnClick();
    });
    form.WMSysCommand(SC_MINIMIZE);
    // The QPointer becomes null if the timer has already deleted itself, and deleting null does
    // nothing.
    delete watch;
    QCOMPARE(smallBars, QString("128 32"));
    // No buffer came after the restore, so the main bars, at 32 32 before, must have taken over
    // the miniature window's levels on the way back.
    QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), smallBars);
}

void TestRadiouMeter::oscilloscope_data()
{
    QTest::addColumn<QByteArray>("buffer"); // empty: the idle picture
    QTest::addColumn<QImage>("picture");

    QImage black(121, 37, QImage::Format_RGB32);
    black.fill(plat::ColorToQRgb(plat::clBlack));
    // The curve's last point (x 120) is where it ends, and a line leaves its end out.
    QTest::newRow("silence: a flat line") << Frames(1024, 128, 128) << FlatLine(119);
    // The right channel swings fully and still leaves no trace, because the curve is drawn from
    // the left samples alone.
    QTest::newRow("a right channel alone: the same flat line") << Frames(1024, 128, 128, 0, 255) << FlatLine(119);
    // A constant 255 puts the whole curve outside the 37 rows. The background must still be
    // cleared, or the earlier curve would remain.
    QTest::newRow("left all 255: below the picture") << Frames(1024, 255, 255) << black;
    QTest::newRow("idle: the line across the whole width") << QByteArray() << FlatLine(120);
}

void TestRadiouMeter::oscilloscope()
{
    QFETCH(QByteArray, buffer);
    QFETCH(QImage, picture);

    RadioRig rig;
    TMainForm& form = StartInView(rig, true);
    // Draws a full-swing curve first, so each expected picture also proves that the old one was
    // erased.
    Feed(form, Frames(1024, 0, 255));
    if (buffer.isEmpty())
        form.Meter().ClearAmplitude();
    else
        Feed(form, buffer);
    QCOMPARE(Picture(form), picture);
}

void TestRadiouMeter::repaints()
{
    RadioRig rig;
    TMainForm& form = StartInView(rig, true);
    Ui::TMainForm* ui = form.Form();
    // Lets the paints of the start-up run out before the counter is installed; otherwise they
    // would be added to the first result.
    spin(50);
    PaintCounter paints{ui->ampimage, ui->LRGauge1, ui->LRGauge2};
    // Update requests are only carried out by the event loop, so the events are processed before
    // the counts are read. The order is picture, left bar, right bar.
    auto painted = [&] {
        QCoreApplication::processEvents();
        return QStringLiteral("%1 %2 %3")
            .arg(paints.counts[ui->ampimage])
            .arg(paints.counts[ui->LRGauge1])
            .arg(paints.counts[ui->LRGauge2]);
    };

    Feed(form, Frames(1024, 0, 255));
    QCOMPARE(painted(), QString("1 0 0"));
    paints.reset();
    Feed(form, Frames(1024, 100, 160));
    QCOMPARE(painted(), QString("1 0 0"));

    // Switching views repaints by itself. Those paints are processed and then wiped from the
    // counts, so that the next result belongs to the buffer alone.
    form.Meter().ChangeAmpShow(false);
    QCoreApplication::processEvents();
    paints.reset();
    // 118 and 138 are both 10 away from silence. The right channel stays at 0, so its bar has no
    // reason to repaint.
    Feed(form, Frames(1024, 118, 138)); // left 10: the bar's first segment
    QCOMPARE(painted(), QString("0 1 0"));
    paints.reset();
    // The level does change, from 10 to 12, but the number of lit segments does not, and the bar
    // must not be painted again for that.
    Feed(form, Frames(1024, 116, 140)); // left 12: the same segment
    QCOMPARE(painted(), QString("0 0 0"));
}

void TestRadiouMeter::clicksSwitchTheView_data()
{
    QTest::addColumn<bool>("oscilloscopeBefore");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at"); // in the target; null: its centre

    QTest::newRow("the picture shows the bars") << true << "ampimage" << QPoint();
    // A point where the click lands on the panel itself and not on one of the widgets lying on it.
    QTest::newRow("the panel's edge, from the picture") << true << "Panel4" << QPoint(126, 45);
    QTest::newRow("the left bar shows the picture") << false << "LRGauge1" << QPoint();
    QTest::newRow("the right bar") << false << "LRGauge2" << QPoint();
    QTest::newRow("the label L") << false << "Label5" << QPoint();
    QTest::newRow("the label R") << false << "Label4" << QPoint();
    QTest::newRow("the lamp") << false << "Light" << QPoint();
    QTest::newRow("the panel's edge, from the bars") << false << "Panel4" << QPoint(126, 45);
}

void TestRadiouMeter::clicksSwitchTheView()
{
    QFETCH(bool, oscilloscopeBefore);
    QFETCH(QString, target);
    QFETCH(QPoint, at);

    RadioRig rig;
    TMainForm& form = StartInView(rig, oscilloscopeBefore);
    Ui::TMainForm* ui = form.Form();
    QCOMPARE(ui->ampimage->isVisible(), oscilloscopeBefore);

    auto* widget = rig.control<QWidget>(qPrintable(target));
    // A null QPoint means (0, 0), which serves as the mark for "no position given"; a row could
    // therefore not ask for the top left corner.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);

    // Every row expects the opposite view, and the flag, the visible widgets and the ini file have
    // to agree on it.
    const bool oscilloscope = !oscilloscopeBefore;
    QCOMPARE(form.Radiou.AmpView, oscilloscope);
    QCOMPARE(ui->ampimage->isVisible(), oscilloscope);
    for (QWidget* bars : std::initializer_list<QWidget*>{ui->LRGauge1, ui->LRGauge2, ui->Label4, ui->Label5, ui->Light})
        QCOMPARE(bars->isVisible(), !oscilloscope);
    QCOMPARE(rig.radioIniValue("Basic", "AmpVolumeIndicator"), QString::number(int(oscilloscope)));
}

void TestRadiouMeter::optionStartsAndStopsTheCapture_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("the menu item") << "VolumeIndicator";
    QTest::newRow("the meter's button") << "AmpTude";
}

void TestRadiouMeter::optionStartsAndStopsTheCapture()
{
    QFETCH(QString, button);

    RadioRig rig;
    TMainForm& form = StartInView(rig, false);
    // Called after the start, as the new rig has taken the capture device away. Without it,
    // pressing the option would end in the failure message.
    mAlsa.useCapture();
    Ui::TMainForm* ui = form.Form();
    // Both ways of pressing must have the same effect, including the check mark of the menu item
    // when the button was used.
    auto press = [&] {
        if (button == "AmpTude")
            ui->AmpTude->click();
        else
            ui->VolumeIndicator->trigger();
    };
    QVERIFY(!form.Wave1->RecordOn());

    press();
    QVERIFY(form.Wave1->RecordOn());
    QVERIFY(ui->VolumeIndicator->isChecked());
    QCOMPARE(rig.radioIniValue("Basic", "VolumeIndicatorEnabled"), QString("1"));
    // The capture's bytes never repeat: the bars move.
    QTRY_VERIFY(ui->LRGauge1->Progress() > 0 && ui->LRGauge2->Progress() > 0);

    press();
    QVERIFY(!form.Wave1->RecordOn());
    QVERIFY(!ui->VolumeIndicator->isChecked());
    QCOMPARE(rig.radioIniValue("Basic", "VolumeIndicatorEnabled"), QString("0"));
    // The bars were moving just before, so switching off has to zero them and not merely stop the
    // updates.
    QCOMPARE(Bars(ui->LRGauge1, ui->LRGauge2), QString("0 0"));
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
}

void TestRadiouMeter::optionThatCannotStart_data()
{
    QTest::addColumn<QString>("failure"); // "player", "closed player", "wave input"
    QTest::addColumn<QString>("shown");   // before text 2

    QTest::newRow("the device test's recording fails") << "player" << "X";
    // The player of a device-test file that did not open: its own error text would read
    // as success.
    QTest::newRow("the device test's player is closed") << "closed player" << "The media player is not open.";
    QTest::newRow("the wave input is missing") << "wave input" << "";
}

void TestRadiouMeter::optionThatCannotStart()
{
    QFETCH(QString, failure);
    QFETCH(QString, shown);

    RadioRig rig;
    // The failures are set up at different moments: the blocked file before the start, the
    // recorder's failure after it, and the missing wave input simply by never calling
    // useCapture().
    rig.adapter(2);
    if (failure == "closed player") // a folder in its place: the file cannot be made
        QVERIFY(QDir().mkpath(rig.box.driveC() + "/temp.~av"));
    TMainForm& form = rig.start();
    if (failure == "player")
        rig.waveBackend(2).recordFailure = "X";
    if (failure != "wave input")
        mAlsa.useCapture();
    // Drops what the start itself showed, so the count below covers this one press.
    rig.messages.shown.clear();

    form.Form()->VolumeIndicator->trigger();
    QCOMPARE(rig.messages.shown.size(), 1);
    // The cause comes first and text 2 follows directly. With the wave input missing there is no
    // cause, and text 2 stands alone.
    QCOMPARE(rig.messages.shown.front().text, shown + LoadStr(2));
    QCOMPARE(rig.messages.shown.front().type, plat::TMsgDlgType::mtInformation);
    // A failed start must be undone completely: capture, check mark, flag and ini value all say
    // off, so the next start doesn't try again by itself.
    QVERIFY(!form.Wave1->RecordOn());
    QVERIFY(!form.Form()->VolumeIndicator->isChecked());
    QVERIFY(!form.Radiou.VolumeIndicatorEnabledFlag);
    QCOMPARE(rig.radioIniValue("Basic", "VolumeIndicatorEnabled"), QString("0"));
}

void TestRadiouMeter::recordingStopsTheMeterAndItsEndRestartsIt_data()
{
    QTest::addColumn<bool>("optionOnAtStart"); // or switched on during the recording
    QTest::newRow("the meter ran before the recording") << true;
    QTest::newRow("the option switched on during the recording") << false;
}

void TestRadiouMeter::recordingStopsTheMeterAndItsEndRestartsIt()
{
    QFETCH(bool, optionOnAtStart);

    RadioRig rig;
    rig.adapter(2);
    // The bar view is chosen because the test reads the bars to tell whether sound arrives, and
    // the oscilloscope view would leave them unmoved.
    rig.writeRadioIni(QStringLiteral("[Basic]\nVolumeIndicatorEnabled=%1\nAmpVolumeIndicator=0\n")
                          .arg(int(optionOnAtStart)));
    mAlsa.useCapture();
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();
    const std::initializer_list<TLRGauge*> bars{ui->LRGauge1, ui->LRGauge2, form.SmallForm->LRGauge1,
                                                form.SmallForm->LRGauge2};
    // With the option on in the ini file, the start alone brings the capture up; no click is
    // needed.
    QCOMPARE(form.Wave1->RecordOn(), optionOnAtStart);
    if (optionOnAtStart)
        QTRY_VERIFY(ui->LRGauge1->Progress() > 0);

    recordertest::press(form, btRecord);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    QVERIFY(!form.Wave1->RecordOn());
    if (!optionOnAtStart) {
        // Only the option is set: a device test now would show this failure.
        rig.waveBackend(2).recordFailure = "X";
        ui->VolumeIndicator->trigger();
        QCOMPARE(rig.radioIniValue("Basic", "VolumeIndicatorEnabled"), QString("1"));
        QVERIFY(!form.Wave1->RecordOn());
        // Taken back before the recording ends, so that the restart below can't be disturbed by
        // it.
        rig.waveBackend(2).recordFailure.clear();
    }
    // Gives a late capture buffer time to arrive. The bars of both windows must still be at zero
    // after it.
    spin(50);
    for (TLRGauge* bar : bars)
        QCOMPARE(bar->Progress(), int16_t(0));

    recordertest::press(form, btStop);
    QTRY_COMPARE(form.Radiou.MediaState, uint8_t(btStop));
    // The meter comes back on its own in both rows, whether it ran before the recording or the
    // option was merely noted during it.
    QVERIFY(form.Wave1->RecordOn());
    QVERIFY(ui->VolumeIndicator->isChecked());
    QTRY_VERIFY(ui->LRGauge1->Progress() > 0);
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
}

void TestRadiouMeter::switchingOff_data()
{
    QTest::addColumn<bool>("firstShowing");
    QTest::newRow("after the first showing") << false;
    // A start with "/u" shows the miniature window's bars from the start.
    QTest::newRow("during the first showing") << true;
}

void TestRadiouMeter::switchingOff()
{
    QFETCH(bool, firstShowing);

    RadioRig rig;
    TMainForm& form = StartInView(rig, true);
    Feed(form, Frames(1024, 0, 255));
    // Set directly, since in the oscilloscope view the fed buffer doesn't move the bars. From 50,
    // a reset to 0 can be seen in all four.
    for (TLRGauge* bar : {form.Form()->LRGauge1, form.Form()->LRGauge2, form.SmallForm->LRGauge1,
                          form.SmallForm->LRGauge2})
        bar->SetProgress(50);
    form.Radiou.FirstMainShow = firstShowing;

    // The capture is already off. Switching off must nevertheless report success and clear bars
    // and picture.
    QVERIFY(!form.Wave1->RecordOn());
    QVERIFY(form.Meter().Turn_Volume_Indicator(false));
    QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), QString("0 0"));
    QCOMPARE(Bars(form.SmallForm->LRGauge1, form.SmallForm->LRGauge2), QString("0 0"));
    // The oscilloscope goes still with the bars rather than keep a live-looking curve.
    QCOMPARE(Picture(form), FlatLine(120));
    form.Radiou.FirstMainShow = false;
}

void TestRadiouMeter::powerOffStillsThePictures()
{
    RadioRig rig;
    TMainForm& form = StartInView(rig, true);
    Feed(form, Frames(1024, 0, 255));
    for (TLRGauge* bar : {form.Form()->LRGauge1, form.Form()->LRGauge2, form.SmallForm->LRGauge1,
                          form.SmallForm->LRGauge2})
        bar->SetProgress(50);

    // The window's own handler is called with its button as the sender, as a click would do. Bars
    // of both windows and the picture must end up as they do when the meter is switched off.
    form.PowerOffButtonClick(form.Form()->PowerOffButton);
    QVERIFY(!form.VarnelRadio->Power());
    QCOMPARE(Bars(form.Form()->LRGauge1, form.Form()->LRGauge2), QString("0 0"));
    QCOMPARE(Bars(form.SmallForm->LRGauge1, form.SmallForm->LRGauge2), QString("0 0"));
    QCOMPARE(Picture(form), FlatLine(120));
}

void TestRadiouMeter::noticeAtTheFirstShowing_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("captureWorks");
    QTest::addColumn<bool>("shown");

    QTest::newRow("wanted, and the meter runs") << "ShowLEDWarning=1\nVolumeIndicatorEnabled=1\n" << "" << true
                                                << true;
    QTest::newRow("not wanted") << "ShowLEDWarning=0\nVolumeIndicatorEnabled=1\n" << "" << true << false;
    QTest::newRow("no key: not wanted") << "VolumeIndicatorEnabled=1\n" << "" << true << false;
    QTest::newRow("the meter is off") << "ShowLEDWarning=1\nVolumeIndicatorEnabled=0\n" << "" << true << false;
    // The option is on in the ini file, but the capture has no device. What counts for the notice
    // is a running meter, not the saved wish.
    QTest::newRow("the meter could not start") << "ShowLEDWarning=1\nVolumeIndicatorEnabled=1\n" << "" << false
                                               << false;
    QTest::newRow("started with /u") << "ShowLEDWarning=1\nVolumeIndicatorEnabled=1\n" << "/u" << true << false;
}

void TestRadiouMeter::noticeAtTheFirstShowing()
{
    QFETCH(QString, ini);
    QFETCH(QString, parameter);
    QFETCH(bool, captureWorks);
    QFETCH(bool, shown);

    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni("[Basic]\n" + ini);
    if (captureWorks)
        mAlsa.useCapture();
    // Needed for the "/u" row, which starts in the modal miniature window: its restore button lets
    // start() return. In the other rows no such window appears and the timer is simply deleted.
    QPointer<QTimer> watch = whenModal<TSmallForm>([](TSmallForm* small) { small->RestoreBtnClick(); });
    rig.start(parameter.isEmpty() ? QStringList() : QStringList{parameter});
    delete watch;

    // The notice window exists in every row; whether it was wanted shows in its visibility alone.
    QVERIFY(LEDMsgForm);
    QCOMPARE(LEDMsgForm->isVisible(), shown);
    if (shown) {
        QVERIFY(LEDMsgForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!LEDMsgForm->isModal());
        QCOMPARE(LEDMsgForm->windowTitle(), QString("Volume Indicator LED Message"));
    }
}

void TestRadiouMeter::noticeNeverAgain_data()
{
    QTest::addColumn<bool>("neverShow");
    QTest::addColumn<bool>("byOk"); // or the system menu's close
    QTest::addColumn<QString>("saved");

    QTest::newRow("OK with never again ticked") << true << true << "0";
    QTest::newRow("OK alone") << false << true << "1";
    // The tick takes effect through OK only. Closing the window another way leaves the saved value
    // at 1.
    QTest::newRow("closed by the system menu, never again ticked") << true << false << "1";
}

void TestRadiouMeter::noticeNeverAgain()
{
    QFETCH(bool, neverShow);
    QFETCH(bool, byOk);
    QFETCH(QString, saved);

    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni("[Basic]\nShowLEDWarning=1\nVolumeIndicatorEnabled=1\n");
    mAlsa.useCapture();
    rig.start();
    QVERIFY(LEDMsgForm->isVisible());

    LEDMsgForm->findChild<QCheckBox*>("NeverShow")->setChecked(neverShow);
    if (byOk)
        LEDMsgForm->findChild<QPushButton*>("BitBtn1")->click();
    else
        LEDMsgForm->close();
    QVERIFY(!LEDMsgForm->isVisible());
    QCOMPARE(rig.radioIniValue("Basic", "ShowLEDWarning"), saved);
    QCOMPARE(rig.form().Radiou.ShowLEDWarningFlag, int16_t(1)); // the next start reads it
}

void TestRadiouMeter::realSoundThroughThePrivateServer()
{
    RadioRig rig;
    // After the rig, which points the wave input at no device.
    if (!mAlsa.usePulse())
        QSKIP("no private PulseAudio server (TUNORA_TEST_PULSE_SERVER is set by scripts/test)");
    // The ini file and the real sound are set up before the start, because the option in the ini
    // file opens the capture during it.
    rig.adapter(2);
    rig.useRealSound();
    rig.writeRadioIni("[Basic]\nVolumeIndicatorEnabled=1\nAmpVolumeIndicator=0\n");
    // A loud square wave into the null sink, whose monitor the capture records.
    QProcess tone;
    tone.start("pacat", {"--playback", "--device=tunora_null", "--format=u8", "--channels=2", "--rate=11025",
                         "--raw"});
    QVERIFY(tone.waitForStarted());
    // One second of sound: 11025 frames of 2 bytes are 22050 bytes. The samples lie 96 to either
    // side of silence, far enough for both bars to show it.
    const QByteArray second = Frames(22050, 32, 224, 32, 224);
    // Five seconds are queued, so the tone outlasts the start of the window and the one second
    // allowed for the bars to move.
    for (int i = 0; i < 5; ++i)
        tone.write(second);
    TMainForm& form = rig.start();

    QVERIFY2(form.Wave1->RecordOn(), qPrintable(rig.messagesBesidesTheLogo().join(u'/')));
    QTRY_VERIFY_WITH_TIMEOUT(form.Form()->LRGauge1->Progress() > 0 && form.Form()->LRGauge2->Progress() > 0, 1000);
    // pacat's input is still open, so it would go on waiting for data. It is ended and waited for
    // before the QProcess goes out of scope.
    tone.kill();
    tone.waitForFinished();
}

// Creates the application object first and the test object, with its ALSA settings, after it, then
// runs the private slots in their declared order.
QTEST_MAIN(TestRadiouMeter)
#include "tst_radiou_meter.moc"

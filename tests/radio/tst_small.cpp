// The miniature window as the main window's minimise shows it: where it stands, where a
// press goes, its menu, its frequency colours and its buttons, on the offscreen screen
// against the adapter simulator.
#include "recordertest.h"

#include "alsatestconfig.h"

#include "art/pictures.h"
#include "controls/animate.h"
#include "controls/lrgauge.h"
#include "platform/core/timer.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/hintwindow.h"
#include "radio/small.h"
#include "ui_radiou.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <map>

using namespace radio;

namespace {

// A point of the client area in the window's coordinates, which count the border.
QPoint client(int x, int y)
{
    // The border is one pixel wide, so client point (138, 3) is window point (139, 4).
    return QPoint(x + 1, y + 1);
}

// Shows the miniature window as a minimise does and runs act in it; a showing that act
// leaves open is ended with Restore. Returns when the main window is back.
void inMiniature(RadioRig& rig, const std::function<void(TSmallForm*)>& act)
{
    // Set before the minimise, which may not return until the miniature window has ended its
    // showing.
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        act(small);
        if (small->isVisible())
            small->RestoreBtnClick();
    });
    // Sends the command that the title bar's minimise sends, so the test takes the main window's
    // own path to the miniature window.
    rig.form().WMSysCommand(SC_MINIMIZE);
    delete watch;
}

// Presses at a point of the window, moves the pointer by, and lets go where the pointer
// then is; through the window, so that the press goes to whatever control lies there.
void drag(TSmallForm* small, const QPoint& from, const QPoint& by)
{
    // Events sent to the window handle are passed on by Qt to the control under the point. Sent to
    // a widget, they would skip the hit test that these tests are about.
    QWindow* window = small->windowHandle();
    // Noted in screen coordinates before the press, because the window may follow the pointer. If
    // it moves by the full distance, the release maps back to the starting point; if it stays, the
    // release lands at from plus by.
    const QPoint pointer = window->mapToGlobal(from + by);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + by);
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(pointer));
}

// The colour of a label's text is the WindowText role of its palette.
QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// What a window shows of the receiver: the frequency, the stereo text in its colour, and
// the lamp's frame and blinking.
QString receiverShown(const QString& frequency, const QLabel* stereo, const TAnimated* lamp)
{
    // Everything goes into one string, so that a single comparison covers it all and a failure
    // prints both sides in full. The frequency is trimmed so that padding in either window does
    // not count.
    return QStringLiteral("%1 | %2 %3 | lamp %4%5")
        .arg(frequency.trimmed(), stereo->text(), textColor(stereo).name())
        .arg(lamp->Frame())
        .arg(lamp->Play() ? QStringLiteral(" blinking") : QString());
}

// Reads the flag from the native window, not from the menu's tick. The handle exists only once the
// window has been created, so call this while it is shown.
bool staysOnTop(const TSmallForm* small)
{
    return small->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

// Most tests pass a lambda to inMiniature(), gather what they see into locals and compare after it
// has returned: a failed check inside the lambda would leave only the lambda, not the test. Each
// test has its own RadioRig, so positions and options start afresh.
class TestSmall : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void pressGoesByTheHitTest_data();
    void pressGoesByTheHitTest();
    void doubleClickOnTheBodyRecordsThePosition();
    void closeWhileShownEndsTheProgramWhereItStands();
    void stayOnTopToggles();
    void frequencyColourCycle();
    void showsWhatTheMainWindowShows_data();
    void showsWhatTheMainWindowShows();
    void powerButtonSwitches();
    void powerButtonDuringARecording();
    void logo_data();
    void logo();
    void buttonHintIsABalloon();
    void meterButtonSwitchesTheMeter_data();
    void meterButtonSwitchesTheMeter();
    void minimiseDuringAScanWaitsForItsEnd();

private:
    AlsaTestConfig mAlsa; // before any ALSA call of the process
};

// The positions are computed from the screen's real size, with the window taken as 152 wide and 37
// high.
void TestSmall::placement_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("onTop");
    // The screen the window is clamped to, whatever size the offscreen one has.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const int w = screen.width();
    const int h = screen.height();
    // The null string makes the test write no radio.ini at all.
    QTest::newRow("missing keys: top left, not on top") << QString() << QPoint(0, 0) << false;
    // With X at w - 152 the right edge just meets the screen's edge, which still counts as inside.
    QTest::newRow("flush right stays") << QString("X=%1\nY=10\nTopMost=1\n").arg(w - 152) << QPoint(w - 152, 10)
                                       << true;
    // One pixel too far does not clamp to the edge but goes to w - 207, which is 55 left of the
    // flush position. On a screen 800 wide, 648 stays and 649 becomes 593.
    QTest::newRow("one more goes 55 further left") << QString("X=%1\nY=10\n").arg(w - 151) << QPoint(w - 207, 10)
                                                   << false;
    QTest::newRow("left of the screen") << QString("X=-1\nY=10\n") << QPoint(0, 10) << false;
    QTest::newRow("flush bottom stays") << QString("X=5\nY=%1\n").arg(h - 37) << QPoint(5, h - 37) << false;
    // The vertical rule differs from the horizontal one: a window one pixel too low goes to the
    // top, not up to the bottom edge.
    QTest::newRow("one more goes to the top") << QString("X=5\nY=%1\n").arg(h - 36) << QPoint(5, 0) << false;
    QTest::newRow("above the screen") << QString("X=5\nY=-3\n") << QPoint(5, 0) << false;
    // X is held in 16 signed bits: 40000 - 65536 = -25536, which is left of the screen and becomes
    // 0. The row also shows that a TopMost of 7 counts as on.
    QTest::newRow("40000 is -25536") << QString("X=40000\nY=10\nTopMost=7\n") << QPoint(0, 10) << true;
}

void TestSmall::placement()
{
    QFETCH(QString, keys);
    QFETCH(QPoint, expected);
    QFETCH(bool, onTop);
    RadioRig rig;
    rig.adapter(2);
    // Tests for null, not for empty, to tell the row without a file from one with keys.
    if (!keys.isNull())
        rig.writeRadioIni(QStringLiteral("[SmallForm]\n") + keys);
    rig.start();
    QRect geometry;
    // Both start as the opposite of what is expected, so the test fails if the miniature window
    // never came up to set them.
    bool shownOnTop = !onTop;
    bool menuChecked = !onTop;
    inMiniature(rig, [&](TSmallForm* small) {
        geometry = small->geometry();
        shownOnTop = staysOnTop(small);
        menuChecked = small->StayOnTop1->isChecked();
    });
    QCOMPARE(geometry, QRect(expected, QSize(152, 37)));
    QCOMPARE(shownOnTop, onTop);
    QCOMPARE(menuChecked, onTop);
    // The fields hold the corrected position, not the one read from the file.
    QCOMPARE(QPoint(rig.form().SmallForm->SmallX, rig.form().SmallForm->SmallY), expected);
}

// A press has three outcomes: it restores, it moves the window, or, with both columns false, it
// does nothing.
void TestSmall::pressGoesByTheHitTest_data()
{
    QTest::addColumn<QPoint>("at"); // client coordinates
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("restores");
    // This row and the next are opposite corners of the Restore button, which takes in client
    // points 138 to 147 across and 3 to 12 down.
    QTest::newRow("Restore's top left") << QPoint(138, 3) << false << true;
    QTest::newRow("Restore's bottom right") << QPoint(147, 12) << false << true;
    // One pixel left of Restore belongs to no button and does not move the window either; the same
    // holds one pixel above it. One pixel to its right, at 148, already drags.
    QTest::newRow("column left of the buttons") << QPoint(137, 5) << false << false;
    QTest::newRow("row above the buttons") << QPoint(140, 2) << false << false;
    QTest::newRow("right of the buttons") << QPoint(148, 5) << true << false;
    QTest::newRow("below the lowest button") << QPoint(140, 33) << true << false;
    QTest::newRow("the logo") << QPoint(20, 25) << true << false;
    QTest::newRow("the level bars") << QPoint(100, 18) << true << false;
}

void TestSmall::pressGoesByTheHitTest()
{
    QFETCH(QPoint, at);
    QFETCH(bool, moves);
    QFETCH(bool, restores);
    RadioRig rig;
    rig.adapter(2);
    // Far enough from the edges that neither the placement rule nor the drag of 20 by 10 is
    // affected by the screen.
    rig.writeRadioIni(QStringLiteral("[SmallForm]\nX=200\nY=100\n"));
    rig.start();
    QPoint moved;
    bool restored = false;
    inMiniature(rig, [&](TSmallForm* small) {
        // The drag and the click below need the window still open, so they also prove that Escape
        // did not close it.
        QTest::keyClick(small, Qt::Key_Escape); // ends nothing
        // A press on Restore that is let go 20 right and 10 down ends outside the button, so it
        // does not count as a click and the window is still there for the next step.
        drag(small, client(at.x(), at.y()), QPoint(20, 10));
        moved = small->pos() - QPoint(200, 100);
        // The point is in window coordinates, so it meets the same spot even after the drag has
        // moved the window.
        QTest::mouseClick(small->windowHandle(), Qt::LeftButton, {}, client(at.x(), at.y()));
        restored = !small->isVisible();
    });
    QCOMPARE(moved, moves ? QPoint(20, 10) : QPoint(0, 0));
    QCOMPARE(restored, restores);
}

void TestSmall::doubleClickOnTheBodyRecordsThePosition()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[SmallForm]\nX=100\nY=50\n"));
    rig.start();
    bool ended = false;
    inMiniature(rig, [&](TSmallForm* small) {
        // Dragged partly off the left edge, then back to the main window.
        drag(small, client(60, 20), QPoint(-130, 0));
        // Ends the showing as Restore does, so inMiniature() finds the window hidden and does not
        // press Restore again.
        QTest::mouseDClick(small->windowHandle(), Qt::LeftButton, {}, client(60, 20));
        ended = !small->isVisible();
    });
    QVERIFY(ended);
    // The drag took X from 100 to 100 - 130 = -30. It is recorded as it stands; the correction to
    // the screen comes only at the next showing.
    QCOMPARE(QPoint(rig.form().SmallForm->SmallX, rig.form().SmallForm->SmallY), QPoint(-30, 50));
    QVERIFY(rig.form().isVisible());

    // It comes back at the edge, and the close writes where it stood.
    QPoint reopened;
    inMiniature(rig, [&](TSmallForm* small) { reopened = small->pos(); });
    QCOMPARE(reopened, QPoint(0, 50));
    QVERIFY(rig.close());
    // The second showing moved the window from -30 to 0, and the close writes that later position.
    QCOMPARE(rig.radioIniValue("SmallForm", "X"), QStringLiteral("0"));
    QCOMPARE(rig.radioIniValue("SmallForm", "Y"), QStringLiteral("50"));
}

void TestSmall::closeWhileShownEndsTheProgramWhereItStands()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[SmallForm]\nX=100\nY=50\n"));
    rig.start();
    bool closed = false;
    bool endedItsShowing = false;
    inMiniature(rig, [&](TSmallForm* small) {
        // Moves the window from (100, 50) to (140, 80), so the values written can be told from
        // those the file started with.
        drag(small, client(60, 20), QPoint(40, 30));
        // As a shutdown closes it, with the strip standing in.
        closed = rig.close();
        // Looked at inside the showing: once the lambda returns, inMiniature() would restore a
        // window still open and hide the difference.
        endedItsShowing = !small->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(endedItsShowing);
    QCOMPARE(rig.radioIniValue("SmallForm", "X"), QStringLiteral("140"));
    QCOMPARE(rig.radioIniValue("SmallForm", "Y"), QStringLiteral("80"));
    // The closed window does not come back, and a later close (the end of the loop
    // closes every window) is not refused.
    QVERIFY(!rig.form().isVisible());
    // Closing twice must succeed both times, the second with the window already gone.
    QVERIFY(rig.close());
}

void TestSmall::stayOnTopToggles()
{
    RadioRig rig;
    rig.adapter(2);
    rig.start();
    // Three states are gathered: as opened, after the first trigger and after the second. With no
    // radio.ini the window opens not on top.
    QList<bool> flags;
    QList<int16_t> topMost;
    bool menuOpened = false;
    bool stillModal = false;
    inMiniature(rig, [&](TSmallForm* small) {
        flags.append(staysOnTop(small));
        QTest::mouseClick(small->windowHandle(), Qt::RightButton, {}, client(100, 20));
        // The menu has to hold the one entry and nothing else.
        menuOpened = small->PopupMenu1->isVisible() && small->PopupMenu1->actions() == QList{small->StayOnTop1};
        // The popup is closed before the entry is triggered from code, so that it is not in the
        // way of the modal check below.
        small->PopupMenu1->hide();
        for (int i = 0; i < 2; ++i) {
            small->StayOnTop1->trigger();
            flags.append(staysOnTop(small));
            topMost.append(small->TopMostFlag);
        }
        // Qt hides a widget when its window flags are set anew, so a toggle could end the showing.
        // The window must still be visible and still be the active modal one.
        stillModal = QApplication::activeModalWidget() == small && small->isVisible();
    });
    QVERIFY(menuOpened);
    QCOMPARE(rig.form().SmallForm->StayOnTop1->text(), QStringLiteral("Stay On Top"));
    QCOMPARE(flags, QList<bool>({false, true, false}));
    QCOMPARE(topMost, QList<int16_t>({1, 0}));
    QVERIFY(stillModal);
}

// The colours run purple, red, blue, black and round again, one step every five seconds of the
// virtual clock. The blue seen before the first step is the starting colour, not a step of the
// cycle.
void TestSmall::frequencyColourCycle()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    QLabel* freq = form.SmallForm->FreqLED;
    // Started by hand so that it runs on the virtual clock that step() advances.
    form.SmallForm->Timer1->Start();
    auto step = [&] {
        rig.clock.Advance(5000);
        return textColor(freq);
    };
    QCOMPARE(textColor(freq), QColor(Qt::blue));
    // While hidden too.
    QVERIFY(!form.SmallForm->isVisible());
    QCOMPARE(step(), QColor(0x80, 0x00, 0x80));
    QCOMPARE(step(), QColor(Qt::red));
    QCOMPARE(step(), QColor(Qt::blue));
    QCOMPARE(step(), QColor(Qt::black));
    QCOMPARE(step(), QColor(0x80, 0x00, 0x80));
    QCOMPARE(step(), QColor(Qt::red));

    form.PowerOffButtonClick(&form);
    // With the receiver off each tick paints grey and leaves the cycle where it was, so two ticks
    // lose no colour.
    QCOMPARE(step(), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(step(), QColor(0xC0, 0xC0, 0xC0));
    // Back on, the cycle goes on after red.
    form.PowerOnButtonClick(&form);
    // Switching on paints blue at once, without a tick. The next tick gives the blue that follows
    // red in the cycle, so blue is seen twice before black.
    QCOMPARE(textColor(freq), QColor(Qt::blue));
    QCOMPARE(step(), QColor(Qt::blue));
    QCOMPARE(step(), QColor(Qt::black));
}

// The steps are names that the test looks up in its table of actions; a new row can use only the
// names listed there.
void TestSmall::showsWhatTheMainWindowShows_data()
{
    // Each row's steps run while the miniature window is hidden, one after the other.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("started") << QStringList();
    QTest::newRow("stepped up") << QStringList{"step"};
    QTest::newRow("a stereo station at the clock's tick") << QStringList{"stereo", "tick"};
    QTest::newRow("the station goes mono") << QStringList{"stereo", "tick", "mono", "tick"};
    QTest::newRow("switched off") << QStringList{"stereo", "tick", "off"};
    QTest::newRow("switched off and on") << QStringList{"off", "on", "tick"};
    QTest::newRow("recording") << QStringList{"record"};
    QTest::newRow("recording stopped") << QStringList{"record", "stop"};
}

void TestSmall::showsWhatTheMainWindowShows()
{
    QFETCH(QStringList, steps);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    // The second value says whether the station is stereo; it begins as mono, so the stereo rows
    // have a change to show.
    com2.model().setDefaultStation({true, false});
    TMainForm& form = rig.start();
    // The clock's timer runs on the virtual clock from here.
    form.SysTimer->Start();
    // The actions hold references to the rig, the form and the simulator, all of which outlive the
    // table. A tick is one second of the virtual clock.
    const std::map<QString, std::function<void()>> act{
        {"step", [&] { form.ForStep(); }},
        {"stereo", [&] { com2.model().setDefaultStation({true, true}); }},
        {"mono", [&] { com2.model().setDefaultStation({true, false}); }},
        {"tick", [&] { rig.clock.Advance(1000); }},
        {"off", [&] { form.PowerOffButtonClick(&form); }},
        {"on", [&] { form.PowerOnButtonClick(&form); }},
        {"record", [&] { recordertest::press(form, btRecord); }},
        {"stop", [&] { recordertest::press(form, btStop); }},
    };
    // at() throws on a name missing from the table, so a misspelt step fails the row instead of
    // being passed over.
    for (const QString& step : steps)
        act.at(step)();
    // Tried again until both sides agree or the time runs out, since the windows may be brought up
    // to date from the event loop. Both sides are read afresh at each try.
    QTRY_COMPARE(receiverShown(form.SmallForm->FreqLED->text(), form.SmallForm->StereoLabel, form.SmallForm->Light),
                 receiverShown(form.Form()->FreqLED->Caption(), form.Form()->StereoLabel, form.Form()->Light));
    // Two blank displays would also be equal, so the main window's frequency must hold something.
    QVERIFY(!form.Form()->FreqLED->Caption().trimmed().isEmpty());
}

void TestSmall::powerButtonSwitches()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    rig.start();
    QByteArray sent;
    QString stereoText;
    QList<int16_t> lamp; // after each click
    inMiniature(rig, [&](TSmallForm* small) {
        // Marks the end of what the start sent, so that only the bytes caused by the two clicks
        // are compared.
        const int from = com2.received().size();
        QTest::mouseClick(small->PowerBtn, Qt::LeftButton);
        stereoText = small->StereoLabel->text();
        lamp.append(small->Light->Frame());
        QTest::mouseClick(small->PowerBtn, Qt::LeftButton);
        lamp.append(small->Light->Frame());
        sent = com2.received().mid(from);
    });
    // The first click sends only the power-off; the second sends the power-on and then tunes again
    // to channel 300, the Init value from the file.
    QCOMPARE(sent, PowerOffBytes() + PowerOnBytes() + TuneBytes(300));
    QCOMPARE(stereoText, QStringLiteral("Power Off"));
    // The lamp goes to frame 0 when off and back to frame 1 when on.
    QCOMPARE(lamp, QList<int16_t>({0, 1}));
    QVERIFY(rig.form().Radiou.RadioOn);
}

void TestSmall::powerButtonDuringARecording()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    TMainForm& form = rig.start();
    recordertest::press(form, btRecord);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    // Half a second on the virtual clock, which is the length of 500 expected of the recording
    // below.
    rig.clock.Advance(500);
    bool recordingEndedFirst = false;
    // Called as the simulator gets each command, which makes the order visible: when the power-off
    // arrives, the recording must already have stopped, both in the program's state and in the
    // wave device.
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (exchange.command == AdapterModel::Command::PowerOff)
            recordingEndedFirst = form.Radiou.MediaState == btStop && !rig.waveBackend(1).isRecording();
    };
    const int from = com2.received().size();
    inMiniature(rig, [&](TSmallForm* small) { QTest::mouseClick(small->PowerBtn, Qt::LeftButton); });
    // Just the power-off, with no power-on or tuning after it: ending a recording in this way must
    // not switch the receiver on again.
    QCOMPARE(com2.received().mid(from), PowerOffBytes());
    QVERIFY(recordingEndedFirst);
    QCOMPARE(recordertest::player(rig)->Length(), 500);
    // The end of the recording brought nothing back on.
    rig.clock.Advance(2000);
    QVERIFY(!form.VarnelRadio->Power());
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(form.Form()->PowerOnButton->isEnabled());
}

void TestSmall::logo_data()
{
    QTest::addColumn<bool>("resource");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QSize>("picture");
    // Each source has its own picture size, so the size alone tells which one was used. With both
    // present the program's own wins.
    QTest::newRow("the program's own") << true << true << QSize(66, 16);
    QTest::newRow("the [Basic] Logo file without it") << false << true << QSize(124, 29);
    QTest::newRow("neither: the yellow stays") << false << false << QSize();
}

void TestSmall::logo()
{
    QFETCH(bool, resource);
    QFETCH(bool, file);
    QFETCH(QSize, picture);
    RadioRig rig;
    rig.adapter(2);
    // An empty bitmap registered under the same name stands for a program without its own logo.
    if (!resource)
        plat::RegisterBitmap(QStringLiteral("sLogo"), [] { return plat::Bitmap(); });
    if (file) {
        QImage logo(124, 29, QImage::Format_RGB32);
        logo.fill(Qt::green);
        QVERIFY(logo.save(rig.box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
        rig.writeRadioIni(QStringLiteral("[Basic]\nLogo=c:\\logo.bmp\n"));
    }
    TMainForm& form = rig.start();
    // The registration holds beyond this row, so the real pictures are put back here. It comes
    // before the comparisons because a failed one leaves the function at once.
    art::RegisterPictures();
    QLabel* logo = form.SmallForm->SmallLogo;
    // The label keeps its size whatever the picture measures, even for one of 124 by 29.
    QCOMPARE(logo->size(), QSize(62, 16));
    // The row without a picture gives an invalid QSize of -1 by -1, while a null pixmap reports 0
    // by 0, hence the conversion.
    QCOMPARE(logo->pixmap().size(), picture.isValid() ? picture : QSize(0, 0));
    // Only the main window tells of a missing logo file.
    QCOMPARE(rig.messages.shown.size(), file ? 0 : 1);
}

void TestSmall::buttonHintIsABalloon()
{
    RadioRig rig;
    rig.adapter(2);
    rig.start();
    QString caption;
    inMiniature(rig, [&](TSmallForm* small) {
        // The window must be on the screen before the pointer is placed on it. If this fails, only
        // the lambda is left; the caption stays empty and the comparison below fails the test.
        QVERIFY(QTest::qWaitForWindowExposed(small));
        QCursor::setPos(small->PowerBtn->mapToGlobal(QPoint(5, 5)));
        // Lets the pointer's move reach the button before the virtual clock is advanced; the
        // hint's delay has to begin first.
        QCoreApplication::processEvents();
        rig.clock.Advance(600);
        if (plat::HintWindow() && plat::HintWindow()->isVisible())
            caption = plat::HintWindow()->Caption();
    });
    QCOMPARE(caption, QStringLiteral("Power ON/OFF"));
    // The class name tells the balloon from a plain hint window.
    QCOMPARE(plat::HintWindow()->metaObject()->className(), "TNewHint");
}

void TestSmall::meterButtonSwitchesTheMeter_data()
{
    QTest::addColumn<QString>("parameter"); // empty: shown by a minimise
    QTest::newRow("minimised") << QString();
    QTest::newRow("started with /u") << "/u";
}

void TestSmall::meterButtonSwitchesTheMeter()
{
    QFETCH(QString, parameter);
    RadioRig rig;
    rig.adapter(2);
    // Set before the start on both paths, so that the meter has a sound source to record from.
    mAlsa.useCapture();
    QList<bool> capturing;
    bool barsMoved = false;
    QString optionWhileOn;
    QString barsAfterOff;
    // One set of actions serves both ways of opening the miniature window, so both are held to the
    // same results.
    const auto act = [&](TSmallForm* small) {
        QTest::mouseClick(small->AmpTudeBtn, Qt::LeftButton);
        capturing.append(rig.form().Wave1->RecordOn());
        // Read while the window is still up: the click itself has to write the option, not the
        // later close.
        optionWhileOn = rig.radioIniValue("Basic", "VolumeIndicatorEnabled");
        // While the miniature window stands in, the levels go to its bars.
        barsMoved = spinUntil([&] { return small->LRGauge1->Progress() > 0 && small->LRGauge2->Progress() > 0; });
        // The second click stops the capture, and the bars must drop to 0 at once instead of
        // holding the last level.
        QTest::mouseClick(small->AmpTudeBtn, Qt::LeftButton);
        capturing.append(rig.form().Wave1->RecordOn());
        barsAfterOff = QStringLiteral("%1 %2").arg(small->LRGauge1->Progress()).arg(small->LRGauge2->Progress());
    };
    if (parameter.isEmpty()) {
        rig.start();
        inMiniature(rig, act);
    } else {
        // Started with /u, the miniature window comes up inside start() itself, so the watch has
        // to be set before that call, and Restore is what lets the start return.
        QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
            act(small);
            small->RestoreBtnClick();
        });
        rig.start({parameter});
        delete watch;
    }
    TMainForm& form = rig.form();
    QCOMPARE(capturing, QList<bool>({true, false}));
    QCOMPARE(optionWhileOn, QStringLiteral("1"));
    QVERIFY(barsMoved);
    QCOMPARE(barsAfterOff, QStringLiteral("0 0"));
    // The main window's own box has to follow the button on the miniature window.
    QVERIFY(!form.Form()->VolumeIndicator->isChecked());
    QCOMPARE(rig.radioIniValue("Basic", "VolumeIndicatorEnabled"), QStringLiteral("0"));
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
}

void TestSmall::minimiseDuringAScanWaitsForItsEnd()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();
    // These begin with the values that fail the test, so a miniature window that never opened
    // cannot pass.
    bool scanRunning = true;
    bool lineMuted = true;
    bool offByItsButton = false;
    bool onByItsButton = false;
    // Does not use inMiniature(), because here the minimise comes from a timer in the middle of
    // the scan and its showing begins only after the scan has ended.
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        scanRunning = form.Radiou.BusyState != Busy::Idle;
        lineMuted = form.RadioOutVolumeMixer->GetMute();
        QTest::mouseClick(small->PowerBtn, Qt::LeftButton);
        // Checks the program's flag and the receiver's own state, to show that the buttons work
        // once the scan is over.
        offByItsButton = !form.Radiou.RadioOn && !form.VarnelRadio->Power();
        QTest::mouseClick(small->PowerBtn, Qt::LeftButton);
        onByItsButton = form.Radiou.RadioOn && form.VarnelRadio->Lock() != NONE;
        small->RestoreBtnClick();
    });
    // No station anywhere: the scan runs until the minimise stops it.
    rig.clock.After(500, [&] { form.WMSysCommand(SC_MINIMIZE); });

    // The click runs the scan and comes back when it has stopped, so the channel can be read
    // straight after.
    QTest::mouseClick(ui->ForwardScanButton, Qt::LeftButton);
    const int16_t reached = form.VarnelRadio->Channel();
    // The scan began at 300, the Init value, so a higher channel proves that it was under way when
    // the minimise came.
    QVERIFY(reached > 300);
    // The watch goes null once its lambda has run, so this waits for the miniature window to have
    // opened and been restored.
    QVERIFY(spinUntil([&] { return watch.isNull(); }, 2000));

    QVERIFY2(!scanRunning, "the miniature window opened inside the scan");
    QVERIFY2(!lineMuted, "the radio line was still muted");
    QVERIFY(offByItsButton);
    QVERIFY(onByItsButton);
    QCOMPARE(form.Radiou.BusyState, Busy::Idle);
    // The scan button must not stay pressed after a scan ended by the minimise.
    QVERIFY(!ui->ForwardScanButton->isChecked());
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestSmall)
#include "tst_small.moc"

/*
 * Checks where a balloon-shaped hint window opens, how it is drawn over the screen and when it
 * comes and goes. A TVumHint component holds the direction, colour, font and pause, and a test
 * keeps it alive while it needs balloons. Placement is tested as plain arithmetic, the drawing
 * tests activate a TNewHint directly, mostly over a made-up picture of the screen, and the timing
 * tests move the pointer onto a button and advance a virtual clock. The positions and edge cases
 * count on a screen of 800 × 800.
 */
#include "controls/vumhint.h"

#include "platform/core/virtualclock.h"
#include "platform/gdi/font.h"
#include "platform/gdi/screencapture.h"

#include "controltest.h"

#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPushButton>

#include <memory>

using namespace plat;

// Lets the enum travel through QVariant, which the test table needs for its THintDirection
// columns.
Q_DECLARE_METATYPE(THintDirection)

namespace {

// The offscreen platform's screen.
constexpr int kScreen = 800;

// A known picture of the screen: every pixel its own colour, none of which a balloon uses.
QRgb backgroundAt(int x, int y)
{
    // The blue part is 77 in every pixel, while lime and black have 0 there, purple 128 and blue
    // 255, so no value of the other two parts can produce a balloon colour. Point (100, 115) gives
    // 200, 63, 77.
    return qRgb((x * 2) % 256, (y * 5) % 256, 77);
}

class PatternCapture : public ScreenCapture
{
public:
    bool CanCapture() const override { return true; }
    bool Capture(const TRect& area, Bitmap& picture) override
    {
        captured = area;
        Bitmap result(area.Width(), area.Height());
        // Colours follow screen coordinates, not the picture's own, so a picture taken from or
        // painted at the wrong place does not match.
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                result.Image().setPixel(x, y, backgroundAt(area.Left + x, area.Top + y));
        picture = result;
        return true;
    }
    TRect captured;
};

// Puts the pointer at a screen point as the window system would, moves included.
void pointAt(QPoint screenPos)
{
    QCursor::setPos(screenPos);
    // Delivers the pointer events before returning, so that a clock advance right after it finds
    // the button already entered.
    QCoreApplication::processEvents();
}

Canvas::FontState hintFont()
{
    return {ArialFont(16, true), clBlue};
}

// The main window's settings: down and right, lime, blue bold 16-pixel Arial.
std::unique_ptr<TVumHint> mainWindowHints()
{
    // The caller owns the component. Once it is destroyed the hint window is gone and the
    // toolkit's own tooltips get through again, so a test has to hold the pointer until its last
    // check.
    auto hints = std::make_unique<TVumHint>();
    hints->SetHintDirection(hdDownRight);
    hints->SetHintColor(clLime);
    hints->SetHintFont(hintFont());
    hints->Loaded();
    return hints;
}

// A window with one button that has a hint, the virtual clock and the pointer away.
struct HintFixture
{
    // The override has to be in place before the host and its button exist and has to outlast
    // them, which the order of the members ensures.
    VirtualClock clock;
    Service<TickSource>::Override useClock{clock};
    Host host;
    QPushButton* button = new QPushButton(QStringLiteral("Store"), &host);

    HintFixture()
    {
        host.move(100, 100);
        button->setGeometry(20, 20, 80, 30);
        button->setToolTip(QStringLiteral("Store Frequency"));
        pointAt(QPoint(5, 5));
    }

    bool balloonShown() const { return HintWindow() && HintWindow()->isVisible(); }
    void restOnButton() { pointAt(button->mapToGlobal(QPoint(40, 15))); }
};

} // namespace

class TestVumHint : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void selectedDirectionHoldsForOneHint();
    void drawnBalloon_data();
    void drawnBalloon();
    void seeThroughWithoutCapture();
    void windowFitsTheTextInTheHintFont();
    void hintPause_data();
    void hintPause();
    void balloonEnds_data();
    void balloonEnds();
    void hintWiderThanTheScreen();
    void toolkitTooltipsWithoutComponent();
};

void TestVumHint::placement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<THintDirection>("start");
    QTest::addColumn<THintDirection>("direction");
    QTest::addColumn<QPoint>("corner");
    // Text 100 × 20: the window is 116 wide, 40 high above and 49 high below the pointer.
    QTest::newRow("room everywhere") << QPoint(400, 400) << 100 << hdDownRight << hdDownRight << QPoint(400, 415);
    // Opening to the right would need 700 + 116 = 816 columns of the 800. To the left the corner
    // lies 110 before the pointer: 700 - 110 = 590.
    QTest::newRow("right edge opens left") << QPoint(700, 400) << 100 << hdDownRight << hdDownLeft << QPoint(590, 415);
    // Below, 760 + 15 + 49 = 824 would pass the bottom. Above, the corner lies 45 over the
    // pointer: 760 - 45 = 715.
    QTest::newRow("bottom edge opens above") << QPoint(400, 760) << 100 << hdDownRight << hdUpRight << QPoint(400, 715);
    QTest::newRow("bottom right corner") << QPoint(700, 760) << 100 << hdDownRight << hdUpLeft << QPoint(590, 715);
    // Touching the edge still counts as room: 684 + 116 = 800 stays, while 685 gives 801 and turns
    // the balloon to the left. The pairs of rows below test the other three edges the same way.
    QTest::newRow("exactly at the right edge") << QPoint(684, 400) << 100 << hdDownRight << hdDownRight
                                               << QPoint(684, 415);
    QTest::newRow("one past the right edge") << QPoint(685, 400) << 100 << hdDownRight << hdDownLeft << QPoint(575, 415);
    QTest::newRow("exactly at the bottom") << QPoint(400, 736) << 100 << hdDownRight << hdDownRight << QPoint(400, 751);
    QTest::newRow("one past the bottom") << QPoint(400, 737) << 100 << hdDownRight << hdUpRight << QPoint(400, 692);
    QTest::newRow("exactly at the top") << QPoint(400, 45) << 100 << hdUpRight << hdUpRight << QPoint(400, 0);
    QTest::newRow("one past the top") << QPoint(400, 44) << 100 << hdUpRight << hdDownRight << QPoint(400, 59);
    QTest::newRow("exactly at the left edge") << QPoint(110, 400) << 100 << hdDownLeft << hdDownLeft << QPoint(0, 415);
    QTest::newRow("one past the left edge") << QPoint(109, 400) << 100 << hdDownLeft << hdDownRight
                                            << QPoint(109, 415);
    // A window of 790 + 16 = 806 fits on neither side. The direction stays the one it started with
    // and the corner moves to column 0, although the right end then passes the screen by 6.
    QTest::newRow("wider than the screen stops, kept on it")
        << QPoint(400, 400) << 790 << hdDownRight << hdDownRight << QPoint(0, 415);
    // The row 790 + 15 = 805 is off the screen too, so the corner also moves up, to 800 - 49 =
    // 751, and the direction still stays down.
    QTest::newRow("wider than the screen at the bottom, kept on it")
        << QPoint(400, 790) << 790 << hdDownRight << hdDownRight << QPoint(0, 751);
}

void TestVumHint::placement()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, textWidth);
    QFETCH(THintDirection, start);
    QFETCH(THintDirection, direction);
    QFETCH(QPoint, corner);
    const THintPlacement placed = PlaceBalloon(pointer, QSize(textWidth, 20), QSize(kScreen, kScreen), start);
    QCOMPARE(placed.Direction, direction);
    QCOMPARE(placed.Corner, corner);
}

void TestVumHint::selectedDirectionHoldsForOneHint()
{
    Host host;
    host.move(300, 300);
    auto* button = new QPushButton(&host);
    button->setGeometry(50, 50, 100, 100);
    QVERIFY(host.showAndSettle());
    auto hints = mainWindowHints();
    QList<QWidget*> controls;
    // The handler gets the control under the pointer and may change the direction through the
    // reference. A failing QCOMPARE in here leaves only the lambda, not the test.
    hints->OnSelectHintDirection = [&](QWidget* control, THintDirection& direction) {
        controls << control;
        QCOMPARE(direction, hdDownRight);
        direction = hdUpLeft;
    };
    PatternCapture capture;
    const Service<ScreenCapture>::Override useCapture(capture);
    TNewHint balloon;
    pointAt(QPoint(400, 400));
    balloon.ActivateHint(Rect(0, 0, 100, 20), QStringLiteral("x"));
    QCOMPARE(balloon.PlacedDirection(), hdUpLeft);
    // The rectangle given to ActivateHint counts for its size only; the place comes from the
    // pointer: 400 - 110 = 290 and 400 - 45 = 355.
    QCOMPARE(balloon.geometry(), QRect(290, 355, 116, 40));
    QCOMPARE(hints->HintDirection(), hdDownRight);
    QCOMPARE(controls, QList<QWidget*>{button});
}

void TestVumHint::drawnBalloon_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<THintDirection>("direction");
    // The points in the four lists are relative to the window's top-left corner, not to the
    // screen.
    QTest::addColumn<QList<QPoint>>("body");
    QTest::addColumn<QList<QPoint>>("outline");
    QTest::addColumn<QList<QPoint>>("shadow");
    QTest::addColumn<QList<QPoint>>("background");
    // Text 100 × 20 ("x" at the top left): the window is 116 × 40 above, 116 × 49 below.
    QTest::newRow("above the pointer")
        << QPoint(100, 790) << hdUpRight
        << QList<QPoint>{{100, 10}, {12, 25}, {7, 33}, {10, 30}}
        << QList<QPoint>{{50, 0}, {0, 13}, {109, 13}, {50, 25}}
        << QList<QPoint>{{111, 13}, {50, 28}, {50, 26}, {13, 33}, {15, 33}}
        << QList<QPoint>{{110, 13}, {51, 28}, {50, 31}, {114, 8}, {14, 33}, {18, 34}, {115, 39}, {0, 0}};
    // The body now starts at row 15, under the tail, and its outline runs from column 0 to 109.
    // Neighbouring points tell dots from gaps: 112 + 30 = 142 is even and purple, 113 + 30 = 143
    // is odd and shows the screen.
    QTest::newRow("below the pointer")
        << QPoint(100, 100) << hdDownRight
        << QList<QPoint>{{100, 30}, {12, 15}, {8, 8}}
        << QList<QPoint>{{50, 15}, {50, 40}, {0, 28}, {109, 28}}
        << QList<QPoint>{{112, 30}, {50, 44}, {50, 42}}
        << QList<QPoint>{{113, 30}, {51, 44}, {50, 47}, {14, 8}, {40, 2}, {115, 48}, {115, 0}};
}

// The balloon over a known picture of the screen: body, outline, tail and the dotted
// shadow where they belong, the screen as it was everywhere else.
void TestVumHint::drawnBalloon()
{
    QFETCH(QPoint, pointer);
    QFETCH(THintDirection, direction);
    QFETCH(QList<QPoint>, body);
    QFETCH(QList<QPoint>, outline);
    QFETCH(QList<QPoint>, shadow);
    QFETCH(QList<QPoint>, background);
    auto hints = mainWindowHints();
    PatternCapture capture;
    const Service<ScreenCapture>::Override useCapture(capture);
    TNewHint balloon;
    pointAt(pointer);
    balloon.ActivateHint(Rect(0, 0, 100, 20), QStringLiteral("x"));
    QCOMPARE(balloon.PlacedDirection(), direction);
    const QRect window = balloon.geometry();
    // QRect's right() and bottom() name the last column and row inside, while Rect takes the edges
    // just after them, hence the + 1.
    QCOMPARE(capture.captured, Rect(window.left(), window.top(), window.right() + 1, window.bottom() + 1));
    QVERIFY(balloon.isVisible());

    const QImage image = balloon.renderToImage();
    QCOMPARE(image.size(), window.size());
    auto screenAt = [&](QPoint p) { return backgroundAt(window.left() + p.x(), window.top() + p.y()) | 0xFF000000u; };
    for (const QPoint& p : body)
        QVERIFY2(pixel(image, p.x(), p.y()) == clLime, qPrintable(QStringLiteral("body %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : outline)
        QVERIFY2(pixel(image, p.x(), p.y()) == clBlack, qPrintable(QStringLiteral("outline %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : shadow)
        QVERIFY2(pixel(image, p.x(), p.y()) == clPurple, qPrintable(QStringLiteral("shadow %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : background)
        QVERIFY2(image.pixel(p) == screenAt(p), qPrintable(QStringLiteral("screen %1,%2").arg(p.x()).arg(p.y())));

    // Every pixel is the screen's or one of the balloon's four colours; the shadow's dots
    // lie on the even squares of a checkerboard.
    int textPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            const TColor colour = QRgbToColor(rgb);
            if (colour == clPurple)
                QVERIFY2((x + y) % 2 == 0, qPrintable(QStringLiteral("odd dot %1,%2").arg(x).arg(y)));
            textPixels += colour == clBlue;
            // Smoothed text would fail here, as the blended shades at the edges of its letters are
            // neither the screen's nor one of the four colours.
            QVERIFY2(rgb == screenAt(QPoint(x, y)) || colour == clLime || colour == clBlack || colour == clPurple
                         || colour == clBlue,
                     qPrintable(QStringLiteral("stray %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(textPixels > 0);
}

// Where the window system gives no picture of the screen, the window is clear around the
// balloon and the balloon's own pixels are opaque.
void TestVumHint::seeThroughWithoutCapture()
{
    class NoCapture : public ScreenCapture
    {
    public:
        bool CanCapture() const override { return false; }
        bool Capture(const TRect&, Bitmap&) override { return false; }
    } none;
    auto hints = mainWindowHints();
    const Service<ScreenCapture>::Override useCapture(none);
    TNewHint balloon;
    pointAt(QPoint(100, 100));
    balloon.ActivateHint(Rect(0, 0, 100, 20), QStringLiteral("x"));
    QCOMPARE(balloon.PlacedDirection(), hdDownRight);
    const QImage image = balloon.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(116, 49));
    QCOMPARE(image.pixel(100, 30), 0xFF00FF00u);  // body, lime
    QCOMPARE(image.pixel(50, 15), 0xFF000000u);   // outline
    QCOMPARE(image.pixel(112, 30), 0xFF800080u);  // shadow dot
    // The first point is a gap between two shadow dots: it has to be fully clear, not half shaded.
    for (const QPoint& clear : {QPoint(113, 30), QPoint(115, 0), QPoint(50, 47), QPoint(14, 8)})
        QCOMPARE(qAlpha(image.pixel(clear)), 0);
}

// The window is the hint's text measured in the hint font (Liberation Sans for Arial),
// plus the balloon around it; "&" is text, not a mnemonic.
void TestVumHint::windowFitsTheTextInTheHintFont()
{
    HintFixture fixture;
    QVERIFY(fixture.host.showAndSettle());
    auto hints = mainWindowHints();
    // Checked first, because the size expected below is measured in this font; where it isn't
    // installed the test ends here and not at a puzzling width.
    QCOMPARE(QFontInfo(hints->HintFont().Face).family(), QStringLiteral("Liberation Sans"));
    const QString text = QStringLiteral("Sound Recorder & Player");
    fixture.button->setToolTip(text);
    fixture.restOnButton();
    fixture.clock.Advance(600);
    QVERIFY(fixture.balloonShown());

    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(16);
    liberation.setBold(true);
    const QFontMetrics metrics(liberation);
    // 6 and 2 are the room added to the text's own size, 16 and 29 what the balloon adds around
    // that: a text area of 100 × 20 gives the 116 × 49 window of the other tests.
    QCOMPARE(HintWindow()->size(), QSize(metrics.horizontalAdvance(text) + 6 + 16, metrics.height() + 2 + 29));
    QCOMPARE(HintWindow()->Caption(), text);
}

void TestVumHint::hintPause_data()
{
    QTest::addColumn<int>("pauseTime");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("shownAfter");
    // -1 leaves the component's pause untouched, so this row tests the default itself.
    QTest::newRow("default pause") << -1 << true << 600;
    QTest::newRow("HintPauseTime 300") << 300 << true << 300;
    QTest::newRow("a disabled button hints too") << -1 << false << 600;
}

void TestVumHint::hintPause()
{
    QFETCH(int, pauseTime);
    QFETCH(bool, enabled);
    QFETCH(int, shownAfter);
    HintFixture fixture;
    fixture.button->setEnabled(enabled);
    QVERIFY(fixture.host.showAndSettle());
    auto hints = mainWindowHints();
    if (pauseTime >= 0)
        hints->SetHintPauseTime(int16_t(pauseTime));
    fixture.restOnButton();
    // Stops one tick short, so that the checks before and after the last tick pin the pause
    // exactly.
    fixture.clock.Advance(uint32_t(shownAfter - 1));
    QVERIFY(!fixture.balloonShown());
    fixture.clock.Advance(1);
    QVERIFY(fixture.balloonShown());
    QVERIFY(qobject_cast<TNewHint*>(HintWindow()));
    // The balloon below and right of the pointer, its tip 15 pixels under it.
    const QPoint tip = QCursor::pos() + QPoint(0, 15);
    QCOMPARE(HintWindow()->pos(), tip);
}

void TestVumHint::balloonEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("showsAgainOnTheButton");
    // After a click or the hide pause the pointer is still on the button, and a small move there
    // must not bring the hint back; leaving and coming again starts a new one.
    QTest::newRow("a click") << "click" << false;
    QTest::newRow("the hide pause") << "wait" << false;
    QTest::newRow("the pointer leaves the button") << "leave" << true;
}

void TestVumHint::balloonEnds()
{
    QFETCH(QString, how);
    QFETCH(bool, showsAgainOnTheButton);
    HintFixture fixture;
    QVERIFY(fixture.host.showAndSettle());
    auto hints = mainWindowHints();
    fixture.restOnButton();
    fixture.clock.Advance(600);
    QVERIFY(fixture.balloonShown());
    // Moving within the button keeps it.
    pointAt(QCursor::pos() + QPoint(3, 1));
    QVERIFY(fixture.balloonShown());
    if (how == "click") {
        QTest::mousePress(fixture.button, Qt::LeftButton, {}, QPoint(40, 15));
        QTest::mouseRelease(fixture.button, Qt::LeftButton, {}, QPoint(40, 15));
    } else if (how == "wait") {
        // The 2500 of the hide pause count from the moment the balloon appeared, as moving the
        // pointer takes no virtual time.
        fixture.clock.Advance(2499);
        QVERIFY(fixture.balloonShown());
        fixture.clock.Advance(1);
    } else {
        pointAt(fixture.host.mapToGlobal(QPoint(200, 150)));
        fixture.clock.Advance(1000);
        QVERIFY(!fixture.balloonShown());
        fixture.restOnButton();
    }
    QVERIFY(!fixture.balloonShown());
    // From here on the three cases are alike: the pointer is on the button, moves a little and
    // rests for a full pause.
    pointAt(QCursor::pos() + QPoint(1, 1));
    fixture.clock.Advance(600);
    QCOMPARE(fixture.balloonShown(), showsAgainOnTheButton);
}

// A hint wider than the screen is broken at the screen's width and its balloon stays on
// the screen.
void TestVumHint::hintWiderThanTheScreen()
{
    HintFixture fixture;
    QVERIFY(fixture.host.showAndSettle());
    auto hints = mainWindowHints();
    QStringList words;
    // 120 words of 7 letters with 119 spaces make 959 characters, far more than one line of 800
    // pixels holds at this size.
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("station");
    fixture.button->setToolTip(words.join(QLatin1Char(' ')));
    fixture.restOnButton();
    fixture.clock.Advance(600);
    QVERIFY(fixture.balloonShown());
    const QRect balloon = HintWindow()->geometry();
    const QFontMetrics metrics(hints->HintFont().Face);
    // Taking off the balloon's 16 and the 6 beside the text leaves the width of the text, and only
    // that is limited to the screen. The window may be up to 822 wide, so its right edge isn't
    // checked.
    QVERIFY(balloon.width() - 16 - 6 <= kScreen);
    QVERIFY(balloon.height() > 3 * metrics.height());
    QCOMPARE(balloon.left(), 0);
    QVERIFY(balloon.top() >= 0);
    QVERIFY(balloon.bottom() < kScreen);
}

void TestVumHint::toolkitTooltipsWithoutComponent()
{
    HintFixture fixture;
    QVERIFY(fixture.host.showAndSettle());
    // The toolkit's tooltip requests that get through to the button.
    EventCounter requests(fixture.button, QEvent::ToolTip);
    auto reachesTheButton = [&] {
        // The counter runs on through the whole test, so only its growth tells whether this one
        // request got through.
        const int before = requests.count;
        const QPoint at(40, 15);
        QHelpEvent event(QEvent::ToolTip, at, fixture.button->mapToGlobal(at));
        QApplication::sendEvent(fixture.button, &event);
        return requests.count > before;
    };
    // Without a component the request has to arrive; otherwise the refusal below would prove
    // nothing.
    QVERIFY(reachesTheButton());
    {
        // The block bounds the component's life: the checks after it need its destructor to have
        // run.
        auto hints = mainWindowHints();
        QVERIFY(!reachesTheButton());
        fixture.restOnButton();
        fixture.clock.Advance(600);
        QVERIFY(fixture.balloonShown());
    }
    QVERIFY(!HintWindow());
    QVERIFY(reachesTheButton());
}

QTEST_MAIN(TestVumHint)
#include "tst_vumhint.moc"

/*
 * Exercises colour inheritance, painting and mouse handling of Control, and the click handler that
 * SetOnClick puts on an ordinary widget. A small subclass counts colour changes and paints a known
 * pattern, so results can be read from counters and pixels. Mouse input is made as Qt events sent
 * straight to the widget, with no window shown. Handlers record what arrives, and for Control the
 * order in that record is part of what is tested.
 */
#include "platform/vcl/clickfilter.h"
#include "platform/vcl/control.h"

#include <QLabel>

#include <QMouseEvent>
#include <QTest>

using namespace plat;

namespace {

// Paints its whole area in its own colour.
class Swatch : public Control
{
public:
    using Control::Control;
    int colorChanges = 0;

protected:
    void paint(Canvas& canvas) override
    {
        canvas.Brush.Color = Color();
        // Starts at x = 2, so columns 0 and 1 keep whatever was there before painting; the render
        // test relies on that.
        canvas.FillRect(Rect(2, 0, Width(), Height()));
    }
    void ColorChanged() override { ++colorChanges; }
};

// sendEvent delivers before it returns, so a handler's effect can be checked on the next line. A
// release reports no button as held, because the one it names has just gone up.
void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestControl : public QObject
{
    Q_OBJECT
private slots:
    void colorFollowsParent();
    void renderErasesInParentColor();
    void clickComesBeforeMouseUp_data();
    void clickComesBeforeMouseUp();
    void doubleClickIsOneClick();
    void plainWidgetClick_data();
    void plainWidgetClick();
};

void TestControl::colorFollowsParent()
{
    QWidget form;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(ColorToQRgb(clOlive)));
    form.setPalette(palette);
    auto* panel = new Swatch(&form);
    auto* inner = new Swatch(panel);
    QVERIFY(inner->ParentColor());
    QCOMPARE(panel->Color(), clOlive);
    QCOMPARE(inner->Color(), clOlive);
    // Building the tree may have counted changes already, so the counter starts afresh for the one
    // step under test.
    inner->colorChanges = 0;
    panel->SetColor(clNavy);
    QVERIFY(!panel->ParentColor());
    QCOMPARE(inner->Color(), clNavy);
    QCOMPARE(inner->colorChanges, 1);
    // A colour of its own cuts the link, so the panel's teal does not reach it until the link is
    // restored, and then it takes the present teal at once.
    inner->SetColor(clMaroon);
    QCOMPARE(inner->Color(), clMaroon);
    panel->SetColor(clTeal);
    QCOMPARE(inner->Color(), clMaroon);
    inner->SetParentColor(true);
    QCOMPARE(inner->Color(), clTeal);
}

void TestControl::renderErasesInParentColor()
{
    Swatch parent;
    parent.SetColor(clOlive);
    auto* swatch = new Swatch(&parent);
    swatch->SetBounds(0, 0, 4, 3);
    swatch->SetColor(clRed);
    // Pixel x = 1 lies outside the fill and shows the parent's olive, although the control's own
    // colour is red; x = 2 is the first painted column.
    const QImage image = swatch->renderToImage();
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(QRgbToColor(image.pixel(1, 1)), clOlive);
    QCOMPARE(QRgbToColor(image.pixel(2, 1)), clRed);
}

void TestControl::clickComesBeforeMouseUp_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("left inside") << int(Qt::LeftButton) << QPoint(5, 5) << QStringList{"down 0", "click", "up 0"};
    // The release at x = 50 misses the 10 wide control, yet the mouse-up still arrives; the click
    // is what is lost.
    QTest::newRow("left released outside") << int(Qt::LeftButton) << QPoint(50, 5) << QStringList{"down 0", "up 0"};
    // The number is the button as TMouseButton: left is 0, right is 1. A right press and release
    // makes no click.
    QTest::newRow("right") << int(Qt::RightButton) << QPoint(5, 5) << QStringList{"down 1", "up 1"};
}

void TestControl::clickComesBeforeMouseUp()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, events);
    Swatch swatch;
    swatch.SetBounds(0, 0, 10, 10);
    QStringList seen;
    swatch.OnMouseDown = [&](QObject*, TMouseButton b, TShiftState, int, int) { seen << QStringLiteral("down %1").arg(b); };
    swatch.OnMouseUp = [&](QObject*, TMouseButton b, TShiftState, int, int) { seen << QStringLiteral("up %1").arg(b); };
    swatch.OnClick = [&](QObject* sender) {
        QCOMPARE(sender, &swatch);
        seen << "click";
    };
    const auto qtButton = static_cast<Qt::MouseButton>(button);
    send(&swatch, QEvent::MouseButtonPress, qtButton, {5, 5});
    send(&swatch, QEvent::MouseButtonRelease, qtButton, releaseAt);
    QCOMPARE(seen, events);
}

void TestControl::doubleClickIsOneClick()
{
    Swatch swatch;
    swatch.SetBounds(0, 0, 10, 10);
    QStringList seen;
    swatch.OnMouseDown = [&](QObject*, TMouseButton, TShiftState shift, int, int) {
        seen << QStringLiteral("down%1").arg(shift & ssDouble ? " double" : "");
    };
    swatch.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { seen << "up"; };
    swatch.OnClick = [&](QObject*) { seen << "click"; };
    // What the window system delivers for a double click.
    send(&swatch, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    send(&swatch, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    // The second press arrives as a double-click event and must show up as a mouse-down with
    // ssDouble set; the release after it adds no second click.
    send(&swatch, QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    send(&swatch, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    QCOMPARE(seen, (QStringList{"down", "click", "up", "down double", "up"}));
}

void TestControl::plainWidgetClick_data()
{
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("released inside") << QPoint(5, 5) << false << true << 1;
    QTest::newRow("released outside") << QPoint(50, 5) << false << true << 0;
    QTest::newRow("double click counts once") << QPoint(5, 5) << true << true << 1;
    QTest::newRow("disabled") << QPoint(5, 5) << false << false << 0;
}

void TestControl::plainWidgetClick()
{
    QFETCH(QPoint, releaseAt);
    QFETCH(bool, doubleClick);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);
    QLabel label;
    label.resize(20, 20);
    label.setEnabled(enabled);
    int seen = 0;
    QObject* sender = nullptr;
    SetOnClick(&label, [&](QObject* Sender) {
        ++seen;
        sender = Sender;
    });
    send(&label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    send(&label, QEvent::MouseButtonRelease, Qt::LeftButton, releaseAt);
    if (doubleClick) {
        send(&label, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(5, 5));
        send(&label, QEvent::MouseButtonRelease, Qt::LeftButton, releaseAt);
    }
    // A right-button press and release inside the label must leave the count as it was.
    send(&label, QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 5));
    send(&label, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(5, 5));
    QCOMPARE(seen, clicks);
    if (clicks)
        QCOMPARE(sender, &label);
    // A second handler replaces the first.
    SetOnClick(&label, [&](QObject*) { seen += 10; });
    send(&label, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(5, 5));
    send(&label, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(5, 5));
    // For "released inside" the right total is 1 + 10 = 11; 12 would mean that the old handler
    // still ran too. A disabled label stays at 0.
    QCOMPARE(seen, clicks + (enabled ? 10 : 0));
}

QTEST_MAIN(TestControl)
#include "tst_control.moc"

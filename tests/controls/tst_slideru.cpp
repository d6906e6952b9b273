/*
 * Checks a slider's ticks, track, thumb, value limits and dragging. The drawing tests fix the
 * geometry, move the thumb away from the pixels of interest, render and compare colours on a teal
 * host. The behaviour tests show the host first, then log events in order and count paints while
 * setters and simulated mouse input act on the slider. Value and pixels are tied by the thumb's
 * travel, the slider's length minus the thumb's, and the expected numbers come from that ratio
 * with fractions dropped.
 */
#include "controls/slideru.h"

#include "controltest.h"
#include "mouse.h"

using namespace plat;

namespace {

constexpr TColor kBackground = clTeal;

struct Geometry
{
    int width, height, track, thumb, segments;
    TSegStyle style;
};

TSliderX* makeSlider(QWidget* host, const Geometry& g)
{
    auto* slider = new TSliderX(host);
    slider->SetBounds(0, 0, g.width, g.height);
    slider->SetTrackWidth(static_cast<int16_t>(g.track));
    slider->SetThumbHeight(static_cast<int16_t>(g.thumb));
    slider->SetSegNo(static_cast<int16_t>(g.segments));
    slider->SetSegStyle(g.style);
    return slider;
}

// Columns of row y that hold colour, outside the thumb: the thumb is put at one end and
// then at the other, so that nothing hides under it.
QList<int> columnsOf(TSliderX* slider, int y, TColor colour)
{
    // With the thumb at the start, columns 0 to thumb - 1 are hidden; with it at the end, the last
    // ones are. So the first columns are read from the end image and the rest from the start
    // image. This needs a horizontal slider at least two thumbs wide, and it leaves Value at
    // Maximum.
    QList<int> found;
    slider->SetValue(slider->Minimum());
    const QImage atStart = slider->renderToImage();
    slider->SetValue(slider->Maximum());
    const QImage atEnd = slider->renderToImage();
    const int thumb = slider->ThumbHeight();
    for (int x = 0; x < slider->Width(); ++x) {
        const QImage& image = x < thumb ? atEnd : atStart;
        if (pixel(image, x, y) == colour)
            found << x;
    }
    return found;
}

} // namespace

class TestSlider : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void tickPlaces_data();
    void tickPlaces();
    void tickLength_data();
    void tickLength();
    void sunkenTrack();
    void disabledTicksSwapPensWithoutRepaint();
    void equalLimitsMoveMaximum();
    void valueAssignment();
    void dragArithmetic();
    void pressBesideThumb();
    void verticalSlider();
    void immovableThumb();
    void longRangesIn64Bits();
};

// A slider with n segments has n + 1 ticks. They begin at half the thumb and spread over the
// thumb's travel, fractions dropped: for 148 wide and thumb 6 that is 3 + i × 142 / 15, so tick 1
// is 12.47, cut to 12, and tick 7 is 69.27, cut to 69. The last one stands at 148 - 3 - 1 = 144.
// The rows probed are the outermost ones, 0 and height - 1.
void TestSlider::tickPlaces_data()
{
    QTest::addColumn<Geometry>("geometry");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("ticks");
    QTest::newRow("148 wide, 15 segments below")
        << Geometry{148, 22, 4, 6, 15, ssDown} << 21
        << QList<int>{3, 12, 21, 31, 40, 50, 59, 69, 78, 88, 97, 107, 116, 126, 135, 144};
    QTest::newRow("176 wide, 20 segments, above")
        << Geometry{176, 17, 4, 9, 20, ssBoth} << 0
        << QList<int>{4, 12, 20, 29, 37, 45, 54, 62, 70, 79, 87, 95, 104, 112, 120, 129, 137, 145, 154, 162, 171};
    QTest::newRow("176 wide, 20 segments, below")
        << Geometry{176, 17, 4, 9, 20, ssBoth} << 16
        << QList<int>{4, 12, 20, 29, 37, 45, 54, 62, 70, 79, 87, 95, 104, 112, 120, 129, 137, 145, 154, 162, 171};
    QTest::newRow("ticks below only: none above") << Geometry{148, 22, 4, 6, 15, ssDown} << 0 << QList<int>{};
    QTest::newRow("no ticks") << Geometry{148, 22, 4, 6, 15, ssNone} << 21 << QList<int>{};
}

void TestSlider::tickPlaces()
{
    QFETCH(Geometry, geometry);
    QFETCH(int, row);
    QFETCH(QList<int>, ticks);
    Host host(kBackground);
    TSliderX* slider = makeSlider(&host, geometry);
    QCOMPARE(columnsOf(slider, row, clWhite), ticks);
}

// The lengths fit (height - track) div 2 - 3 with a track of 4: height 22 gives 9 - 3 = 6, height
// 17 gives 6 - 3 = 3, and height 10 leaves 3 - 3 = 0, no tick at all.
void TestSlider::tickLength_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("length");
    QTest::newRow("height 22: 6 pixels") << 22 << 6;
    QTest::newRow("height 17: 3 pixels") << 17 << 3;
    QTest::newRow("height 12: 1 pixel") << 12 << 1;
    QTest::newRow("height 10: none") << 10 << 0;
}

void TestSlider::tickLength()
{
    QFETCH(int, height);
    QFETCH(int, length);
    Host host(kBackground);
    TSliderX* slider = makeSlider(&host, {148, height, 4, 6, 15, ssBoth});
    // Puts the thumb at columns 142 to 147, away from the tick measured below.
    slider->SetValue(100);
    const QImage image = slider->renderToImage();
    const int x = 12; // the second tick
    int above = 0;
    while (above < height && pixel(image, x, above) == clWhite)
        ++above;
    int below = 0;
    while (below < height && pixel(image, x, height - 1 - below) == clWhite)
        ++below;
    QCOMPARE(above, length);
    QCOMPARE(below, length);
    // The shadow pen's line runs one pixel to the right and one lower.
    if (length > 1) {
        QCOMPARE(pixel(image, x + 1, 0), kBackground);
        QCOMPARE(pixel(image, x + 1, length), ColorToRGB(clBtnShadow));
    }
}

// A track 4 pixels high in a height of 22 starts at row (22 - 4) / 2 = 9. Shadow runs along row 9
// and column 3, black fills the inside, and white closes it along row 13 and column 145. As usual
// for GDI lines, the end point is not drawn, which is why (145, 9) stays background.
void TestSlider::sunkenTrack()
{
    Host host(kBackground);
    TSliderX* slider = makeSlider(&host, {148, 22, 4, 6, 15, ssDown});
    // The thumb's left edge is at 142 × 50 / 100 = 71, so it covers none of the probes near the
    // ends.
    slider->SetValue(50);
    const QImage image = slider->renderToImage();
    const TColor shadow = ColorToRGB(clBtnShadow);
    struct Probe
    {
        int x, y;
        TColor color;
    };
    const Probe probes[] = {
        {3, 9, shadow},        {144, 9, shadow},     {145, 9, kBackground}, // end point left out
        {3, 12, shadow},       {3, 13, kBackground}, {4, 10, clBlack},      {144, 12, clBlack},
        {4, 13, clWhite},      {144, 13, clWhite},   {145, 10, clWhite},    {145, 12, clWhite},
        {145, 13, kBackground}, {2, 9, kBackground},
    };
    for (const Probe& p : probes) {
        QVERIFY2(pixel(image, p.x, p.y) == p.color, qPrintable(QStringLiteral("at %1,%2").arg(p.x).arg(p.y)));
    }
}

// Disabling asks for no repaint; the exchanged colours show up the next time the slider is drawn.
// Column 12 is the second tick, normally white, and column 13 its shadow line.
void TestSlider::disabledTicksSwapPensWithoutRepaint()
{
    Host host(kBackground);
    TSliderX* slider = makeSlider(&host, {148, 22, 4, 6, 15, ssDown});
    slider->SetValue(100);
    QVERIFY(host.showAndSettle());
    PaintCounter paints(slider);
    slider->SetEnabled(false);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    const QImage image = slider->renderToImage();
    QCOMPARE(pixel(image, 12, 21), ColorToRGB(clBtnShadow));
    QCOMPARE(pixel(image, 13, 20), clWhite);
}

// Equal limits would make the range 0, by which the thumb's place cannot be divided. Maximum is
// therefore read after a render, and is then one above Minimum.
void TestSlider::equalLimitsMoveMaximum()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host);
    slider->SetMinimum(40);
    slider->SetMaximum(40);
    QCOMPARE(slider->Value(), 40);
    slider->renderToImage();
    QCOMPARE(slider->Maximum(), 41);
    // At the top of the range there is no Minimum + 1: the thumb rests at the start.
    slider->SetMaximum(INT32_MAX);
    // Maximum was raised first, so Minimum does not pass it on the way.
    slider->SetMinimum(INT32_MAX);
    slider->SetValue(INT32_MAX);
    const QImage image = slider->renderToImage();
    QCOMPARE(slider->Maximum(), INT32_MAX);
    QCOMPARE(pixel(image, 5, 0), clWhite); // the thumb's top edge at 0..18
}

// Values are clamped to the limits, and each assignment fires the event and repaints, even when
// the value stays the same: 150 gives 100, then 100 fires again, and -3 gives 0.
void TestSlider::valueAssignment()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host);
    QVERIFY(host.showAndSettle());
    PaintCounter paints(slider);
    QList<int32_t> seen;
    slider->OnValueChange = [&](QObject* sender) {
        QCOMPARE(sender, slider);
        seen << slider->Value();
    };
    slider->SetValue(150);
    slider->SetValue(100);
    slider->SetValue(-3);
    QCOMPARE(seen, (QList<int32_t>{100, 100, 0}));
    QCOMPARE(paints.count, 3); // each at once
    slider->SetValue(20);
    seen.clear();
    paints.count = 0;
    // Raising Minimum above the value of 20 pulls Value up to 50 silently, without event or
    // repaint, unlike SetValue.
    slider->SetMinimum(50);
    QCoreApplication::processEvents();
    QCOMPARE(slider->Value(), 50);
    QVERIFY(seen.isEmpty());
    QCOMPARE(paints.count, 0);
}

// The thumb of 20 can travel 200 - 20 = 180 pixels for 100 units. Dragging it 10 pixels gives 10 ×
// 100 / 180 = 5.6, cut to 5. A press on the thumb fires no OnMouseDown and a drag no OnMouseMove;
// OnMouseUp does fire, while Dragging is still set. Far outside the slider the value is clamped,
// and the event comes even though 0 was already reached.
void TestSlider::dragArithmetic()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host); // 200 × 50, thumb 20, 0..100
    QVERIFY(host.showAndSettle());
    QStringList events;
    slider->OnValueChange = [&](QObject*) { events << QStringLiteral("value %1").arg(slider->Value()); };
    slider->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { events << "down"; };
    slider->OnMouseMove = [&](QObject*, TShiftState, int, int) { events << "move"; };
    slider->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) {
        events << QStringLiteral("up dragging %1").arg(slider->Dragging);
    };
    press(slider, {10, 25});
    QVERIFY(slider->Dragging);
    moveTo(slider, {20, 25});
    moveTo(slider, {11, 25});
    moveTo(slider, {-500, 25});
    release(slider, {-500, 25});
    QVERIFY(!slider->Dragging);
    QCOMPARE(events, (QStringList{"value 5", "value 0", "value 0", "up dragging 1"}));
    events.clear();
    // With no drag going on, the same kind of move is passed to OnMouseMove.
    moveTo(slider, {30, 25}, Qt::NoButton);
    QCOMPARE(events, (QStringList{"move"}));
}

// At value 30 the thumb starts at 30 × 180 / 100 = 54 and ends before 74, so a press at 150 misses
// it. The value does not jump to the pointer and no drag begins; the press goes to OnMouseDown
// instead.
void TestSlider::pressBesideThumb()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host);
    slider->SetValue(30);
    QVERIFY(host.showAndSettle());
    QStringList events;
    slider->OnValueChange = [&](QObject*) { events << "value"; };
    slider->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int x, int) { events << QStringLiteral("down %1").arg(x); };
    slider->OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) {
        events << QStringLiteral("up dragging %1").arg(slider->Dragging);
    };
    press(slider, {150, 25});
    moveTo(slider, {160, 25});
    release(slider, {160, 25});
    QCOMPARE(events, (QStringList{"down 150", "up dragging 0"}));
    QCOMPARE(slider->Value(), 30);
}

// Vertically the value grows upwards: at Minimum the thumb fills rows 180 to 199, and dragging it
// up from 190 to 172 is 18 of 180 pixels, so the value becomes 10. The tick style ssBoth has no
// effect in this orientation.
void TestSlider::verticalSlider()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host);
    slider->SetOrientation(slVertical);
    slider->SetBounds(0, 0, 30, 200);
    slider->SetSegStyle(ssBoth);
    QVERIFY(host.showAndSettle());
    const QImage image = slider->renderToImage();
    // No ticks anywhere beside the track; Minimum puts the box at the bottom.
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 12; ++x)
            QVERIFY(pixel(image, x, y) == kBackground);
    QCOMPARE(pixel(image, 5, 185), ColorToRGB(clBtnFace));
    press(slider, {15, 190});
    QVERIFY(slider->Dragging);
    moveTo(slider, {15, 172});
    QCOMPARE(slider->Value(), 10);
    release(slider, {15, 172});
}

// A width of 20 equals the thumb's, so the travel is 0 and no value can be divided out of it. The
// drag still starts, but moving changes nothing and fires nothing.
void TestSlider::immovableThumb()
{
    Host host(kBackground);
    auto* slider = new TSliderX(&host);
    slider->SetBounds(0, 0, 20, 50); // the thumb fills the whole track
    QVERIFY(host.showAndSettle());
    int changes = 0;
    slider->OnValueChange = [&](QObject*) { ++changes; };
    press(slider, {10, 25});
    QVERIFY(slider->Dragging);
    moveTo(slider, {15, 25});
    release(slider, {15, 25});
    QCOMPARE(changes, 0);
    QCOMPARE(slider->Value(), 0);
}

void TestSlider::longRangesIn64Bits()
{
    // Hours of milliseconds: the products with pixels pass 2^31.
    Host host(kBackground);
    auto* slider = new TSliderX(&host); // 200 wide, thumb 20
    slider->SetMaximum(30'000'000);
    slider->SetValue(30'000'000);
    QVERIFY(host.showAndSettle());
    const QImage image = slider->renderToImage();
    QCOMPARE(pixel(image, 185, 0), clWhite); // the thumb's top edge at 180..198
    QCOMPARE(pixel(image, 170, 0), kBackground);
    press(slider, {190, 25});
    // 90 pixels to the left take off 90 × 30,000,000 / 180 = 15,000,000. The product is 2.7 ×
    // 10^9, already beyond 2^31.
    moveTo(slider, {100, 25});
    QCOMPARE(slider->Value(), 15'000'000);
    moveTo(slider, {-30000, 25});
    QCOMPARE(slider->Value(), 0);
    release(slider, {-30000, 25});
}

QTEST_MAIN(TestSlider)
#include "tst_slideru.moc"

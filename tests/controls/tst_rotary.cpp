/*
 * Checks a rotary knob whose LED shows its setting. The angle falls from 250 degrees at Min to -70
 * at Max, a sweep of 320 that leaves a gap at the bottom. With Min at 0 the expected values follow
 * degree = 250 - 320 × position / Max and position = (250 - degree) × Max / 320, fractions dropped
 * both times, so a written angle can read back one higher. The tests drive the setters and the
 * mouse, then compare angle, position, events, paint counts and rendered pixels.
 */
#include "controls/rotary.h"

#include "controltest.h"
#include "mouse.h"

using namespace plat;

namespace {

// A 36 × 36 knob with a blue face on a shown window.
struct Knob
{
    // Declared before the knob, whose initialiser takes its address: members are built in this
    // order.
    Host host;
    TRotary* knob = new TRotary(&host);
    Knob()
    {
        knob->SetBounds(0, 0, 36, 36);
        knob->SetFaceColor(clBlue);
    }
};

} // namespace

class TestRotary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void ledCellPlacement_data();
    void ledCellPlacement();
    void positionMapsToDegree_data();
    void positionMapsToDegree();
    void degreeWritesPosition();
    void unchangedPositionKeepsNewDegree();
    void limitsAndThickness();
    void paintMakesTheKnobSquare();
    void ledColorAlwaysRepaints();
    void disablingRepaintsWithDarkLed();
    void mousePressAndDrag();
    void equalLimitsRestAtStart();
    void widestRange();
    void ringAndFace();
};

// The probed red body lies 3 pixels in from the cell's corner. For straight up, (15, 7) gives (18,
// 10), which is 8 above the knob's centre at (18, 18).
void TestRotary::ledCellPlacement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("Min: lower left") << 0 << 250 << QPoint(12, 23);
    QTest::newRow("halfway: straight up") << 32768 << 90 << QPoint(15, 7);
    QTest::newRow("Max: lower right") << 65535 << -70 << QPoint(18, 23);
}

void TestRotary::ledCellPlacement()
{
    QFETCH(int, position);
    QFETCH(int, degree);
    QFETCH(QPoint, cell);
    Knob k;
    // A new knob is at position 0 and ignores an equal value, so this step makes the Min row a
    // real change.
    k.knob->SetPosition(1);
    k.knob->SetPosition(position);
    QCOMPARE(int(k.knob->Degree()), degree);
    const QImage image = k.knob->renderToImage();
    const int x = cell.x();
    const int y = cell.y();
    // The white highlight of the LED's cell and its red body; its silver corner is left out.
    QCOMPARE(pixel(image, x + 1, y + 1), clWhite);
    QCOMPARE(pixel(image, x + 2, y + 1), clWhite);
    QCOMPARE(pixel(image, x + 1, y + 2), clWhite);
    QCOMPARE(pixel(image, x + 3, y + 3), clRed);
    QCOMPARE(pixel(image, x + 1, y), clGray);
    QVERIFY(pixel(image, x, y) != clSilver);
    QVERIFY(pixel(image, x - 1, y + 3) != clRed);
}

// A quarter of the range gives 320 × 16384 / 65535 = 80.001, cut to 80, and 250 - 80 = 170.
// Positions outside the limits are dropped, not clamped.
void TestRotary::positionMapsToDegree_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("events");
    QTest::newRow("Max") << 65535 << -70 << 1;
    QTest::newRow("a quarter") << 16384 << 170 << 1;
    QTest::newRow("above Max is ignored") << 70000 << 250 << 0;
    QTest::newRow("below Min is ignored") << -1 << 250 << 0;
    QTest::newRow("the same position is ignored") << 0 << 250 << 0;
}

void TestRotary::positionMapsToDegree()
{
    QFETCH(int, position);
    QFETCH(int, degree);
    QFETCH(int, events);
    Knob k;
    QVERIFY(k.host.showAndSettle());
    PaintCounter paints(k.knob);
    int fired = 0;
    k.knob->OnPositionChange = [&](QObject* sender) {
        QCOMPARE(sender, k.knob);
        // Fired before the repaint.
        QCOMPARE(paints.count, 0);
        ++fired;
    };
    k.knob->SetPosition(position);
    QCOMPARE(int(k.knob->Degree()), degree);
    QCOMPARE(fired, events);
    // Compared without running the event loop, so the repaint has to happen inside SetPosition.
    QCOMPARE(paints.count, events);
}

// Writing 90 gives position 160 × 65535 / 320 = 32767.5, cut to 32767. That turns back into a
// sweep of 159.998, cut to 159, so the knob reads 91. Angles outside the sweep are clamped to its
// ends, unlike positions.
void TestRotary::degreeWritesPosition()
{
    Knob k;
    int fired = 0;
    k.knob->OnPositionChange = [&](QObject*) { ++fired; };
    k.knob->SetDegree(90);
    QCOMPARE(k.knob->Position(), 32767);
    QCOMPARE(int(k.knob->Degree()), 91);
    QCOMPARE(fired, 1);
    k.knob->SetDegree(300);
    QCOMPARE(int(k.knob->Degree()), 250);
    QCOMPARE(k.knob->Position(), 0);
    k.knob->SetDegree(-100);
    QCOMPARE(int(k.knob->Degree()), -70);
    QCOMPARE(k.knob->Position(), 65535);
}

// With Max at 10, an angle of 240 gives position 10 × 10 / 320 = 0.31, cut to 0, the position it
// already has. The angle is then not recomputed from the position, and neither event nor repaint
// follows.
void TestRotary::unchangedPositionKeepsNewDegree()
{
    Knob k;
    k.knob->SetMax(10);
    QVERIFY(k.host.showAndSettle());
    PaintCounter paints(k.knob);
    int fired = 0;
    k.knob->OnPositionChange = [&](QObject*) { ++fired; };
    k.knob->SetDegree(240);
    QCOMPARE(int(k.knob->Degree()), 240);
    QCOMPARE(k.knob->Position(), 0);
    QCOMPARE(fired, 0);
    QCOMPARE(paints.count, 0);
}

void TestRotary::limitsAndThickness()
{
    Knob k;
    k.knob->SetMin(-5);
    k.knob->SetMax(-1);
    QCOMPARE(k.knob->Min(), 0);
    QCOMPARE(k.knob->Max(), 65535);
    k.knob->SetThickness(20);
    QCOMPARE(int(k.knob->Thickness()), 9);
    // Moves the thickness off 9, so that the 9 read below can come only from -1, which selects the
    // greatest one allowed: 36 div 4.
    k.knob->SetThickness(3);
    k.knob->SetThickness(-1);
    QCOMPARE(int(k.knob->Thickness()), 9);
}

void TestRotary::paintMakesTheKnobSquare()
{
    Knob k;
    k.knob->SetBounds(0, 0, 10, 30);
    // Rendered for its side effect on the size: the shorter side sets the square, but 20 is the
    // least, so 10 × 30 becomes 20 × 20.
    k.knob->renderToImage();
    QCOMPARE(k.knob->size(), QSize(20, 20));
    k.knob->SetBounds(0, 0, 60, 40);
    k.knob->SetThickness(15); // 60 div 4
    const QImage image = k.knob->renderToImage();
    QCOMPARE(image.size(), QSize(40, 40));
    // Painting also cuts the thickness to the new limit, 40 div 4.
    QCOMPARE(int(k.knob->Thickness()), 10);
}

void TestRotary::ledColorAlwaysRepaints()
{
    Knob k;
    QVERIFY(k.host.showAndSettle());
    PaintCounter paints(k.knob);
    // Blue is refused and the LED stays red, yet this call repaints, and so does setting the equal
    // red next.
    k.knob->SetLedColor(clBlue);
    QCOMPARE(k.knob->LedColor(), clRed);
    k.knob->SetLedColor(clRed);
    QCOMPARE(paints.count, 2);
    k.knob->SetLedColor(clLime);
    QCOMPARE(k.knob->LedColor(), clLime);
    // At the starting angle the LED's cell has its corner at (12, 23); 3 pixels in from there lies
    // its body.
    QCOMPARE(pixel(k.knob->renderToImage(), 15, 26), clLime);
    k.knob->SetLedColor(clYellow);
    QCOMPARE(pixel(k.knob->renderToImage(), 15, 26), clYellow);
}

void TestRotary::disablingRepaintsWithDarkLed()
{
    Knob k;
    QVERIFY(k.host.showAndSettle());
    PaintCounter paints(k.knob);
    k.knob->SetEnabled(false);
    QCOMPARE(paints.count, 1);
    // TColor keeps red in the low byte, so this is red at half strength.
    QCOMPARE(pixel(k.knob->renderToImage(), 15, 26), TColor(0x000080));
}

// A left press turns the knob to the pointer and starts a drag without firing OnMouseDown; the
// right press at the end does fire it. A drag may not jump across the gap between the two ends of
// the sweep, while a press may. Most expected angles are one above the pointer's, because each
// goes through the position and back.
void TestRotary::mousePressAndDrag()
{
    Knob k;
    k.knob->SetPosition(32768);
    QVERIFY(k.host.showAndSettle());
    int downs = 0;
    k.knob->OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    // On the centre: dragging starts, nothing turns.
    press(k.knob, {18, 18});
    QCOMPARE(int(k.knob->Degree()), 90);
    moveTo(k.knob, {30, 18}); // 0 degrees, which the position settles at 1
    QCOMPARE(int(k.knob->Degree()), 1);
    release(k.knob, {30, 18});
    // Straight below the centre lies in the gap: the start of the sweep.
    press(k.knob, {18, 30});
    QCOMPARE(int(k.knob->Degree()), 250);
    release(k.knob, {18, 30});
    QCOMPARE(downs, 0);

    k.knob->SetDegree(-60); // the knob settles on -59
    press(k.knob, {13, 9}); // a press goes anywhere
    QCOMPARE(int(k.knob->Degree()), 120 + 1);
    release(k.knob, {13, 9});

    k.knob->SetDegree(-60);
    QVERIFY(k.knob->Degree() < 0);
    press(k.knob, {18, 18});
    moveTo(k.knob, {13, 9}); // 120 degrees: across the gap, refused
    QVERIFY(k.knob->Degree() < 0);
    // From -59 to 29 the way leads over the right side, clear of the gap, so this move is taken.
    moveTo(k.knob, {27, 13}); // 29 degrees
    QCOMPARE(int(k.knob->Degree()), 30);
    release(k.knob, {27, 13});

    // Settles at 201, near the other end of the sweep: dragging from there to 29 is refused as
    // well.
    k.knob->SetDegree(200);
    QVERIFY(k.knob->Degree() > 180);
    press(k.knob, {18, 18});
    moveTo(k.knob, {27, 13});
    QVERIFY(k.knob->Degree() > 180);
    release(k.knob, {27, 13});
    // After the release moves turn nothing.
    moveTo(k.knob, {13, 9}, Qt::NoButton);
    QVERIFY(k.knob->Degree() > 180);

    press(k.knob, {5, 5}, Qt::RightButton);
    QCOMPARE(downs, 1);
}

// Equal limits leave a range of 0, which cannot be divided by: the angle goes to the start of the
// sweep and any angle written gives the one possible position.
void TestRotary::equalLimitsRestAtStart()
{
    Knob k;
    k.knob->SetPosition(32768);
    k.knob->SetMin(5);
    k.knob->SetMax(5);
    k.knob->SetPosition(5);
    QCOMPARE(int(k.knob->Degree()), 250);
    k.knob->SetDegree(100);
    QCOMPARE(k.knob->Position(), 5);
}

void TestRotary::widestRange()
{
    // Position × 320 and the sweep × the range pass 32 bits here.
    Knob k;
    k.knob->SetMax(INT32_MAX);
    k.knob->SetPosition(INT32_MAX);
    QCOMPARE(int(k.knob->Degree()), -70);
    // 320 × 2^30 / (2^31 - 1) is just above 160; cut to 160 it gives 250 - 160 = 90.
    k.knob->SetPosition(1 << 30);
    QCOMPARE(int(k.knob->Degree()), 90);
    k.knob->SetDegree(-70);
    QCOMPARE(k.knob->Position(), INT32_MAX);
    k.knob->SetDegree(250);
    QCOMPARE(k.knob->Position(), 0);
}

void TestRotary::ringAndFace()
{
    // Across the middle row: the square in the knob's colour, the black outline, the ring
    // in BackColor, the face's outline, the face; the right edge ends at column 35.
    Knob k;
    k.knob->SetColor(clOlive);
    const QImage image = k.knob->renderToImage();
    QCOMPARE(image.size(), QSize(36, 36));
    // The LED rests in its start cell, from row 23 down, and leaves row 18 free. The columns
    // mirror each other: 0 and 35, 4 and 31, 5 and 30.
    const QList<QPair<int, TColor>> row = {{0, clBlack},  {1, clGray},  {3, clGray},   {4, clBlack},
                                           {5, clBlue},   {30, clBlue}, {31, clBlack}, {32, clGray},
                                           {34, clGray},  {35, clBlack}};
    for (const auto& [x, colour] : row)
        QVERIFY2(pixel(image, x, 18) == colour, qPrintable(QString::number(x)));
    QCOMPARE(pixel(image, 0, 0), clOlive);
    QCOMPARE(pixel(image, 35, 35), clOlive);
}

QTEST_MAIN(TestRotary)
#include "tst_rotary.moc"

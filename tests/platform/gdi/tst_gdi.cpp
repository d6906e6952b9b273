/*
 * Checks the drawing layer pixel by pixel: colours, shapes, regions, text, bitmap copies, the
 * bitmap registry and loading from disk. Small pictures are written as rows of letters; fromRows
 * turns them into bitmaps, the canvas draws, and toRows turns the result back into letters, so a
 * failed comparison shows the picture itself. Anti-aliasing or blending would show up as '?'. The
 * expected pictures rely on a new bitmap being white, and on rectangles, round rectangles and
 * ellipses leaving out their right and bottom coordinates.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/registry.h"
#include "platform/gdi/transparent.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace plat;

namespace {

// A bitmap drawn from rows of letters: each letter is one pixel, looked up in colours.
Bitmap fromRows(const QStringList& rows, const QHash<QChar, TColor>& colours)
{
    // The first row sets the width, so there has to be at least one row and the others should be
    // as long.
    Bitmap bitmap(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            bitmap.SetPixel(x, y, colours.value(rows[y][x]));
    return bitmap;
}

// The bitmap as rows of letters, the inverse of fromRows; '?' for a colour not named.
QStringList toRows(const Bitmap& bitmap, const QHash<QChar, TColor>& colours)
{
    QStringList rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        QString row;
        // key() searches the table by colour, so no two letters may share one: either letter could
        // come back, and toRows would no longer undo fromRows.
        for (int x = 0; x < bitmap.Width(); ++x)
            row += colours.key(bitmap.Pixel(x, y), QLatin1Char('?'));
        rows << row;
    }
    return rows;
}

// White is the dot because it is what a new bitmap holds, so untouched pixels read as empty space.
const QHash<QChar, TColor> kLetters = {
    {QLatin1Char('.'), clWhite}, {QLatin1Char('k'), clBlack}, {QLatin1Char('r'), clRed},
    {QLatin1Char('b'), clBlue},  {QLatin1Char('s'), clSilver}, {QLatin1Char('y'), clYellow},
    {QLatin1Char('g'), clLime},
};

} // namespace

class TestGdi : public QObject
{
    Q_OBJECT
private slots:
    void systemColors_data();
    void systemColors();
    void colorToPixel();
    void drawing_data();
    void drawing();
    void roundRect_data();
    void roundRect();
    void regionPointTest_data();
    void regionPointTest();
    void wrappedTextKeepsAmpersands();
    void wrappedTextBreaksAtBlanks();
    void copyModes();
    void brushCopyAndStretch();
    void transparentDraw();
    void silhouette_data();
    void silhouette();
    void registryIgnoresCase();
    void loadFromFile_data();
    void loadFromFile();
};

void TestGdi::systemColors_data()
{
    QTest::addColumn<TColor>("color");
    QTest::addColumn<TColor>("rgb");
    QTest::newRow("button face") << clBtnFace << TColor(0xC0C0C0);
    QTest::newRow("button shadow") << clBtnShadow << TColor(0x808080);
    QTest::newRow("button highlight") << clBtnHighlight << TColor(0xFFFFFF);
    QTest::newRow("window") << clWindow << TColor(0xFFFFFF);
    QTest::newRow("window text") << clWindowText << TColor(0x000000);
    // An index past the end of the system colours gives 0, which is black, and is not an error.
    QTest::newRow("index beyond the table") << SystemColor(40) << TColor(0);
    // A plain colour keeps its lower three bytes: 0x0200FF00 becomes 0x00FF00, which is lime.
    QTest::newRow("plain colour loses its top byte") << TColor(0x0200FF00) << clLime;
}

void TestGdi::systemColors()
{
    QFETCH(TColor, color);
    QFETCH(TColor, rgb);
    QCOMPARE(ColorToRGB(color), rgb);
}

void TestGdi::colorToPixel()
{
    // Red is the lowest byte of a colour and the highest of a pixel.
    QCOMPARE(ColorToQRgb(clRed), qRgb(255, 0, 0));
    QCOMPARE(ColorToQRgb(clBlue), qRgb(0, 0, 255));
    // A system colour is first resolved to its RGB value, 0x808080, and then turned into a pixel.
    QCOMPARE(ColorToQRgb(clBtnShadow), qRgb(128, 128, 128));
    // The outer bytes change places: red 0x12 becomes the lowest byte and blue 0x56 the highest,
    // giving 0x563412.
    QCOMPARE(QRgbToColor(qRgb(0x12, 0x34, 0x56)), TColor(0x563412));
}

void TestGdi::drawing_data()
{
    // The number selects the case in drawing() that draws the figure, so the two lists have to be
    // kept in step.
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("expected");
    // Pen black, brush red, on white 6 × 4.
    QTest::newRow("rectangle covers left..right-1")
        << 0 << QStringList{"......", ".kkkk.", ".kkkk.", "......"};
    // Rectangle(0, 0, 5, 3) covers columns 0 to 4 and rows 0 to 2. The pen takes the edge, which
    // leaves columns 1 to 3 of row 1 for the brush.
    QTest::newRow("rectangle fills inside with the brush")
        << 1 << QStringList{"kkkkk.", "krrrk.", "kkkkk.", "......"};
    QTest::newRow("line leaves out its end point")
        << 2 << QStringList{"kkkk..", "......", "......", "......"};
    // From (5, 3) to (5, 0) the pixels at y = 3, 2 and 1 are set. The point left out is the end of
    // the movement, not the lower or right one.
    QTest::newRow("vertical line upwards leaves out its end point")
        << 3 << QStringList{"......", ".....k", ".....k", ".....k"};
    // The corner (2, 0) is drawn because the second segment starts there; (2, 3) ends the line and
    // stays white.
    QTest::newRow("polyline leaves out only the last point")
        << 4 << QStringList{"kkk...", "..k...", "..k...", "......"};
    QTest::newRow("diagonal line")
        << 5 << QStringList{"k.....", ".k....", "..k...", "......"};
    QTest::newRow("ellipse within left..right-1, inside in the brush")
        << 6 << QStringList{".kkk..", "krrrk.", "krrrk.", ".kkk.."};
    // Unlike Rectangle, a polygon's outline includes its largest coordinates: corners at x = 4 and
    // y = 3 set column 4 and row 3.
    QTest::newRow("polygon outlined through every corner, filled inside")
        << 7 << QStringList{"kkkkk.", "krrrk.", "krrrk.", "kkkkk."};
}

void TestGdi::drawing()
{
    QFETCH(int, shape);
    QFETCH(QStringList, expected);
    Bitmap bitmap(6, 4);
    Canvas canvas(bitmap);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    switch (shape) {
    case 0:
        // Two rows high, so the edge uses up the whole figure and no brush colour shows.
        canvas.Rectangle(1, 1, 5, 3);
        break;
    case 1:
        canvas.Rectangle(0, 0, 5, 3);
        break;
    case 2:
        canvas.MoveTo(0, 0);
        canvas.LineTo(4, 0);
        break;
    case 3:
        canvas.MoveTo(5, 3);
        canvas.LineTo(5, 0);
        break;
    case 4: {
        // The array is passed without a count, so its length decides how many points are joined.
        const TPoint points[] = {{0, 0}, {2, 0}, {2, 3}};
        canvas.Polyline(points);
        break;
    }
    case 5:
        canvas.MoveTo(0, 0);
        canvas.LineTo(3, 3);
        break;
    case 6:
        canvas.Ellipse(0, 0, 5, 4);
        break;
    case 7: {
        // The first corner is not repeated: Polygon draws the closing side from (0, 3) to (0, 0)
        // itself.
        const TPoint points[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        canvas.Polygon(points);
        break;
    }
    }
    QCOMPARE(toRows(bitmap, kLetters), expected);
}

void TestGdi::roundRect_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<QStringList>("expected");
    // Pen black, brush red, (0, 0, 7, 7) on white 8 × 8.
    const QString inside = QStringLiteral("krrrrrk.");
    // The figure ends at 7, which is left out, so row 7 and column 7 of the 8 × 8 bitmap stay
    // white.
    const QString none = QStringLiteral("........");
    QTest::newRow("corners 4 x 4 cut one pixel, outline closed")
        << 4 << QStringList{".kkkkk..", inside, inside, inside, inside, inside, ".kkkkk..", none};
    QTest::newRow("no corners is a rectangle")
        << 0 << QStringList{"kkkkkkk.", inside, inside, inside, inside, inside, "kkkkkkk.", none};
    // The corner size of 20 is limited to the figure's 7 pixels, so the curves meet and no
    // straight side is left over from a larger radius.
    QTest::newRow("corners larger than the figure are cut to it: a circle")
        << 20 << QStringList{"..kkk...", ".krrrk..", inside, inside, inside, ".krrrk..", "..kkk...", none};
}

void TestGdi::roundRect()
{
    QFETCH(int, corner);
    QFETCH(QStringList, expected);
    Bitmap bitmap(8, 8);
    Canvas canvas(bitmap);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    canvas.RoundRect(0, 0, 7, 7, corner, corner);
    QCOMPARE(toRows(bitmap, kLetters), expected);
    // The region of the same coordinates covers the same pixels, edge included.
    const Region region = Region::RoundRect(0, 0, 7, 7, corner, corner);
    // The edge is black and the inside red, so "not white" means covered. The loop also visits the
    // pixels outside the figure, where the region has to say no.
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            QCOMPARE(region.PtInRegion(x, y), bitmap.Pixel(x, y) != clWhite);
}

void TestGdi::regionPointTest_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    // 0: round rectangle (10, 8, 116, 31) with 8 × 8 corners; 1: triangle (0,0) (10,0)
    // (0,10); 2: a five-pointed star drawn in one stroke, its middle wound twice.
    QTest::newRow("round rectangle, middle") << 0 << QPoint(60, 20) << true;
    // The left coordinate belongs to the region while the right one does not: x = 10 is in, x =
    // 116 is out.
    QTest::newRow("round rectangle, left column") << 0 << QPoint(10, 20) << true;
    QTest::newRow("round rectangle, right edge left out") << 0 << QPoint(116, 20) << false;
    QTest::newRow("round rectangle, bottom edge left out") << 0 << QPoint(60, 31) << false;
    // The top row ends at x = 115, so (114, 8) lies in the part the curve cuts off. The next row
    // reaches further out, and (112, 9) is inside.
    QTest::newRow("round rectangle, cut corner") << 0 << QPoint(114, 8) << false;
    QTest::newRow("round rectangle, inside the corner's curve") << 0 << QPoint(112, 9) << true;
    QTest::newRow("triangle, inside") << 1 << QPoint(4, 4) << true;
    // The slope runs where x + y = 10. (4, 4) adds up to 8 and is inside; (5, 5) lies on the slope
    // itself and counts as outside.
    QTest::newRow("triangle, beyond its slope") << 1 << QPoint(5, 5) << false;
    QTest::newRow("triangle, right end left out") << 1 << QPoint(10, 0) << false;
    QTest::newRow("star, a point") << 2 << QPoint(50, 5) << true;
    // The stroke goes round the middle twice. An even-odd fill would leave a hole there; this row
    // requires the middle to be covered.
    QTest::newRow("star, middle wound twice") << 2 << QPoint(50, 50) << true;
    QTest::newRow("star, between two points") << 2 << QPoint(20, 80) << false;
}

void TestGdi::regionPointTest()
{
    QFETCH(int, shape);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    const TPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    // The order of the points makes the star: each side crosses to a far corner, and the region
    // closes the last one back to (50, 0).
    const TPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    const Region region = shape == 0   ? Region::RoundRect(10, 8, 116, 31, 8, 8)
                          : shape == 1 ? Region::Polygon(triangle)
                                       : Region::Polygon(star);
    QCOMPARE(region.PtInRegion(point.x(), point.y()), inside);
}

// "&" is text: the wrapped text is exactly what the toolkit draws for the plain string.
void TestGdi::wrappedTextKeepsAmpersands()
{
    // Holds a single and a double ampersand: treating "&" as a shortcut mark would drop one or
    // underline the letter after it.
    const QString text = QStringLiteral("R&D && Co");
    Bitmap drawn(200, 40);
    Canvas canvas(drawn);
    canvas.Font.Face = ArialFont(16, true);
    canvas.Font.Color = clBlue;
    canvas.Brush.Style = bsClear;
    canvas.DrawText(Rect(0, 0, 200, 40), text);

    Bitmap plain(200, 40);
    QFont face = ArialFont(16, true);
    // Has to match the way the canvas draws its text, since the two images are compared pixel by
    // pixel.
    face.setStyleStrategy(QFont::NoAntialias);
    {
        QPainter painter(&plain.Image());
        painter.setFont(face);
        painter.setPen(QColor(Qt::blue));
        // QPainter places text by its baseline, while DrawText starts at the top of the rectangle.
        // Moving down by the ascent brings both to the same height.
        painter.drawText(QPoint(0, QFontMetrics(face).ascent()), text);
    }
    QCOMPARE(drawn.Image(), plain.Image());
}

void TestGdi::wrappedTextBreaksAtBlanks()
{
    Bitmap bitmap(200, 60);
    Canvas canvas(bitmap);
    canvas.Font.Face = ArialFont(16);
    canvas.Font.Color = clBlack;
    canvas.Brush.Style = bsClear;
    const QFontMetrics metrics(canvas.Font.Face);
    // A width of word + 2 holds one "Store" but not two, which forces the break at the blank.
    const int word = metrics.horizontalAdvance(QStringLiteral("Store"));
    const int lineHeight = metrics.height();

    // The result is as wide as the text itself, not the 200 pixels offered.
    QCOMPARE(canvas.CalcTextRect(200, QStringLiteral("Store Store")),
             Rect(0, 0, metrics.horizontalAdvance(QStringLiteral("Store Store")), lineHeight));
    // The blank at the break takes no room: both lines are exactly one word wide.
    QCOMPARE(canvas.CalcTextRect(word + 2, QStringLiteral("Store Store")), Rect(0, 0, word, 2 * lineHeight));
    // Line feeds break as well, and here they give three lines where the width alone would have to
    // decide.
    QCOMPARE(canvas.CalcTextRect(word + 2, QStringLiteral("Store\nStore\nStore")), Rect(0, 0, word, 3 * lineHeight));
    // A word wider than the width runs over it.
    QCOMPARE(canvas.CalcTextRect(10, QStringLiteral("Store")), Rect(0, 0, word, lineHeight));

    // Drawing has to wrap just as CalcTextRect measured, which the searches for ink below confirm
    // line by line.
    canvas.DrawText(Rect(0, 0, word + 2, 60), QStringLiteral("Store Store"));
    // Searches columns left to right - 1 and rows top to bottom - 1 for a pixel that is not white.
    auto inkIn = [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (bitmap.Pixel(x, y) != clWhite)
                    return true;
        return false;
    };
    QVERIFY(inkIn(0, lineHeight, 0, word));
    QVERIFY(inkIn(lineHeight, 2 * lineHeight, 0, word));
    // Nothing may be drawn to the right of the rectangle, nor, in the next check, below the second
    // line.
    QVERIFY(!inkIn(0, 60, word + 2, 200));
    QVERIFY(!inkIn(2 * lineHeight, 60, 0, 200));
}

void TestGdi::copyModes()
{
    Bitmap target = fromRows({"rr..", "rr.."}, kLetters);
    const Bitmap source = fromRows({"bk", "kb"}, kLetters);
    Canvas canvas(target);
    // Source and target have the same size here, so the pixels are copied one to one into the
    // white half.
    canvas.CopyRect(Rect(2, 0, 4, 2), source, Rect(0, 0, 2, 2));
    QCOMPARE(toRows(target, kLetters), (QStringList{"rrbk", "rrkb"}));
    // OR onto red: blue becomes fuchsia, black leaves red.
    canvas.CopyMode = cmSrcPaint;
    // As colour values, red 0x0000FF or blue 0xFF0000 gives 0xFF00FF, fuchsia; black is 0 and
    // changes nothing.
    canvas.CopyRect(Rect(0, 0, 2, 2), source, Rect(0, 0, 2, 2));
    QCOMPARE(target.Pixel(0, 0), clFuchsia);
    QCOMPARE(target.Pixel(1, 0), clRed);
    // Parts of the source outside the target are clipped, not wrapped.
    canvas.CopyMode = cmSrcCopy;
    canvas.Draw(3, 1, source);
    // With the source at (3, 1) in a 4 × 2 target, only its top left pixel falls inside.
    QCOMPARE(target.Pixel(3, 1), clBlue);
    // The source's blue pixel (1, 1) would land at (4, 2). Wrapped round, that is (0, 0), so the
    // fuchsia there would turn blue.
    QCOMPARE(target.Pixel(0, 0), clFuchsia);
}

void TestGdi::brushCopyAndStretch()
{
    const Bitmap source = fromRows({"gk", "kg"}, kLetters);
    Bitmap target(4, 2);
    Canvas canvas(target);
    canvas.Brush.Color = clYellow;
    // Lime pixels of the source are replaced by the brush colour and the others copied, so "gk"
    // arrives as "yk". The right half of the target is not touched.
    canvas.BrushCopy(Rect(0, 0, 2, 2), source, Rect(0, 0, 2, 2), clLime);
    QCOMPARE(toRows(target, kLetters), (QStringList{"yk..", "ky.."}));

    Bitmap stretched(4, 4);
    Canvas stretchedCanvas(stretched);
    // Twice the size turns each pixel into a 2 × 2 block. Smoothing would mix lime with black and
    // give colours that toRows shows as '?'.
    stretchedCanvas.StretchDraw(Rect(0, 0, 4, 4), source);
    QCOMPARE(toRows(stretched, kLetters), (QStringList{"ggkk", "ggkk", "kkgg", "kkgg"}));
}

void TestGdi::transparentDraw()
{
    Bitmap target = fromRows({"bbbb", "bbbb", "bbbb"}, kLetters);
    const Bitmap picture = fromRows({"sr", "rs"}, kLetters);
    Canvas canvas(target);
    // Silver marks the holes: the picture's two silver pixels leave blue at (1, 1) and (2, 2), and
    // its red ones go to (2, 1) and (1, 2).
    DrawTransparentBitmap(canvas, picture, 1, 1, clSilver);
    QCOMPARE(toRows(target, kLetters), (QStringList{"bbbb", "bbrb", "brbb"}));
    // Drawn partly outside: what lies outside is dropped.
    DrawTransparentBitmap(canvas, picture, 3, 2, clSilver);
    // Only the picture's top left pixel falls inside, and as it is silver, the blue below it
    // remains.
    QCOMPARE(target.Pixel(3, 2), clBlue);
}

void TestGdi::silhouette_data()
{
    QTest::addColumn<TColor>("key");
    // TColor(-1) stands for no source background, so that the key alone decides what is
    // background.
    QTest::addColumn<TColor>("background");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("figure in the colour on the key")
        << clSilver << TColor(-1) << QStringList{"sry", "kss"} << QStringList{"sbb", "bss"};
    // With a black key the figure is not separated: even the pixels that equal the key come out
    // blue.
    QTest::newRow("black key: the whole rectangle")
        << clBlack << TColor(-1) << QStringList{"kry", "kkk"} << QStringList{"bbb", "bbb"};
    // Yellow now counts as background too and is written in the key colour: "sry" becomes "sbs",
    // where the first row of this table gave "sbb".
    QTest::newRow("source background counts as background")
        << clSilver << clYellow << QStringList{"sry", "kss"} << QStringList{"sbs", "bss"};
}

void TestGdi::silhouette()
{
    QFETCH(TColor, key);
    QFETCH(TColor, background);
    QFETCH(QStringList, source);
    QFETCH(QStringList, expected);
    // Starts without a size; MakeSilhouette has to give it that of the source, or toRows would
    // return other rows.
    Bitmap result;
    MakeSilhouette(fromRows(source, kLetters), result, clBlue, key, background);
    QCOMPARE(toRows(result, kLetters), expected);
}

void TestGdi::registryIgnoresCase()
{
    int made = 0;
    RegisterBitmap(QStringLiteral("Probe"), [&made] {
        ++made;
        return Bitmap(3, 2);
    });
    QVERIFY(HasBitmap(QStringLiteral("PROBE")));
    QCOMPARE(LoadBitmap(QStringLiteral("probe")).Width(), 3);
    QCOMPARE(LoadBitmap(QStringLiteral("pRoBe")).Height(), 2);
    // One check and two loads in three spellings ran the function once, so the registry keeps the
    // bitmap it made.
    QCOMPARE(made, 1);
    // A loaded copy is the caller's own.
    Bitmap mine = LoadBitmap(QStringLiteral("Probe"));
    // Painting on the loaded bitmap must not reach the one in the registry: the next load still
    // has white at (0, 0).
    mine.SetPixel(0, 0, clRed);
    QCOMPARE(LoadBitmap(QStringLiteral("Probe")).Pixel(0, 0), clWhite);
    // An unknown name gives an empty bitmap, so callers have to ask Empty().
    QVERIFY(LoadBitmap(QStringLiteral("nothing by that name")).Empty());
}

void TestGdi::loadFromFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads");
    QTest::newRow("a bitmap") << "whole" << true;
    QTest::newRow("cut off after the header") << "cut" << false;
    QTest::newRow("a text file") << "text" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("claims a huge size") << "huge" << false;
    // Opening a FIFO for reading can wait until somebody writes to it. The load has to fail here
    // and not hang.
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a link to a bitmap") << "link" << true;
}

void TestGdi::loadFromFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    // Saved by Qt first, so the damaged kinds below start from a file that is valid in every other
    // respect.
    QVERIFY(image.save(path, "BMP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (kind == "cut") {
        // The two BMP headers take 14 + 40 = 54 bytes, which leaves 6 bytes of pixels: the size is
        // readable, but the picture is not complete.
        bytes.truncate(60);
    } else if (kind == "text") {
        bytes = "not a picture\n";
    } else if (kind == "huge") {
        // Width and height in the info header: 100000 × 100000.
        const char side[] = {'\xA0', '\x86', '\x01', '\x00'};
        // Width is stored at byte 18 and height at byte 22, lowest byte first. The length 4 is
        // passed because the array contains a zero byte and has no terminator.
        bytes.replace(18, 4, side, 4);
        bytes.replace(22, 4, side, 4);
    }
    // Emptying the file also brings the position back from the end that readAll reached, so the
    // new bytes start at 0.
    file.resize(0);
    file.write(bytes);
    file.close();
    // The name has to be free before a FIFO or folder can take it. For "missing" the removal is
    // the whole preparation.
    if (kind == "missing" || kind == "fifo" || kind == "folder")
        QFile::remove(path);
    if (kind == "fifo" || kind == "folder")
        QVERIFY(MakeOddFile(path, kind));
    const QString opened = kind == "link" ? dir.filePath(QStringLiteral("linked.bmp")) : path;
    if (kind == "link")
        QVERIFY(QFile::link(path, opened));

    // Its size differs from the 5 × 3 of the file, so the width tells whether the load replaced
    // it.
    Bitmap bitmap(2, 2);
    QCOMPARE(bitmap.LoadFromFile(opened), loads);
    if (loads) {
        QCOMPARE(bitmap.Width(), 5);
        // The corner farthest from the origin, so the picture has to be there in its full size.
        QCOMPARE(bitmap.Pixel(4, 2), clRed);
    } else {
        QCOMPARE(bitmap.Width(), 2); // left as it was
    }
}

// Fonts and text metrics need a GUI application object, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(TestGdi)
#include "tst_gdi.moc"

#include "controls/ledlabel.h"

#include "platform/gdi/canvas.h"
#include "platform/gdi/registry.h"

using namespace plat;

namespace {

constexpr int kCellWidth = 17;
constexpr int kCellHeight = 30;
constexpr int kMaxCaptionLength = 255;
// The strip's figures are drawn in this colour; it is replaced by LitColor.
constexpr TColor kFigureColor = clLime;

bool isDigitOrSpace(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ');
}

} // namespace

TLEDLabel::TLEDLabel(QWidget* parent) : Control(parent), FCellBitmap(kCellWidth, kCellHeight)
{
    FDigitStrip = LoadBitmap(QStringLiteral("DIGIT"));
    resize(kCellWidth, kCellHeight);
}

void TLEDLabel::SetCaption(const QString& caption)
{
    FCaption = caption.left(kMaxCaptionLength);
    Repaint();
}

void TLEDLabel::SetLitColor(TColor color)
{
    if (color == FLitColor)
        return;
    FLitColor = color;
    Repaint();
}

void TLEDLabel::SetColumns(int16_t columns)
{
    if (columns == FColumns)
        return;
    FColumns = columns;
    // An empty caption asks for -1 columns; the control then has no width.
    resize(std::max(0, FColumns * kCellWidth), kCellHeight);
}

qsizetype TLEDLabel::shownLength() const
{
    // The text shown ends at a zero character, should it hold one.
    const qsizetype zero = FCaption.indexOf(QChar(0));
    return zero < 0 ? FCaption.size() : zero;
}

void TLEDLabel::prepaint()
{
    const qsizetype n = shownLength();
    SetColumns(static_cast<int16_t>(n - 1));
    // Any character shown that is neither a digit nor a space is drawn, and kept, as a point.
    for (qsizetype i = 0; i < n; ++i)
        if (!isDigitOrSpace(FCaption[i]))
            FCaption[i] = QLatin1Char('.');
}

void TLEDLabel::paint(Canvas& canvas)
{
    canvas.Brush.Color = clBlack;
    canvas.FillRect(Rect(0, 0, Width(), Height()));
    int cell = 0;
    for (const QChar c : QStringView(FCaption).left(shownLength())) {
        // The point is drawn over the cell of the character before it.
        if (c == QLatin1Char('.'))
            --cell;
        if (cell < 0)
            cell = 0;
        DrawDigit(canvas, cell, c);
        ++cell;
    }
}

void TLEDLabel::DrawDigit(Canvas& canvas, int cell, QChar character)
{
    int stripCell = 0;
    int x = kCellWidth * cell;
    if (character == QLatin1Char('.')) {
        // Two pixels on: the dot lands on this cell's last column and the next one's first.
        x += 2;
    } else if (character >= QLatin1Char('0') && character <= QLatin1Char('9')) {
        stripCell = character.unicode() - '0' + 1;
    } else {
        return;
    }
    Canvas cellCanvas(FCellBitmap);
    cellCanvas.Brush.Color = FLitColor;
    const int sourceLeft = kCellWidth * stripCell;
    cellCanvas.BrushCopy(Rect(0, 0, kCellWidth, kCellHeight), FDigitStrip,
                         Rect(sourceLeft, 0, sourceLeft + kCellWidth, kCellHeight), kFigureColor);
    // ORed onto black, so that the point combines with the figure under it.
    canvas.CopyMode = cmSrcPaint;
    canvas.CopyRect(Rect(x, 0, x + kCellWidth, kCellHeight), FCellBitmap, Rect(0, 0, kCellWidth, kCellHeight));
}

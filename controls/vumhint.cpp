#include "controls/vumhint.h"

#include "platform/gdi/region.h"
#include "platform/gdi/screencapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

// The live components in the order they were made.
std::vector<TVumHint*>& vumHints()
{
    static std::vector<TVumHint*> hints;
    return hints;
}

// Body and tail around the text: the window is this much wider and taller than the
// rectangle of the text.
constexpr int kExtraWidth = 16;
constexpr int kExtraHeightUp = 20;
constexpr int kExtraHeightDown = 29;

bool isUp(THintDirection direction)
{
    return direction == hdUpRight || direction == hdUpLeft;
}

// Turns hints off and on again: the application frees its hint window and makes one of
// the class now set.
void renewHintWindow()
{
    plat::SetShowHint(!plat::ShowHint());
    plat::SetShowHint(!plat::ShowHint());
}

// The four Try routines: each records its direction on entry and hands over to another
// one while its balloon does not fit. A routine entered a second time ends the search.
class Placer
{
public:
    Placer(QPoint pointer, QSize textSize, QSize screen)
        : X(pointer.x()), Y(pointer.y()), W(textSize.width() + kExtraWidth), Hu(textSize.height() + kExtraHeightUp),
          Hd(textSize.height() + kExtraHeightDown), mScreen(screen)
    {
    }

    THintPlacement Place(THintDirection start)
    {
        tryDirection(start);
        return mFound ? mResult : clamped(start);
    }

private:
    void tryDirection(THintDirection d)
    {
        switch (d) {
        case hdUpRight:
            TryUpRight();
            break;
        case hdUpLeft:
            TryUpLeft();
            break;
        case hdDownRight:
            TryDownRight();
            break;
        case hdDownLeft:
            TryDownLeft();
            break;
        }
    }

    bool enter(THintDirection d)
    {
        const unsigned bit = 1u << d;
        if (mEntered & bit)
            return false;
        mEntered |= bit;
        return true;
    }

    bool rightFails() const { return X + W > mScreen.width(); }
    bool leftFails() const { return X + 6 - W < 0; }
    bool upFails() const { return Y - 5 - Hu < 0; }
    bool downFails() const { return Y + 15 + Hd > mScreen.height(); }

    void TryUpRight()
    {
        if (!enter(hdUpRight))
            return;
        if (rightFails())
            TryUpLeft();
        else if (upFails())
            TryDownRight();
        else
            found(hdUpRight);
    }

    void TryUpLeft()
    {
        if (!enter(hdUpLeft))
            return;
        if (leftFails())
            TryUpRight();
        else if (upFails())
            TryDownLeft();
        else
            found(hdUpLeft);
    }

    void TryDownRight()
    {
        if (!enter(hdDownRight))
            return;
        if (rightFails())
            TryDownLeft();
        else if (downFails())
            TryUpRight();
        else
            found(hdDownRight);
    }

    void TryDownLeft()
    {
        if (!enter(hdDownLeft))
            return;
        if (leftFails())
            TryDownRight();
        else if (downFails())
            TryUpLeft();
        else
            found(hdDownLeft);
    }

    QPoint corner(THintDirection d) const
    {
        const int left = (d == hdUpRight || d == hdDownRight) ? X : X + 6 - W;
        const int top = isUp(d) ? Y - 5 - Hu : Y + 15;
        return QPoint(left, top);
    }

    void found(THintDirection d)
    {
        mFound = true;
        mResult = {d, corner(d)};
    }

    // The starting direction with its corner moved onto the screen; a balloon larger than
    // the screen keeps its corner at the screen's edge.
    THintPlacement clamped(THintDirection d) const
    {
        const QPoint at = corner(d);
        const int H = isUp(d) ? Hu : Hd;
        return {d, QPoint(std::clamp(at.x(), 0, std::max(0, mScreen.width() - W)),
                          std::clamp(at.y(), 0, std::max(0, mScreen.height() - H)))};
    }

    const int X, Y, W, Hu, Hd;
    const QSize mScreen;
    unsigned mEntered = 0;
    bool mFound = false;
    THintPlacement mResult;
};

} // namespace

TVumHint::TVumHint(QObject* owner) : QObject(owner)
{
    vumHints().push_back(this);
    plat::SetHintPause(uint32_t(FHintPauseTime));
    FHintFont.Face = QFont(QStringLiteral("MS Sans Serif"));
    FHintFont.Face.setPointSize(12);
    FHintFont.Face.setBold(true);
    FHintFont.Face.setItalic(true);
    FHintFont.Color = plat::clBlue;
    install();
}

TVumHint::~TVumHint()
{
    auto& hints = vumHints();
    hints.erase(std::remove(hints.begin(), hints.end(), this), hints.end());
    // Without a component the balloons have no settings: the toolkit's tooltips return.
    if (hints.empty()) {
        plat::SetHintWindowClass({});
        renewHintWindow();
    }
}

void TVumHint::SetHintFont(const plat::Canvas::FontState& font)
{
    FHintFont = font;
    renewHintWindow();
    ApplyHintFont();
}

void TVumHint::SetHintPauseTime(int16_t ms)
{
    if (ms == FHintPauseTime)
        return;
    FHintPauseTime = ms;
    plat::SetHintPause(uint32_t(std::max<int16_t>(ms, 0)));
}

void TVumHint::Loaded()
{
    install();
}

void TVumHint::install()
{
    plat::SetHintWindowClass([] { return new TNewHint(); });
    renewHintWindow();
    ApplyHintFont();
}

void TVumHint::ApplyHintFont()
{
    // The machinery measures a hint with the window's canvas font, so the window's size
    // fits the balloon's text.
    if (auto* window = qobject_cast<TNewHint*>(plat::HintWindow()))
        window->CanvasFont = FHintFont;
}

TVumHint* FindVumHint()
{
    const auto& hints = vumHints();
    return hints.empty() ? nullptr : hints.front();
}

THintPlacement PlaceBalloon(QPoint pointer, QSize textSize, QSize screenSize, THintDirection start)
{
    return Placer(pointer, textSize, screenSize).Place(start);
}

TNewHint::TNewHint(QWidget* parent)
    : THintWindow(parent)
    , mCapture(plat::Service<plat::ScreenCapture>::Get())
    , mTransparent(!mCapture.CanCapture())
{
    // Drawn in the desktop's colour where nothing is captured.
    SetColor(plat::clBackground);
    if (mTransparent) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAttribute(Qt::WA_TranslucentBackground);
    }
}

THintPlacement TNewHint::PlaceHint(const plat::TRect& rect)
{
    const QPoint pointer = plat::GetCursorPos();
    QWidget* control = plat::FindDragTarget(pointer);
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);

    // The handler's choice holds during this placement only.
    THintDirection direction = FSettings->HintDirection();
    const THintDirection former = direction;
    if (FSettings->OnSelectHintDirection) {
        FSettings->OnSelectHintDirection(control, direction);
        FSettings->SetHintDirection(direction);
    }
    THintPlacement placement =
        PlaceBalloon(pointer - area.topLeft(), QSize(rect.Width(), rect.Height()), area.size(), direction);
    FSettings->SetHintDirection(former);
    placement.Corner += area.topLeft();
    return placement;
}

void TNewHint::ActivateHint(const plat::TRect& rect, const QString& hint)
{
    BackBitmap = plat::Bitmap();
    SetCaption(hint);
    FSettings = FindVumHint();
    if (!FSettings) {
        hide();
        QToolTip::showText(plat::GetCursorPos(), hint);
        return;
    }
    const THintPlacement placement = PlaceHint(rect);
    FPlacedDirection = placement.Direction;
    const int W = rect.Width() + kExtraWidth;
    const int H = rect.Height() + (isUp(FPlacedDirection) ? kExtraHeightUp : kExtraHeightDown);
    setGeometry(placement.Corner.x(), placement.Corner.y(), W, H);
    BackBitmap.SetSize(W, H);
    // Taken before the window shows, so the picture is the screen without the balloon.
    const plat::TRect area = plat::Rect(placement.Corner.x(), placement.Corner.y(), placement.Corner.x() + W,
                                        placement.Corner.y() + H);
    if (!mTransparent && !mCapture.Capture(area, BackBitmap)) {
        plat::Canvas canvas(BackBitmap);
        canvas.Brush.Color = plat::clBackground;
        canvas.FillRect(plat::Rect(0, 0, W, H));
    }
    show();
    repaint();
}

plat::Bitmap TNewHint::drawBalloon(plat::Bitmap face) const
{
    if (!FSettings || face.Empty())
        return face;
    const int W = face.Width();
    const int H = face.Height();
    const bool up = isUp(FPlacedDirection);
    plat::Canvas canvas(face);

    const plat::TRect textRect = plat::Rect(8, up ? 3 : 3 + 15, W, H);
    plat::TPoint P1, P2, P3, S1, S2, S3;
    switch (FPlacedDirection) {
    case hdUpRight:
        P1 = {10, H - 15}, P2 = {20, H - 15}, P3 = {0, H};
        S1 = {12, H - 15}, S2 = {25, H - 15}, S3 = {12, H};
        break;
    case hdUpLeft:
        P1 = {W - 26, H - 15}, P2 = {W - 16, H - 15}, P3 = {W - 6, H};
        S1 = {W - 33, H - 15}, S2 = {W - 11, H - 15}, S3 = {W - 6, H};
        break;
    case hdDownRight:
        P1 = {10, 15}, P2 = {20, 15}, P3 = {0, 0};
        break;
    case hdDownLeft:
        P1 = {W - 26, 15}, P2 = {W - 16, 15}, P3 = {W - 6, 0};
        break;
    }

    // The shadow: every second pixel, where x + y is even, of the strips along the right
    // and bottom edges that lie in the shadow's shape. Bounds are inclusive.
    const plat::TColor shadow = FSettings->HintShadowColor();
    auto dots = [&](const plat::Region& shape, int x0, int x1, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((x + y) % 2 == 0 && shape.PtInRegion(x, y))
                    canvas.SetPixel(x, y, shadow);
    };
    if (up) {
        const plat::Region body = plat::Region::RoundRect(10, 8, W, H - 9, 8, 8);
        dots(body, W - 14, W, 8, H - 14);
        dots(body, 10, W, H - 14, H - 9);
        const plat::TPoint tail[] = {S1, S2, S3};
        dots(plat::Region::Polygon(tail), S1.X, S2.X, S1.Y, S3.Y);
    } else {
        const plat::Region body = plat::Region::RoundRect(10, 23, W, H - 2, 8, 8);
        dots(body, W - 14, W, 23, H - 8);
        dots(body, 10, W, H - 8, H - 2);
    }

    canvas.Pen.Color = plat::clBlack;
    canvas.Brush.Color = FSettings->HintColor();
    canvas.Brush.Style = plat::bsSolid;
    if (up)
        canvas.RoundRect(0, 0, W - 6, H - 14, 9, 9);
    else
        canvas.RoundRect(0, 15, W - 6, H - 8, 9, 9);

    // The fill-coloured line first takes the body's outline away where the tail joins it.
    canvas.Pen.Color = FSettings->HintColor();
    canvas.MoveTo(P1.X, P1.Y);
    canvas.LineTo(P2.X, P2.Y);
    canvas.Pen.Color = plat::clBlack;
    const plat::TPoint tail[] = {P1, P2, P3};
    canvas.FillRegion(plat::Region::Polygon(tail));
    canvas.MoveTo(P2.X, P2.Y);
    canvas.LineTo(P3.X, P3.Y);
    canvas.LineTo(P1.X, P1.Y);

    canvas.Brush.Style = plat::bsClear;
    canvas.Font = FSettings->HintFont();
    canvas.DrawText(textRect, Caption());
    return face;
}

void TNewHint::paint(plat::Canvas& canvas)
{
    canvas.Draw(0, 0, drawBalloon(BackBitmap));
}

QImage TNewHint::transparentBalloon() const
{
    // Drawn once over white and once over black: where the two agree the balloon covers
    // the pixel, everywhere else the window is clear.
    plat::Bitmap onWhite(width(), height());
    plat::Bitmap onBlack(width(), height());
    if (onWhite.Empty())
        return QImage();
    onBlack.Image().fill(plat::ColorToQRgb(plat::clBlack));
    const QImage white = drawBalloon(onWhite).Image();
    const QImage black = drawBalloon(onBlack).Image();
    QImage result(white.size(), QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto* w = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            out[x] = w[x] == b[x] ? (w[x] | 0xFF000000u) : 0u;
    }
    return result;
}

void TNewHint::paintEvent(QPaintEvent* event)
{
    if (!mTransparent) {
        THintWindow::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, transparentBalloon());
}

// bench_hint: 200 activations of a two-line balloon hint on the offscreen platform, the
// screen's picture given by a capture of our own. Prints the mean time from activation to
// the painted balloon (placement, capture, paint); exit code 1 above 5 ms, or when no
// balloon was painted.
#include "controls/vumhint.h"
#include "platform/gdi/font.h"
#include "platform/gdi/screencapture.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>

namespace {

constexpr int kActivations = 200;
constexpr double kLimitMs = 5.0;
constexpr qint64 kGiveUpMs = 1000;

QtMessageHandler standardHandler = nullptr;

// The offscreen platform cannot stack windows and says so at every showing of a hint.
void quietRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("does not support raise()")))
        standardHandler(type, context, message);
}

// A screen of one grey.
class GreyScreen : public plat::ScreenCapture
{
public:
    bool CanCapture() const override { return true; }
    bool Capture(const plat::TRect& area, plat::Bitmap& picture) override
    {
        plat::Bitmap grey(area.Width(), area.Height());
        grey.Image().fill(plat::ColorToQRgb(plat::clSilver));
        picture = grey;
        return true;
    }
};

class PaintCount : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    standardHandler = qInstallMessageHandler(quietRaiseWarnings);
    TVumHint hints;
    hints.SetHintDirection(hdDownRight);
    hints.SetHintColor(plat::clLime);
    hints.SetHintFont({plat::ArialFont(16, true), plat::clBlue});
    GreyScreen screen;
    const plat::Service<plat::ScreenCapture>::Override useCapture(screen);
    TNewHint balloon;
    balloon.CanvasFont = hints.HintFont();
    PaintCount count;
    balloon.installEventFilter(&count);
    QCursor::setPos(300, 300);

    const QString hint = QStringLiteral("Drag the knob to\nadjust Master Volume");
    const plat::TRect rect = balloon.CalcHintRect(800, hint);
    QElapsedTimer timer;
    qint64 totalNs = 0;
    for (int i = 0; i < kActivations; ++i) {
        const int paintsBefore = count.paints;
        timer.start();
        balloon.ActivateHint(rect, hint);
        // A window just shown paints once the platform has exposed it.
        while (count.paints == paintsBefore && timer.elapsed() < kGiveUpMs)
            QCoreApplication::processEvents();
        totalNs += timer.nsecsElapsed();
        balloon.hide();
    }
    const double meanMs = double(totalNs) / kActivations / 1e6;
    std::printf("bench_hint: %d activations of a %dx%d balloon, mean %.3f ms to the painted balloon (limit %.1f ms), "
                "%d paints\n",
                kActivations, balloon.width(), balloon.height(), meanMs, kLimitMs, count.paints);
    return count.paints >= kActivations && meanMs <= kLimitMs ? 0 : 1;
}

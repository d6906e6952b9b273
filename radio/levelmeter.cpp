/*
 * Turns buffers of 8-bit stereo samples into an oscilloscope picture or a pair of peak levels.
 * Clear gives the shared bitmap its size and DrawWave reuses that size, so Clear has to run first,
 * and again if the picture is resized. Both draw into the bitmap and then copy it to the label,
 * while LevelsOf only computes and leaves showing the levels to its caller.
 */
#include "radio/levelmeter.h"

#include "platform/core/arith.h"
#include "platform/gdi/canvas.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace radio {

namespace {
constexpr int kSilence = 128;
}

LevelMeter::LevelMeter(QLabel* picture, std::vector<QWidget*> barView)
    : mPicture(picture), mBarView(std::move(barView))
{
}

void LevelMeter::Clear()
{
    AmpBitmap.SetSize(mPicture->width(), mPicture->height());
    const int w = AmpBitmap.Width();
    const int h = AmpBitmap.Height();
    plat::Canvas canvas(AmpBitmap);
    canvas.Brush.Color = plat::clBlack;
    canvas.FillRect(plat::Rect(0, 0, w, h));
    canvas.Pen.Color = plat::clAqua;
    canvas.MoveTo(0, h / 2);
    canvas.LineTo(w, h / 2);
    showBitmap();
}

void LevelMeter::DrawWave(const uint8_t* data, int32_t len)
{
    const int w = AmpBitmap.Width();
    const int h = AmpBitmap.Height();
    plat::Canvas canvas(AmpBitmap);
    canvas.Brush.Color = plat::clBlack;
    canvas.FillRect(plat::Rect(0, 0, w, h));
    // A sample of 255 lands on row h, just below the picture, and is left out.
    const double xs = double(w) / len;
    const double ys = h / 255.0;
    canvas.Pen.Color = plat::clAqua;
    canvas.MoveTo(0, int(plat::Trunc(ys * data[0])));
    // Four bytes are two stereo frames, so each step lands on a left sample. With len 1024 the
    // last k is 255 and i is 1020, still inside the buffer.
    for (int32_t k = 1; k <= len / 4 - 1; ++k) {
        const int32_t i = 4 * k;
        canvas.LineTo(int(plat::Trunc(xs * i)), int(plat::Trunc(ys * data[i])));
    }
    showBitmap();
}

void LevelMeter::ShowOscilloscope(bool show)
{
    for (QWidget* widget : mBarView)
        widget->setVisible(!show);
    mPicture->setVisible(show);
}

LevelMeter::Levels LevelMeter::LevelsOf(const uint8_t* data, int32_t len)
{
    int maxLeft = 0, minLeft = 255, maxRight = 0, minRight = 255;
    for (int32_t frame = 0; frame < len / 2; ++frame) {
        maxLeft = std::max<int>(maxLeft, data[2 * frame]);
        minLeft = std::min<int>(minLeft, data[2 * frame]);
        maxRight = std::max<int>(maxRight, data[2 * frame + 1]);
        minRight = std::min<int>(minRight, data[2 * frame + 1]);
    }
    // The larger distance from 128 wins: a maximum of 200 and a minimum of 100 give 72 and 28, so
    // the level is 72.
    const auto swing = [](int max, int min) { return int16_t(std::max(max - kSilence, kSilence - min)); };
    return Levels{swing(maxLeft, minLeft), swing(maxRight, minRight)};
}

void LevelMeter::showBitmap()
{
    mPicture->setPixmap(QPixmap::fromImage(AmpBitmap.Image()));
}

} // namespace radio

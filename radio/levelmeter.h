#pragma once

#include "platform/gdi/bitmap.h"

#include <cstdint>
#include <vector>

class QLabel;
class QWidget;

namespace radio {

// The picture of the main window's level meter: an oscilloscope of the left channel of
// each captured buffer, or the bar view (the left and right bars, their labels, the lamp)
// with the channels' levels.
class LevelMeter
{
public:
    // picture: the oscilloscope's label; barView: the widgets shown in its place.
    LevelMeter(QLabel* picture, std::vector<QWidget*> barView);

    // The oscilloscope's drawing buffer; the picture gets a copy of it.
    plat::Bitmap AmpBitmap;

    // The idle oscilloscope, sized to the picture: a flat line across the middle.
    void Clear();
    // One buffer of 8-bit stereo frames (left byte first, silence 128) as the curve of
    // every second frame's left sample, 0 on the top row.
    void DrawWave(const uint8_t* data, int32_t len);
    // The oscilloscope (true) or the bar view; the picture keeps its last image.
    void ShowOscilloscope(bool show);

    struct Levels
    {
        int16_t Left = 0;
        int16_t Right = 0;
    };
    // How far each channel of a buffer of 8-bit stereo frames swings from silence: 0 to 128.
    static Levels LevelsOf(const uint8_t* data, int32_t len);

private:
    void showBitmap();

    QLabel* mPicture;
    std::vector<QWidget*> mBarView;
};

} // namespace radio

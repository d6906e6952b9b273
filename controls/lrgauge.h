#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/vcl/control.h"

#include <cstdint>

// A level bar of 16 segments, green through yellow to red, shown as one of 17 frames of
// a strip picture ("LR", or "sLR" in the small look).
class TLRGauge : public plat::Control
{
    Q_OBJECT
public:
    explicit TLRGauge(QWidget* parent = nullptr);

    // Clamped to Min..Max; a change of the shown frame repaints at once.
    int16_t Progress() const { return FProgress; }
    void SetProgress(int16_t value);
    int16_t Min() const { return FMin; }
    void SetMin(int16_t value);
    int16_t Max() const { return FMax; }
    void SetMax(int16_t value);
    // The small look: 49 × 6 from "sLR" instead of 81 × 9 from "LR".
    bool Small() const { return FSmall; }
    void SetSmall(bool small);

    int16_t LevelFrame() const { return FLevelFrame; }

protected:
    void paint(plat::Canvas& canvas) override;

private:
    void applyProgress(int16_t value);
    void SetLevelFrame(int frame);

    plat::Bitmap FLevelStrip;
    int16_t FLevelFrame = 0;
    int16_t FProgress = 0;
    int16_t FMin = 0;
    int16_t FMax = 128;
    bool FSmall = false;
};

#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/vcl/control.h"

#include <QString>

#include <cstdint>

// Seven-segment LED digits on black for a short numeric text such as " 87.50": each
// digit takes a 17 × 30 cell and the decimal point is drawn over the digit before it.
class TLEDLabel : public plat::Control
{
    Q_OBJECT
public:
    explicit TLEDLabel(QWidget* parent = nullptr);

    // Every write repaints at once, also of the same text. What is shown ends at a zero
    // character; when painted, every shown character that is neither a digit nor a space
    // becomes "." in the stored text.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    plat::TColor LitColor() const { return FLitColor; }
    void SetLitColor(plat::TColor color);
    // Width becomes Columns × 17 and Height 30; each paint sets it from the caption.
    int16_t Columns() const { return FColumns; }
    void SetColumns(int16_t columns);

protected:
    void paint(plat::Canvas& canvas) override;
    void prepaint() override;

private:
    void DrawDigit(plat::Canvas& canvas, int cell, QChar character);
    qsizetype shownLength() const;

    plat::Bitmap FDigitStrip;
    plat::Bitmap FCellBitmap;
    QString FCaption;
    plat::TColor FLitColor = plat::clLime;
    int16_t FColumns = 1;
};

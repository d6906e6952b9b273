/*
 * Measures and draws short texts from a built-in table of glyphs. Both public functions take their
 * steps from advanceOf, so a measured width matches what is drawn. Drawing sets just the lit
 * pixels and leaves the background as it was.
 */
#include "art/pixelfont.h"

#include "platform/gdi/bitmap.h"

#include <array>

namespace art {

namespace {

struct Glyph
{
    char code;
    // '#' is lit. Each row must have kGlyphWidth characters, because drawing indexes by that
    // constant and doesn't look for the string's end.
    std::array<const char*, kGlyphHeight> rows;
};

constexpr int kBlankWidth = 3;

// The characters the pictures use.
constexpr Glyph kGlyphs[] = {
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
};

// The match is exact, so a lower-case letter finds nothing, and neither does a blank.
const Glyph* glyphOf(QChar c)
{
    for (const Glyph& glyph : kGlyphs)
        if (QLatin1Char(glyph.code) == c)
            return &glyph;
    return nullptr;
}

int advanceOf(QChar c)
{
    // A character without a glyph still takes a full glyph's width, so it shows as a gap wider
    // than a blank.
    return c == QLatin1Char(' ') ? kBlankWidth : kGlyphWidth;
}

} // namespace

int PixelTextWidth(const QString& text)
{
    int width = 0;
    // The gap goes before each character but the first: "FM RADIO" is 7 * 5 + 3 + 7 = 45. Empty
    // text gives 0.
    for (qsizetype i = 0; i < text.size(); ++i)
        width += advanceOf(text.at(i)) + (i > 0 ? 1 : 0);
    return width;
}

void DrawPixelText(plat::Bitmap& bitmap, int x, int y, const QString& text, plat::TColor color, int scale)
{
    for (const QChar c : text) {
        if (const Glyph* glyph = glyphOf(c)) {
            // Integer division maps target pixels back to the font: at scale 2, rows 0 and 1 both
            // read font row 0, and 12 and 13 read row 6.
            for (int row = 0; row < kGlyphHeight * scale; ++row)
                for (int column = 0; column < kGlyphWidth * scale; ++column)
                    if (glyph->rows[row / scale][column / scale] == '#')
                        bitmap.SetPixel(x + column, y + row, color);
        }
        // This stands outside the glyph test so that blanks and unknown characters move the
        // position too. At scale 2 a glyph takes 12 pixels and a blank 8.
        x += (advanceOf(c) + 1) * scale;
    }
}

} // namespace art

#pragma once

#include <cstdint>

namespace plat {

// Cursor ids of the class library that the programs use.
enum TCursor : int16_t {
    crDefault = 0,
    crHourGlass = -11,
};

// The screen's cursor is one value: setting it replaces the previous one, crDefault
// gives every window its own cursor back. Never a stack.
void SetScreenCursor(TCursor cursor);
TCursor ScreenCursor();

// The hourglass for a scope: the default cursor comes back on every way out.
class HourglassScope
{
public:
    HourglassScope() { SetScreenCursor(crHourGlass); }
    ~HourglassScope() { SetScreenCursor(crDefault); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};

} // namespace plat

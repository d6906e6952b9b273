#pragma once

#include <QString>

class QTime;

namespace radio {

struct TRadiouState;

// The long time format that every time of day is shown in, the record's LongTimeFormat:
// "hh:mm:ss" for the 24-hour clock, "hh:mm:ss AMPM" for the 12-hour one. ":" stands for
// the time separator (the first character of WIN.INI's sTime) and AMPM for s1159 or s2359.
void SetLongTimeFormat(TRadiouState& radiou, bool format24);
QString TimeToStr(const TRadiouState& radiou, const QTime& time);

} // namespace radio

#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <variant>

namespace plat {

// One argument of Format: an integer, a real or a text.
class FormatArg
{
public:
    FormatArg(int v) : mValue(int64_t(v)) {}
    FormatArg(long v) : mValue(int64_t(v)) {}
    FormatArg(long long v) : mValue(int64_t(v)) {}
    FormatArg(unsigned v) : mValue(int64_t(v)) {}
    FormatArg(unsigned long v) : mValue(int64_t(v)) {}
    FormatArg(short v) : mValue(int64_t(v)) {}
    FormatArg(unsigned short v) : mValue(int64_t(v)) {}
    FormatArg(unsigned char v) : mValue(int64_t(v)) {}
    FormatArg(signed char v) : mValue(int64_t(v)) {}
    FormatArg(double v) : mValue(v) {}
    FormatArg(float v) : mValue(double(v)) {}
    FormatArg(const QString& v) : mValue(v) {}
    FormatArg(const char* v) : mValue(QString::fromUtf8(v)) {}

    const std::variant<int64_t, double, QString>& value() const { return mValue; }

private:
    std::variant<int64_t, double, QString> mValue;
};

// The class library's Format for the specifiers "%[-][width][.precision]d|f|s" and "%%":
// f is fixed point with the Windows decimal separator, d an integer whose precision is
// its least number of digits, s a text that the precision cuts. The format is always a
// literal of the program: a text from outside is passed as an argument, never as the
// format. A specifier without its argument, or of the wrong kind, raises EConvertError.
QString Format(const QString& format, std::initializer_list<FormatArg> args);

// Integer text: leading blanks, an optional sign, decimal digits or "$" and hexadecimal
// digits, nothing after. Empty when the text is no integer or leaves the 32-bit range.
std::optional<int32_t> ParseInt(const QString& text);

// Real text: blanks around it, an optional sign, digits with the Windows decimal
// separator and an optional exponent. Empty when the text is no number.
std::optional<double> ParseFloat(const QString& text);

// ParseFloat that raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(const QString& text);

} // namespace plat

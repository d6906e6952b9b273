/*
 * Formats and parses numbers by rules that do not depend on the process locale. Format walks the
 * format string once, collects each specifier in a Spec, hands the next argument to the formatting
 * for its type and pads the result. The parsers check their text character by character and return
 * nothing as soon as something does not fit. Reals pass through the C library under cNumericLocale
 * in both directions, with the dot exchanged for DecimalSeparator.
 */
#include "platform/core/format.h"

#include "platform/core/exceptions.h"
#include "platform/core/intl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <locale.h>

namespace plat {

namespace {

// The C library's number conversions follow the process locale, which the application
// object takes from the environment: with a comma locale they would write "98,50" and
// read "98.50" as 98 whatever WIN.INI says. Ours always use the C notation.
locale_t cNumericLocale()
{
    static const locale_t locale = ::newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return locale;
}

// One parsed specifier. A width or precision of -1 means that none was given, which differs from
// 0: "%f" prints two decimals, "%.0f" none.
struct Spec
{
    bool left = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

QString pad(const QString& text, const Spec& spec)
{
    // An absent width of -1 also ends here; a longer text is not cut to the width.
    if (spec.width <= text.size())
        return text;
    const QString fill(spec.width - text.size(), QLatin1Char(' '));
    return spec.left ? text + fill : fill + text;
}

QString formatInteger(int64_t value, const Spec& spec)
{
    // Negating as unsigned also works for the lowest int64_t value, whose positive counterpart
    // int64_t cannot hold.
    QString digits = QString::number(value < 0 ? -static_cast<uint64_t>(value)
                                               : static_cast<uint64_t>(value));
    // The zeros go in before the sign, so the precision counts digits only: -5 with "%.3d" gives
    // "-005".
    if (spec.precision > digits.size())
        digits = QString(spec.precision - digits.size(), QLatin1Char('0')) + digits;
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString formatFixed(double value, const Spec& spec)
{
    // With at most 18 decimals even the largest double, which has 309 digits before the point,
    // fits the buffer.
    const int decimals = spec.precision < 0 ? 2 : std::min(spec.precision, 18);
    char buffer[512];
    // uselocale switches the calling thread only; the previous locale must be put back before
    // returning.
    const locale_t previous = ::uselocale(cNumericLocale());
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    ::uselocale(previous);
    QString text = QString::fromLatin1(buffer);
    const QChar separator = DecimalSeparator();
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

[[noreturn]] void invalid(const QString& format)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString Format(const QString& format, std::initializer_list<FormatArg> args)
{
    QString out;
    auto arg = args.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (++i >= format.size())
            invalid(format);
        if (format.at(i) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        Spec spec;
        if (format.at(i) == QLatin1Char('-')) {
            spec.left = true;
            ++i;
        }
        // Reads the digits at i into target, or sets it to -1 when there are none. The limit is
        // checked after each digit, so value cannot overflow.
        auto number = [&](int& target) {
            int value = -1;
            while (i < format.size() && format.at(i).isDigit()) {
                value = std::max(value, 0) * 10 + format.at(i).digitValue();
                if (value > 1000)
                    invalid(format);
                ++i;
            }
            target = value;
        };
        number(spec.width);
        if (i < format.size() && format.at(i) == QLatin1Char('.')) {
            ++i;
            number(spec.precision);
            // A dot without digits means precision 0.
            spec.precision = std::max(spec.precision, 0);
        }
        if (i >= format.size() || arg == args.end())
            invalid(format);
        spec.type = format.at(i).toLower();
        // Arguments are used strictly in order, and the kind must match the letter: an integer
        // given to f is refused, not converted.
        const auto& value = (arg++)->value();
        if (spec.type == QLatin1Char('d') && std::holds_alternative<int64_t>(value))
            out += pad(formatInteger(std::get<int64_t>(value), spec), spec);
        else if (spec.type == QLatin1Char('f') && std::holds_alternative<double>(value))
            out += pad(formatFixed(std::get<double>(value), spec), spec);
        else if (spec.type == QLatin1Char('s') && std::holds_alternative<QString>(value)) {
            const QString& text = std::get<QString>(value);
            out += pad(spec.precision >= 0 ? text.left(spec.precision) : text, spec);
        } else
            invalid(format);
    }
    return out;
}

std::optional<int32_t> ParseInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            return std::nullopt;
        // Checking after each digit keeps value far from the 64-bit limit. A decimal text may
        // reach 2147483648 here, because the sign is applied later and -2147483648 is valid.
        value = value * base + digit;
        // A hexadecimal text may fill all 32 bits (the class library reads $FFFFFFFF as -1).
        if (value > (base == 16 ? int64_t(0xFFFFFFFF) : int64_t(0x80000000)))
            return std::nullopt;
    }
    // $80000000 is 2147483648; less 4294967296 it becomes -2147483648.
    if (base == 16 && value > 0x7FFFFFFF)
        value -= int64_t(1) << 32;
    if (negative)
        value = -value;
    // Catches 2147483648 without a minus sign, and -$80000000, whose negation leaves the range.
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> ParseFloat(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QChar separator = DecimalSeparator();
    QByteArray ascii;
    qsizetype i = 0;
    // Past the end this gives a null character, which is no digit, so the digit loops below stop
    // there without a bounds check.
    auto at = [&](qsizetype k) { return k < trimmed.size() ? trimmed.at(k) : QChar(); };
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        ascii += char(trimmed.at(i++).unicode());
    int digits = 0;
    // isDigit also accepts the digits of other scripts, which must not be narrowed to char.
    while (at(i).isDigit() && at(i).unicode() < 128) {
        ascii += char(at(i++).unicode());
        ++digits;
    }
    if (at(i) == separator) {
        ascii += '.';
        ++i;
        while (at(i).isDigit() && at(i).unicode() < 128) {
            ascii += char(at(i++).unicode());
            ++digits;
        }
    }
    // Digits on one side of the separator are enough; a separator alone is no number.
    if (digits == 0)
        return std::nullopt;
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        ascii += 'e';
        ++i;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
            ascii += char(at(i++).unicode());
        int exponentDigits = 0;
        while (at(i).isDigit() && at(i).unicode() < 128) {
            ascii += char(at(i++).unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != trimmed.size())
        return std::nullopt;
    const double value = ::strtod_l(ascii.constData(), nullptr, cNumericLocale());
    // A text such as "1e999" overflows to infinity and is refused like a malformed one.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double StrToFloat(const QString& text)
{
    if (const auto value = ParseFloat(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace plat

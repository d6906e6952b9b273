/*
 * Reads and writes one INI key through a single text path: the integer and Boolean accessors
 * convert to and from text and leave the file access to GetText and SetText. Those two act only
 * when section, entry and file name are all set. The setters cut their text to 255 characters, so
 * names and written values stay within that length.
 */
#include "devices/profile.h"

#include "platform/core/format.h"
#include "platform/profile/privateprofile.h"

namespace {

constexpr qsizetype kMaxTextChars = 255;

QString shortString(const QString& text)
{
    return text.left(kMaxTextChars);
}

// Upper case of the ASCII letters only, as the run time's UpperCase does.
QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

} // namespace

TProfile::TProfile(QObject* owner)
    : QObject(owner), FFileName(QStringLiteral("WIN.INI"))
{
}

void TProfile::SetDefaultText(const QString& value)
{
    // The cut value is compared, so a 300-character text whose first 255 match the stored ones
    // changes nothing.
    if (FDefaultText != shortString(value))
        FDefaultText = shortString(value);
}

void TProfile::SetEntry(const QString& value)
{
    if (FEntry != shortString(value))
        FEntry = shortString(value);
}

void TProfile::SetFileName(const QString& value)
{
    if (FFileName != shortString(value))
        FFileName = shortString(value);
}

void TProfile::SetSection(const QString& value)
{
    if (FSection != shortString(value))
        FSection = shortString(value);
}

bool TProfile::namesComplete() const
{
    return !FSection.isEmpty() && !FEntry.isEmpty() && !FFileName.isEmpty();
}

QString TProfile::GetText()
{
    if (!namesComplete()) {
        // Clearing drops the text of an earlier key; DefaultText is not returned here either.
        FText.clear();
        return FText;
    }
    FText = plat::GetPrivateProfileString(FSection, FEntry, FDefaultText, FFileName);
    return FText;
}

void TProfile::SetText(const QString& value)
{
    if (!namesComplete())
        return;
    const QString text = shortString(value);
    const plat::Result written = plat::WritePrivateProfileString(FSection, FEntry, text, FFileName);
    if (written)
        FText = text;
    else if (OnWriteError)
        OnWriteError(this, FFileName, written.Text());
}

int32_t TProfile::GetValue()
{
    if (const auto number = plat::ParseInt(GetText()))
        return *number;
    // Reached for a text such as Yes; the key is read a second time here.
    return TextIsTrue(GetText()) ? 1 : 0;
}

void TProfile::SetValue(int32_t value)
{
    SetText(QString::number(value));
}

bool TProfile::GetState()
{
    // Only the accepted words count: a key holding 5 gives 5 from GetValue but false here.
    return TextIsTrue(GetText());
}

void TProfile::SetState(bool value)
{
    SetText(BoolText(value));
}

bool TextIsTrue(const QString& s)
{
    const QString upper = asciiUpper(s);
    return upper == QLatin1String("TRUE") || upper == QLatin1String("YES") || s == QLatin1String("1");
}

QString BoolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

/*
 * Turns the bytes of an INI file into a list of classified lines and back. Parsing cuts the bytes
 * at each LF and gives every piece to parseLine, which settles once whether it is a section, a key
 * or neither; lookups then walk the list in file order and compare the decoded names. Values are
 * not stored apart but sliced from the raw line text at valueStart, so those two fields have to
 * fit each other. Names from callers go through cleanName before they are compared or written.
 */
#include "platform/profile/inidocument.h"

#include "platform/core/textcodec.h"

namespace plat {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What a caller passes as a name: line-breaking characters blanked, blanks around dropped.
QString cleanName(QString name)
{
    // Done before trimming, so that a NUL at either end goes too; trimmed() alone would leave it.
    for (QChar& c : name) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return name.trimmed();
}

} // namespace

// Bytes that end with LF give no extra empty line after it, and empty input gives no lines, so
// ToBytes returns just what was parsed.
IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument document;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            document.mLines.append(parseLine(bytes.mid(start), {}));
            break;
        }
        qsizetype textEnd = newline;
        // Only the CR right before the LF joins the line end; one elsewhere stays in the text.
        if (textEnd > start && bytes.at(textEnd - 1) == '\r')
            --textEnd;
        document.mLines.append(parseLine(bytes.mid(start, textEnd - start),
                                         bytes.mid(textEnd, newline + 1 - textEnd)));
        start = newline + 1;
    }
    return document;
}

// SetValue builds its new lines here too, so they are classified by the same rules as parsed ones.
IniDocument::Line IniDocument::parseLine(QByteArray text, QByteArray end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    qsizetype first = 0;
    while (first < line.text.size() && isBlank(line.text.at(first)))
        ++first;
    if (first == line.text.size() || line.text.at(first) == ';')
        return line;
    if (line.text.at(first) == '[') {
        const qsizetype close = line.text.indexOf(']', first + 1);
        // Without a "]" the line opens nothing, and the section above it goes on.
        if (close < 0)
            return line;
        line.kind = Kind::Section;
        line.name = DecodeText(QByteArrayView(line.text).sliced(first + 1, close - first - 1)).trimmed();
        return line;
    }
    const qsizetype equals = line.text.indexOf('=', first);
    if (equals < 0)
        return line;
    line.name = DecodeText(QByteArrayView(line.text).sliced(first, equals - first)).trimmed();
    if (line.name.isEmpty())
        return line;
    line.kind = Kind::Key;
    // For "  a = 1" first is 2 and equals is 4: the name is "a", valueStart is 5 and the value
    // reads " 1".
    line.valueStart = equals + 1;
    return line;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        if (mLines.at(i).kind == Kind::Section && sameName(mLines.at(i).name, section))
            return i;
    }
    return -1;
}

qsizetype IniDocument::findKey(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        const Line& line = mLines.at(i);
        // Set anew at each section line, so the search also reaches a later section of the same
        // name.
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    const QString sectionName = cleanName(section);
    const QString keyName = cleanName(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return std::nullopt;
    const qsizetype i = findKey(sectionName, keyName);
    if (i < 0)
        return std::nullopt;
    return DecodeText(QByteArrayView(mLines.at(i).text).sliced(mLines.at(i).valueStart));
}

QList<ProfileEntry> IniDocument::Section(const QString& section) const
{
    const QString name = cleanName(section);
    QList<ProfileEntry> entries;
    if (name.isEmpty())
        return entries;
    bool inSection = false;
    for (const Line& line : mLines) {
        if (line.kind == Kind::Section) {
            inSection = sameName(line.name, name);
            continue;
        }
        if (!inSection || line.kind != Kind::Key)
            continue;
        bool seen = false;
        for (const ProfileEntry& entry : entries)
            seen = seen || sameName(entry.key, line.name);
        if (!seen)
            entries.append({line.name, DecodeText(QByteArrayView(line.text).sliced(line.valueStart))});
    }
    return entries;
}

// The first line end found stands for the whole file: lines added to a CRLF file end in CRLF.
QByteArray IniDocument::lineEnd() const
{
    for (const Line& line : mLines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\n");
}

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value, bool* changed)
{
    if (changed)
        *changed = false;
    const QString sectionName = cleanName(section);
    const QString keyName = cleanName(key);
    // Such names would read back as something else: key "a=b" with value "c" would parse as key
    // "a" with value "b=c".
    if (sectionName.isEmpty() || keyName.isEmpty() || sectionName.contains(QLatin1Char(']'))
        || keyName.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char('['))
        || keyName.startsWith(QLatin1Char(';')))
        return false;
    QByteArray valueBytes = value.toUtf8();
    for (char& c : valueBytes) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }

    const qsizetype existing = findKey(sectionName, keyName);
    if (existing >= 0) {
        Line& line = mLines[existing];
        // Bytes are compared, not text, so a Latin-1 value is rewritten as UTF-8 even when it
        // reads the same.
        if (QByteArrayView(line.text).sliced(line.valueStart) == valueBytes)
            return true;
        // Everything up to and including the "=" is kept, so valueStart stays right.
        line.text = line.text.left(line.valueStart) + valueBytes;
        if (changed)
            *changed = true;
        return true;
    }
    if (changed)
        *changed = true;

    const QByteArray end = lineEnd();
    const qsizetype header = findSection(sectionName);
    if (header >= 0) {
        // After the section's last key, so that blank lines and comments that lead into
        // the next section stay in front of it.
        qsizetype after = header;
        for (qsizetype i = header + 1; i < mLines.size() && mLines.at(i).kind != Kind::Section; ++i) {
            if (mLines.at(i).kind == Kind::Key)
                after = i;
        }
        // A last line without a line end would otherwise run together with the new key.
        if (mLines[after].end.isEmpty())
            mLines[after].end = end;
        mLines.insert(after + 1, parseLine(keyName.toUtf8() + '=' + valueBytes, end));
        return true;
    }

    if (!mLines.isEmpty()) {
        if (mLines.last().end.isEmpty())
            mLines.last().end = end;
        // Puts one empty line before the new section unless the file already ends with a blank
        // one.
        if (!mLines.last().text.trimmed().isEmpty())
            mLines.append(parseLine({}, end));
    }
    mLines.append(parseLine('[' + sectionName.toUtf8() + ']', end));
    mLines.append(parseLine(keyName.toUtf8() + '=' + valueBytes, end));
    return true;
}

QByteArray IniDocument::ToBytes() const
{
    QByteArray bytes;
    for (const Line& line : mLines)
        bytes += line.text + line.end;
    return bytes;
}

} // namespace plat

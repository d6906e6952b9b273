/*
 * Reads INI text as a list of lines plus a hash index over them, and edits it through those lines.
 * Parse cuts the bytes into lines, parseLine classifies each one, and buildIndex records line
 * numbers under case-folded names. Lookups go from cleaned names through the index to a line and
 * decode its value on demand. SetValue edits the lines, and since the index holds positions, it is
 * rebuilt after every insertion. ToBytes joins the lines again.
 */
#include "platform/profile/inidocument.h"

#include "platform/core/textcodec.h"

namespace plat {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QString foldedName(const QString& name)
{
    // Index entries and lookups must both pass through this folding, or a stored name would not be
    // found.
    return name.toCaseFolded();
}

// The length of the line end at bytes[i], a CR or LF.
qsizetype lineEndLength(const QByteArray& bytes, qsizetype i)
{
    if (bytes.at(i) == '\n')
        return 1;
    const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
    // The longest form is tested first. CR CR LF is one line end of 3 bytes, whereas CR CR without
    // an LF counts as two line ends of 1 byte each, with an empty line between them.
    if (rest.startsWith("\r\r\n"))
        return 3;
    return rest.startsWith("\r\n") ? 2 : 1;
}

// What a caller passes as a name: line-breaking characters blanked, blanks around dropped.
QString cleanName(QString name)
{
    for (QChar& c : name) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    return name.trimmed();
}

} // namespace

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument document;
    qsizetype start = 0;
    if (bytes.startsWith(kByteOrderMark)) {
        document.mHasByteOrderMark = true;
        start = kByteOrderMark.size();
    }
    qsizetype i = start;
    while (i < bytes.size()) {
        const char c = bytes.at(i);
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        // For "a=1\r\nb" the scan stops at index 3, the end takes 2 bytes and the next line starts
        // at 5.
        const qsizetype endLength = lineEndLength(bytes, i);
        document.mLines.append(parseLine(bytes.mid(start, i - start), bytes.mid(i, endLength)));
        i += endLength;
        start = i;
    }
    // A last line without a line end is kept with an empty end. Input that finishes with a line
    // end adds no extra empty line here, so ToBytes gives back the same bytes.
    if (start < bytes.size())
        document.mLines.append(parseLine(bytes.mid(start), {}));
    document.buildIndex();
    return document;
}

IniDocument::Line IniDocument::parseLine(QByteArray text, QByteArray end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    qsizetype first = 0;
    while (first < line.text.size() && isBlank(line.text.at(first)))
        ++first;
    // Blank lines and comments keep the default kind Other, which the index skips but ToBytes
    // still writes.
    if (first == line.text.size() || line.text.at(first) == ';')
        return line;
    if (line.text.at(first) == '[') {
        // The first "]" closes the name and whatever follows it stays only in the text. Without a
        // "]" the line is Other, even if it contains "=".
        const qsizetype close = line.text.indexOf(']', first + 1);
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
    // For "  Name = x" first is 2 and equals is 7, so valueStart is 8, the name is "Name" and the
    // value is " x" with its blank.
    line.kind = Kind::Key;
    line.valueStart = equals + 1;
    return line;
}

void IniDocument::buildIndex()
{
    mSections.clear();
    SectionIndex* current = nullptr;
    for (qsizetype i = 0; i < mLines.size(); ++i) {
        const Line& line = mLines.at(i);
        if (line.kind == Kind::Section) {
            // The pointer into the hash stays valid because an entry is only inserted here, where
            // the pointer is replaced too. An unnamed section sets it to null, so the keys below
            // it are not indexed.
            current = line.name.isEmpty() ? nullptr : &mSections[foldedName(line.name)];
            if (current && current->header < 0)
                current->header = i;
        } else if (current && line.kind == Kind::Key) {
            const QString key = foldedName(line.name);
            // Later duplicates are left out of both containers, so Value and Section agree on the
            // first occurrence.
            if (!current->keys.contains(key)) {
                current->keys.insert(key, i);
                current->keyLines.append(i);
            }
        }
    }
}

qsizetype IniDocument::findSection(const QString& section) const
{
    const auto it = mSections.constFind(foldedName(section));
    return it == mSections.constEnd() ? -1 : it->header;
}

qsizetype IniDocument::findKey(const QString& section, const QString& key) const
{
    const auto it = mSections.constFind(foldedName(section));
    return it == mSections.constEnd() ? -1 : it->keys.value(foldedName(key), -1);
}

QString IniDocument::valueAt(qsizetype line) const
{
    return DecodeText(QByteArrayView(mLines.at(line).text).sliced(mLines.at(line).valueStart));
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
    return valueAt(i);
}

QList<ProfileEntry> IniDocument::Section(const QString& section) const
{
    const QString name = cleanName(section);
    QList<ProfileEntry> entries;
    const auto it = name.isEmpty() ? mSections.constEnd() : mSections.constFind(foldedName(name));
    if (it == mSections.constEnd())
        return entries;
    entries.reserve(it->keyLines.size());
    for (const qsizetype i : it->keyLines)
        entries.append({mLines.at(i).name, valueAt(i)});
    return entries;
}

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
    // Such names would not read back as written: parseLine ends a section name at the first "]"
    // and a key name at the first "=", and takes a leading "[" or ";" for a header or a comment.
    if (sectionName.isEmpty() || keyName.isEmpty() || sectionName.contains(QLatin1Char(']'))
        || keyName.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char('['))
        || keyName.startsWith(QLatin1Char(';')))
        return false;
    QByteArray valueBytes = value.toUtf8();
    // Working on single bytes is enough, as UTF-8 never uses these values inside a multi-byte
    // character.
    for (char& c : valueBytes) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }

    const qsizetype existing = findKey(sectionName, keyName);
    if (existing >= 0) {
        Line& line = mLines[existing];
        if (QByteArrayView(line.text).sliced(line.valueStart) == valueBytes)
            return true;
        // Everything up to and including "=" is kept, so name, valueStart and the index remain
        // correct without a rebuild.
        line.text = line.text.left(line.valueStart) + valueBytes;
        if (changed)
            *changed = true;
        return true;
    }
    if (changed)
        *changed = true;

    const QByteArray end = lineEnd();
    // This is the first header of the name, so a new key for a repeated section goes under its
    // first occurrence.
    const qsizetype header = findSection(sectionName);
    if (header >= 0) {
        // After the section's last key, so that blank lines and comments that lead into
        // the next section stay in front of it.
        qsizetype after = header;
        // With the header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, after
        // becomes 2 and the new line is inserted at 3.
        for (qsizetype i = header + 1; i < mLines.size() && mLines.at(i).kind != Kind::Section; ++i) {
            if (mLines.at(i).kind == Kind::Key)
                after = i;
        }
        // A last line without an end must get one first, or the new key would run on in the same
        // line.
        if (mLines[after].end.isEmpty())
            mLines[after].end = end;
        mLines.insert(after + 1, parseLine(keyName.toUtf8() + '=' + valueBytes, end));
        // Every later line has moved; a few hundred keys are added at most in one write.
        buildIndex();
        return true;
    }

    if (!mLines.isEmpty()) {
        if (mLines.last().end.isEmpty())
            mLines.last().end = end;
        // One empty line separates the new section from what precedes it, unless the last line is
        // already blank.
        if (!mLines.last().text.trimmed().isEmpty())
            mLines.append(parseLine({}, end));
    }
    mLines.append(parseLine('[' + sectionName.toUtf8() + ']', end));
    mLines.append(parseLine(keyName.toUtf8() + '=' + valueBytes, end));
    buildIndex();
    return true;
}

QByteArray IniDocument::ToBytes() const
{
    QByteArray bytes = mHasByteOrderMark ? kByteOrderMark : QByteArray();
    for (const Line& line : mLines)
        bytes += line.text + line.end;
    return bytes;
}

} // namespace plat

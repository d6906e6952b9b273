#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace plat {

// One key of a section with its value, as stored after the "=".
struct ProfileEntry
{
    QString key;
    QString value;
};

// The lines of an INI file, kept byte for byte so that a rewrite changes only the line of
// the key it writes: comments, blank lines, unparseable lines, other keys and the file's
// line ends survive.
//
// "[name]" opens a section and "name=value" is a key (blanks around a name are not part
// of it; the value is everything after the first "=", blanks included). Section and key
// names match without regard to case; a section that appears twice is one section, and
// the first occurrence of a key wins. Any other line, and a key before the first section,
// reads as nothing; an empty name (a "[]" section) is never found. Text is UTF-8; a line that is not valid UTF-8 is read as Latin-1.
// A line ends at LF, CR LF, CR or CR CR LF (what editors and old copies leave); a UTF-8
// byte-order mark at the start is not part of the first line. Both are kept as they are,
// and a line the document adds ends as the file's first line does.
//
// Parse indexes every section and key once, so that a lookup costs the same in a list of
// 60 000 lines as in a file of ten.
class IniDocument
{
public:
    static IniDocument Parse(const QByteArray& bytes);

    std::optional<QString> Value(const QString& section, const QString& key) const;
    // The section's distinct keys in file order, each with its first value.
    QList<ProfileEntry> Section(const QString& section) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or
    // adds the section at the end of the file. CR, LF and NUL in the value become blanks,
    // so that a value can never start a key or a section of its own. False (and nothing
    // changed) for a name that is empty or cannot be written as one: a section name with
    // "]", a key name with "=" or starting with "[" or ";". changed, when given, tells
    // whether the lines are different now.
    bool SetValue(const QString& section, const QString& key, const QString& value, bool* changed = nullptr);

    QByteArray ToBytes() const;

private:
    enum class Kind { Other, Section, Key };
    struct Line
    {
        QByteArray text; // without its line end
        QByteArray end;  // "\n", "\r\n", "\r", "\r\r\n", or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;    // section or key name, trimmed
        qsizetype valueStart = 0;
    };

    // Where a section's lines are: its first header, and its distinct keys (over all its
    // headers) with the line of each one's first occurrence. Names are case-folded.
    struct SectionIndex
    {
        qsizetype header = -1;
        QList<qsizetype> keyLines; // in file order
        QHash<QString, qsizetype> keys;
    };

    static Line parseLine(QByteArray text, QByteArray end);
    void buildIndex();
    // Index of the first key line with that name in a section of that name, or -1.
    qsizetype findKey(const QString& section, const QString& key) const;
    qsizetype findSection(const QString& section) const;
    QByteArray lineEnd() const;
    QString valueAt(qsizetype line) const;

    bool mHasByteOrderMark = false;
    QList<Line> mLines;
    QHash<QString, SectionIndex> mSections;
};

} // namespace plat

// The INI reader and writer on arbitrary bytes: parsing keeps every byte, what a section
// lists is what a key lookup returns, and a written value reads back as one line.
#include "platform/profile/inidocument.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Names that a caller could pass back unchanged (callers' names are trimmed and have
// their line-breaking characters blanked).
bool isPlainName(const QString& name)
{
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const plat::IniDocument document = plat::IniDocument::Parse(bytes);
    check(document.ToBytes() == bytes);

    // Section names taken from the input's own header lines.
    QStringList sections{QStringLiteral("Basic")};
    for (const QByteArray& line : QByteArray(bytes).replace('\r', '\n').split('\n')) {
        const qsizetype open = line.indexOf('[');
        const qsizetype close = line.indexOf(']', open + 1);
        if (open >= 0 && close > open && sections.size() < 8)
            sections << QString::fromUtf8(line.mid(open + 1, close - open - 1)).trimmed();
    }
    for (const QString& section : sections) {
        if (!isPlainName(section))
            continue;
        for (const plat::ProfileEntry& entry : document.Section(section)) {
            if (isPlainName(entry.key))
                check(document.Value(section, entry.key) == entry.value);
        }
    }

    plat::IniDocument changed = document;
    const QString value = QStringLiteral("new\r\n[Evil]\nx=1");
    if (changed.SetValue(QStringLiteral("Basic"), QStringLiteral("Port"), value)) {
        const plat::IniDocument reread = plat::IniDocument::Parse(changed.ToBytes());
        check(changed.Value(QStringLiteral("basic"), QStringLiteral("PORT")) == QStringLiteral("new  [Evil] x=1"));
        check(reread.Value(QStringLiteral("basic"), QStringLiteral("PORT")) == QStringLiteral("new  [Evil] x=1"));
        check(reread.Section(QStringLiteral("Evil")).size() == document.Section(QStringLiteral("Evil")).size());
    }
    return 0;
}

#include "platform/progman/xdgprogman.h"

#include "platform/core/fdio.h"
#include "platform/core/hostfile.h"
#include "platform/core/xdgdirs.h"
#include "platform/dos/drives.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <cerrno>

namespace plat {

namespace {

constexpr qsizetype kSlugMaxLength = 24;
constexpr qsizetype kHashHexDigits = 8;

QString menuFolder()
{
    return XdgConfigHome() + QStringLiteral("/menus/applications-merged");
}

QString applicationsFolder()
{
    return XdgDataHome() + QStringLiteral("/applications");
}

QString directoriesFolder()
{
    return XdgDataHome() + QStringLiteral("/desktop-directories");
}

QString autostartFolder()
{
    return XdgConfigHome() + QStringLiteral("/autostart");
}

// Lower-case ASCII letters and digits of the name, other runs as one "-"; readable in a
// file list, while the hash keeps names apart that give the same slug.
QString slug(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.toLower().unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            out += QChar(u);
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    out.truncate(kSlugMaxLength);
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

QString fileStem(const QStringList& names)
{
    QStringList parts{QStringLiteral("tunora")};
    for (const QString& name : names) {
        if (const QString s = slug(name); !s.isEmpty())
            parts += s;
    }
    // NUL cannot be part of a name, so the joined names are unambiguous.
    const QByteArray exact = names.join(QChar(u'\0')).toUtf8();
    parts += QString::fromLatin1(QCryptographicHash::hash(exact, QCryptographicHash::Sha256).toHex().left(kHashHexDigits));
    return parts.join(QLatin1Char('-'));
}

// A string value of a desktop entry: backslash, tab and line ends escaped, other control
// characters (which a value may not hold) as blanks, and the blanks at either end as \s,
// which readers would otherwise strip.
QString desktopString(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u' ') : c;
        }
    }
    qsizetype lead = 0;
    while (lead < out.size() && out.at(lead) == QLatin1Char(' '))
        ++lead;
    qsizetype trail = 0;
    while (trail < out.size() - lead && out.at(out.size() - 1 - trail) == QLatin1Char(' '))
        ++trail;
    return QStringLiteral("\\s").repeated(lead) + out.mid(lead, out.size() - lead - trail)
        + QStringLiteral("\\s").repeated(trail);
}

// One quoted argument of an Exec line: inside the quotes ", `, $ and \ take a backslash,
// and % is doubled as it would start a field code; the line is then a string value.
QString execLine(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
    }
    return desktopString(quoted + QLatin1Char('"'));
}

// The first lines of every entry we write: what removal checks before it deletes one.
QByteArray groupMark(const QString& group)
{
    return "[Desktop Entry]\nX-Tunora-Group=" + desktopString(group).toUtf8() + '\n';
}

QByteArray itemMark(const QString& group, const QString& title)
{
    return groupMark(group) + "Name=" + desktopString(title).toUtf8() + '\n';
}

QByteArray directoryEntry(const QString& group)
{
    return itemMark(group, group) + "Type=Directory\n";
}

QString categoryOf(const QString& group)
{
    return QStringLiteral("X-") + XdgProgMan::GroupFileStem(group);
}

QByteArray menuFile(const QString& group)
{
    const QString stem = XdgProgMan::GroupFileStem(group);
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                   " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">"));
    writer.writeStartElement(QStringLiteral("Menu"));
    writer.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    writer.writeStartElement(QStringLiteral("Menu"));
    writer.writeTextElement(QStringLiteral("Name"), stem);
    writer.writeTextElement(QStringLiteral("Directory"), stem + QStringLiteral(".directory"));
    writer.writeStartElement(QStringLiteral("Include"));
    writer.writeTextElement(QStringLiteral("Category"), categoryOf(group));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

bool startsWith(const QString& path, const QByteArray& mark)
{
    const Expected<QByteArray> start = ReadFileStart(path, LinkRule::Refuse, mark.size());
    return start && *start == mark;
}

// Deletes the file when it is ours (a regular file that begins with mark); a missing
// file or someone else's is no failure.
Result removeIfOurs(const QString& path, const QByteArray& mark)
{
    if (!startsWith(path, mark))
        return {};
    const Result removed = RemoveRegularFile(path);
    if (!removed && removed.Code() != ENOENT)
        return FileErrorAt(path, removed.Failure());
    return {};
}

// Replaces the file atomically, keeping its mode; a file there that we may not write is
// refused. A link at the name is replaced, never written through.
Result writeFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.isSymLink() && info.exists()) {
        if (const Result writable = CheckWritable(path, EntryKind::File); !writable)
            return FileErrorAt(path, writable.Failure());
    }
    ReplacingFile file(path, LinkRule::Refuse, kKeepReplacedMode);
    if (const Result opened = file.Open(); !opened)
        return FileErrorAt(path, opened.Failure());
    if (const Result written = WriteAll(file.Fd(), bytes.constData(), size_t(bytes.size())); !written)
        return FileErrorAt(path, written.Failure());
    if (const Expected<struct stat> committed = file.Commit(); !committed)
        return FileErrorAt(path, committed.Failure());
    return {};
}

// The folder exists, or is made as the base-directory rules want it (0700), and we may
// write in it.
Result ensureWritableFolder(const QString& folder)
{
    QString path;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (const Result made = MakePrivateFolder(path, ExistingFolder::Keep); !made)
            return FileErrorAt(path, made.Failure());
    }
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (const Result writable = CheckWritable(path, EntryKind::Folder); !writable)
        return FileErrorAt(path, writable.Failure());
    return {};
}

// The first failure of two steps that both run.
Result firstFailure(const Result& first, const Result& second)
{
    return first ? second : first;
}

} // namespace

template <>
ProgManBackend& Service<ProgManBackend>::Real()
{
    static XdgProgMan backend;
    return backend;
}

QString XdgProgMan::GroupFileStem(const QString& group)
{
    return fileStem({group});
}

QString XdgProgMan::ItemFileStem(const QString& group, const QString& title)
{
    return fileStem({group, title});
}

Result XdgProgMan::Connect(bool startupGroup)
{
    Disconnect();
    const QStringList folders = startupGroup ? QStringList{autostartFolder()}
                                             : QStringList{menuFolder(), applicationsFolder(), directoriesFolder()};
    for (const QString& folder : folders) {
        if (Result usable = ensureWritableFolder(folder); !usable)
            return usable;
    }
    mConnected = true;
    mStartupGroup = startupGroup;
    return {};
}

void XdgProgMan::Disconnect()
{
    mConnected = false;
    mActiveGroup.reset();
}

Result XdgProgMan::Execute(const ProgManCommand& command)
{
    const Error noGroup{EINVAL, QStringLiteral("No group is active.")};
    if (!mConnected)
        return Error{ENOTCONN, QStringLiteral("No conversation is open.")};
    switch (command.operation) {
    case ProgManOperation::CreateGroup:
        mActiveGroup = command.name;
        return createGroup(command.name);
    case ProgManOperation::ShowGroup:
    case ProgManOperation::HideGroup:
        mActiveGroup = command.name;
        return {};
    case ProgManOperation::DeleteGroup:
        if (mActiveGroup == command.name)
            mActiveGroup.reset();
        return deleteGroup(command.name);
    case ProgManOperation::AddItem:
        return mActiveGroup ? addItem(*mActiveGroup, command.name, command.path) : noGroup;
    case ProgManOperation::DeleteItem:
        return mActiveGroup ? deleteItem(*mActiveGroup, command.name) : noGroup;
    }
    return Error{EINVAL, QStringLiteral("The command is not known.")};
}

QString XdgProgMan::itemFolder() const
{
    return mStartupGroup ? autostartFolder() : applicationsFolder();
}

Result XdgProgMan::createGroup(const QString& group) const
{
    if (mStartupGroup)
        return {};
    const QString stem = GroupFileStem(group);
    // The menu comes last, so that it never names a directory entry that is not there.
    if (Result written = writeFile(directoriesFolder() + QLatin1Char('/') + stem + QStringLiteral(".directory"),
                                   directoryEntry(group));
        !written)
        return written;
    return writeFile(menuFolder() + QLatin1Char('/') + stem + QStringLiteral(".menu"), menuFile(group));
}

Result XdgProgMan::deleteGroup(const QString& group) const
{
    // The group's items go with it, as they would from a Program Manager group; in the
    // start-up group only ours, and the group, being the desktop's, stays. A file that
    // cannot go does not keep the others; its failure is told.
    Result result;
    const QByteArray mark = groupMark(group);
    const QDir items(itemFolder());
    const QStringList names = items.entryList({QStringLiteral("tunora-*.desktop")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        result = firstFailure(result, removeIfOurs(items.filePath(name), mark));
    if (!mStartupGroup) {
        const QString stem = GroupFileStem(group);
        result = firstFailure(
            result, removeIfOurs(menuFolder() + QLatin1Char('/') + stem + QStringLiteral(".menu"), menuFile(group)));
        result = firstFailure(
            result, removeIfOurs(directoriesFolder() + QLatin1Char('/') + stem + QStringLiteral(".directory"), mark));
    }
    return result;
}

Result XdgProgMan::addItem(const QString& group, const QString& title, const QString& dosPath) const
{
    const QString program = ToHostPath(dosPath);
    if (program.isEmpty())
        return Error{ENOENT, QStringLiteral("%1: there is no such drive.").arg(dosPath)};
    QByteArray entry = itemMark(group, title) + "Type=Application\n";
    entry += "Exec=" + execLine(program).toUtf8() + '\n';
    // The program's own folder as the working folder, where a Program Manager item
    // without one starts.
    entry += "Path=" + desktopString(QFileInfo(program).absolutePath()).toUtf8() + '\n';
    entry += "Terminal=false\n";
    if (!mStartupGroup)
        entry += "Categories=" + categoryOf(group).toUtf8() + ";\n";
    return writeFile(itemFolder() + QLatin1Char('/') + ItemFileStem(group, title) + QStringLiteral(".desktop"), entry);
}

Result XdgProgMan::deleteItem(const QString& group, const QString& title) const
{
    return removeIfOurs(itemFolder() + QLatin1Char('/') + ItemFileStem(group, title) + QStringLiteral(".desktop"),
                        itemMark(group, title));
}

} // namespace plat

#include "platform/dos/drives.h"

#include "platform/core/hostfile.h"
#include "platform/core/xdgdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace plat {

namespace {

constexpr QChar kProgramDrive = QLatin1Char('A');
constexpr QChar kPrivateDrive = QLatin1Char('C');
constexpr QChar kHostRootDrive = QLatin1Char('Z');

bool isDriveLetter(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u >= 'A' && u <= 'Z';
}

QString defaultDriveC()
{
    return XdgDataHome() + QStringLiteral("/tunora/drive_c");
}

QString& driveSetupProblem()
{
    static QString problem;
    return problem;
}

// The entry of folder named name, found without regard to case: the exact name, else the
// first variant in code-point order.
QString findEntry(const QString& folder, const QString& name);

// Makes folder/name unless an entry of that name in any case is there; the path of the
// folder, or empty with the problem noted.
QString ensureFolder(const QString& folder, const QString& name, mode_t mode)
{
    const QString found = findEntry(folder, name);
    const QString path = folder + QLatin1Char('/') + (found.isEmpty() ? name : found);
    if (!found.isEmpty() && QFileInfo(path).isDir())
        return path;
    int error = 0;
    if (const Result writable = CheckWritable(folder, EntryKind::Folder); !writable)
        error = writable.Code();
    else if (::mkdir(QFile::encodeName(path).constData(), mode) != 0 && !(errno == EEXIST && QFileInfo(path).isDir()))
        error = errno;
    if (error != 0) {
        driveSetupProblem() = QStringLiteral("The folder %1 cannot be created: %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return {};
    }
    return path;
}

// Drive C: always holds the Windows directory and the system directory in it, as on
// every Windows installation: without them no setting could be written. The private
// default drive is made too, readable by its user only.
void ensureDriveC(const QString& root, bool isPrivate)
{
    // Every file access maps a path: once the folders stand, one stat is all it costs.
    static QMutex mutex;
    static QString ensuredRoot;
    static QString ensuredSystem;
    QMutexLocker lock(&mutex);
    if (root == ensuredRoot && QFileInfo::exists(ensuredSystem))
        return;
    driveSetupProblem().clear();
    if (!QFileInfo(root).isDir()) {
        const QFileInfo parent(QFileInfo(root).absolutePath());
        if (!QDir().mkpath(parent.absoluteFilePath())
            || ensureFolder(parent.absoluteFilePath(), QFileInfo(root).fileName(), 0700).isEmpty())
            return;
        if (isPrivate) {
            if (!MakePrivateFolder(root, ExistingFolder::MakePrivate)) {
                driveSetupProblem() = QStringLiteral("The folder %1 cannot be made private to its user.").arg(root);
                return;
            }
        }
    }
    const QString windows = ensureFolder(root, QStringLiteral("WINDOWS"), 0777);
    const QString system = windows.isEmpty() ? QString() : ensureFolder(windows, QStringLiteral("SYSTEM"), 0777);
    if (!system.isEmpty()) {
        ensuredRoot = root;
        ensuredSystem = system;
    }
}

// The drive's folder from TUNORA_DRIVE_<letter>, or its built-in default (C: and Z:).
QString mappedRoot(QChar letter)
{
    // The letter must already be upper case, as DriveRoot makes it: 'D' reads TUNORA_DRIVE_D.
    const QByteArray name = "TUNORA_DRIVE_" + QByteArray(1, char(letter.unicode()));
    QString root = AbsoluteFolderFromEnv(name.constData());
    const bool isMapped = !root.isEmpty();
    if (letter == kPrivateDrive) {
        if (!isMapped)
            root = defaultDriveC();
        // The root is returned even when the setup fails; callers learn of that through
        // DriveSetupProblem, not through an empty path.
        ensureDriveC(root, !isMapped);
        return root;
    }
    if (isMapped)
        return root;
    if (letter == kHostRootDrive)
        return QStringLiteral("/");
    return {};
}

bool isInside(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps "/data/cdrom" from counting as inside "/data/cd". The root "/" is
    // handled above because adding a slash to it would give "//".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString programFolder()
{
    if (!QCoreApplication::instance())
        return {};
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

// Drive A: defaults to the program's folder, but a program that lies on a mapped drive
// (other than the catch-all Z:) is seen there instead.
QString programDriveRoot()
{
    const QString folder = programFolder();
    if (folder.isEmpty())
        return {};
    for (char16_t u = 'B'; u <= 'Y'; ++u) {
        const QString root = mappedRoot(QChar(u));
        if (!root.isEmpty() && isInside(folder, root))
            return {};
    }
    // Z: is read straight from the environment: its default root "/" holds every program folder
    // and would leave A: without a folder each time.
    const QString z = AbsoluteFolderFromEnv("TUNORA_DRIVE_Z");
    if (!z.isEmpty() && isInside(folder, z))
        return {};
    return folder;
}

QString findEntry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QString first;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (first.isEmpty() || entry < first))
            first = entry;
    }
    return first;
}

} // namespace

QString DriveRoot(QChar letter)
{
    if (!isDriveLetter(letter))
        return {};
    letter = letter.toUpper();
    const QString root = mappedRoot(letter);
    if (root.isEmpty() && letter == kProgramDrive)
        return programDriveRoot();
    return root;
}

QString DriveSetupProblem()
{
    // Called for its side effect: the lookup runs the setup of C: if it is still due and so brings
    // the text up to date.
    DriveRoot(kPrivateDrive);
    return driveSetupProblem();
}

QString WindowsDirectory()
{
    return QStringLiteral("C:\\WINDOWS");
}

QString SystemDirectory()
{
    return QStringLiteral("C:\\WINDOWS\\SYSTEM");
}

QString ToHostPath(const QString& dosPath, NameMatch match)
{
    if (dosPath.isEmpty() || dosPath.contains(QChar(0)))
        return {};
    QChar letter = kPrivateDrive;
    QStringView rest(dosPath);
    if (dosPath.size() >= 2 && dosPath.at(1) == QLatin1Char(':')) {
        if (!isDriveLetter(dosPath.at(0)))
            return {};
        letter = dosPath.at(0);
        rest = rest.mid(2);
    }
    const QString root = DriveRoot(letter);
    if (root.isEmpty())
        return {};

    QList<QStringView> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest.at(i) != QLatin1Char('\\') && rest.at(i) != QLatin1Char('/'))
            continue;
        const QStringView part = rest.mid(start, i - start);
        start = i + 1;
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }

    QString path = root == QLatin1String("/") ? QString() : root;
    // Below a part that does not exist no entry can be found either. A chosen name is
    // taken exactly; the folders that lead to it are the ones that stand there.
    bool lookUp = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString name = parts.at(i).toString();
        if (match == NameMatch::Exact && i == parts.size() - 1)
            lookUp = false;
        if (lookUp) {
            const QString found = findEntry(path.isEmpty() ? QStringLiteral("/") : path, name);
            if (found.isEmpty())
                lookUp = false;
            else
                name = found;
        }
        path += QLatin1Char('/') + name;
    }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString ToDosPath(const QString& hostPath)
{
    if (!QDir::isAbsolutePath(hostPath))
        return {};
    const QString path = QDir::cleanPath(hostPath);
    QChar bestLetter;
    QString bestRoot;
    // The longest root wins: with D: on "/data/cd" (8 characters) and Z: on "/" (1),
    // "/data/cd/x.ini" becomes "D:\x.ini". On equal roots the earlier letter stays.
    for (char16_t u = 'A'; u <= 'Z'; ++u) {
        const QString root = DriveRoot(QChar(u));
        if (!root.isEmpty() && isInside(path, root) && root.size() > bestRoot.size()) {
            bestLetter = QChar(u);
            bestRoot = root;
        }
    }
    if (bestRoot.isEmpty())
        return {};
    // Skips the root and the slash after it. A path equal to the root leaves nothing, which gives
    // "D:\".
    QString rest = path.mid(bestRoot == QLatin1String("/") ? 1 : bestRoot.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(bestLetter) + QStringLiteral(":\\") + rest;
}

namespace {
// The bytes free to the user on the file system that holds the drive's folder.
class FileSystemDiskFree : public DiskFreeSource
{
public:
    int64_t Free(int drive) override
    {
        if (drive < 0 || drive > 26)
            return -1;
        const QString root = DriveRoot(drive == 0 ? kPrivateDrive : QChar(char16_t('A' + drive - 1)));
        struct statvfs fs {};
        if (root.isEmpty() || ::statvfs(QFile::encodeName(root).constData(), &fs) != 0)
            return -1;
        return int64_t(fs.f_bavail) * int64_t(fs.f_frsize);
    }
};

} // namespace

int64_t DiskFree(int drive)
{
    return Service<DiskFreeSource>::Get().Free(drive);
}

template <>
DiskFreeSource& Service<DiskFreeSource>::Real()
{
    static FileSystemDiskFree fileSystems;
    return fileSystems;
}

QString ProgramFileName()
{
    if (!QCoreApplication::instance())
        return {};
    return ToDosPath(QCoreApplication::applicationFilePath());
}

} // namespace plat

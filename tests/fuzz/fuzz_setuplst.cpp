// The install list on arbitrary bytes: its disk lines, folder codes and item lines are
// read as the copy reads them. A line the checks accept must name a file inside the
// folder its code names, and the names stay within their 13 characters; a crash, a hang
// or a path that leaves its folder is a finding.
#include "platform/dos/drives.h"
#include "platform/profile/inifile.h"
#include "setup/filecopy.h"
#include "setup/setuplst.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// At most this many Disk sections are read: enough for every seed, and a huge NumDisks
// only repeats the reading of missing sections.
constexpr int kMaxDisks = 8;

const setup::TTargetFolders kFolders = {QStringLiteral("C:\\RADIO\\"), QStringLiteral("C:\\WINDOWS\\"),
                                        QStringLiteral("C:\\WINDOWS\\SYSTEM\\")};

// Drives A: (the list's folder) and C: in a folder of the process.
QString listFolder()
{
    static QTemporaryDir root;
    static const bool made = [] {
        QDir(root.path()).mkpath(QStringLiteral("a"));
        QDir(root.path()).mkpath(QStringLiteral("c/RADIO"));
        QDir(root.path()).mkpath(QStringLiteral("c/WINDOWS/SYSTEM"));
        qputenv("TUNORA_DRIVE_A", QFile::encodeName(root.path() + QStringLiteral("/a")));
        qputenv("TUNORA_DRIVE_C", QFile::encodeName(root.path() + QStringLiteral("/c")));
        return true;
    }();
    return made ? root.path() + QStringLiteral("/a") : QString();
}

bool isBelow(const QString& path, const QString& folder)
{
    return !path.isEmpty() && !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// A target the copy would write: it must map to a file below its base folder.
void checkTarget(const setup::TTargetDir& target, const QString& name)
{
    const QString dest = target.Dir + name;
    if (!setup::IsPlainName(name) || !target.IsRelative || setup::PCharOf(dest, setup::kMaxPathText) != dest)
        return;
    if (!isBelow(plat::ToHostPath(dest), plat::ToHostPath(target.Base)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = listFolder();
    QFile file(folder + QStringLiteral("/SETUP.LST"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    file.close();

    const plat::TIniFile list(QStringLiteral("A:\\SETUP.LST"));
    const int32_t disks = list.ReadInteger(QStringLiteral("General"), QStringLiteral("NumDisks"), 1);
    for (int n = 1; n <= std::min(disks, kMaxDisks); ++n) {
        const QList<plat::ProfileEntry> lines = list.ReadSectionValues(QStringLiteral("Disk") + QString::number(n));
        const setup::TListValues values(lines);
        for (const plat::ProfileEntry& line : lines) {
            if (line.value.isEmpty())
                __builtin_trap(); // an empty value gives no line
            const setup::TDiskLine disk = setup::DiskLineOf(values, line);
            if (disk.Name.size() > setup::kMaxListName || disk.Target.size() > setup::kMaxListName)
                __builtin_trap();
            if (setup::IsPlainName(disk.Name)
                && !isBelow(plat::ToHostPath(QStringLiteral("A:\\") + disk.Name), plat::ToHostPath(QStringLiteral("A:\\"))))
                __builtin_trap();
            const QChar code = disk.Code == QLatin1Char('3') ? QLatin1Char('i') : disk.Code;
            checkTarget(setup::TargetDirOf(list, kFolders, code), disk.Target);
        }
    }
    for (const QString& group : {QStringLiteral("Startup"), QStringLiteral("PMGroup")}) {
        for (const plat::ProfileEntry& item : list.ReadSectionValues(group))
            checkTarget(setup::TargetDirOf(list, kFolders, item.value.at(0)), item.key);
    }
    return 0;
}

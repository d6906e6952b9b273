/*
 * Runs plat::CheckWritable, plat::MakePrivateFolder and plat::ReplacingFile against real entries
 * in a temporary folder. A data row names an Entry, make() puts it on disk, and the test compares
 * the call's code, and where it matters the state left on disk, with the row. init() and cleanup()
 * run around each row, so a row starts with an empty folder and umask 022 whatever the one before
 * it did. Cases that need an entry owned by another user are skipped unless the superuser runs the
 * test.
 */
#include "platform/core/hostfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user nobody: someone who owns none of the test's files.
constexpr uid_t kOtherUser = 65534;
// Both ids differ from the superuser's, so a process that takes them on is subject to the ordinary
// permission bits.
constexpr gid_t kOtherGroup = 65534;

// The system calls below take bytes, and QFile encodes names the same way, so both reach the same
// entry.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Permission bits of the entry itself, without the file type. lstat does not follow a link, so a
// link reports its own bits and not those of its target. When nothing stands at path the result is
// mode_t(-1), which a row expects as -1 after the cast to int.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// The mode is set by chmod after writing: the umask does not reduce it, and a 0444 file can still
// be filled first. Closing before that flushes the bytes to disk.
bool writeBytes(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && (file.close(), ::chmod(native(path).constData(), mode) == 0);
}

// The placeholder text makes a file that cannot be opened look different from an empty one in a
// failed comparison.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The error code of call as a user without any privilege: a child process that gives up
// the superuser's rights first when the test runs as the superuser.
int codeAsUnprivileged(const std::function<plat::Result()>& call)
{
    if (::geteuid() != 0)
        return call().Code();
    // The child's answer comes back through this pipe, because an exit status holds only eight
    // bits. The codes -1000 to -1002 mark failures of the helper itself; being negative, they
    // cannot be mistaken for an errno value.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1000;
    // The child works on a copy of the test's memory, so the references captured by call stay
    // valid in it. It leaves through _exit, which runs no destructors or exit handlers; otherwise
    // it could remove the temporary folder the parent still uses.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        int code = -1001;
        // The order matters: after setuid the process may no longer change its groups. If a step
        // fails, call is not run and -1001 is reported, so a check made with too many rights
        // cannot pass for a result.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0)
            code = call().Code();
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], &code, sizeof code);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // With the parent's write end closed, read returns 0 instead of blocking if the child dies
    // before it writes. Such a short read gives -1002.
    int code = -1002;
    if (child < 0 || ::read(pipe[0], &code, sizeof code) != sizeof code)
        code = -1002;
    ::close(pipe[0]);
    // Collects the child so that no zombie process stays behind.
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return code;
}

// What stands at a name before a call.
enum class Entry { Nothing, File, ReadOnlyFile, Folder, ReadOnlyFolder, Fifo, LinkToFolder, OthersFolder };

// Makes entry at path; false when it cannot be made here.
bool make(Entry entry, const QString& path)
{
    const QByteArray name = native(path);
    switch (entry) {
    case Entry::Nothing: return true;
    case Entry::File: return writeBytes(path, "old", 0644);
    case Entry::ReadOnlyFile: return writeBytes(path, "old", 0444);
    // mkdir's mode is cut down by the umask, chmod's is not, so the folder has exactly these bits.
    case Entry::Folder: return ::mkdir(name.constData(), 0755) == 0 && ::chmod(name.constData(), 0755) == 0;
    case Entry::ReadOnlyFolder: return ::mkdir(name.constData(), 0555) == 0 && ::chmod(name.constData(), 0555) == 0;
    case Entry::Fifo: return ::mkfifo(name.constData(), 0644) == 0;
    case Entry::LinkToFolder:
        // Leaves two entries: the real folder at path + ".real" and the link at path.
        return make(Entry::Folder, path + QStringLiteral(".real")) && QFile::link(path + QStringLiteral(".real"), path);
    case Entry::OthersFolder:
        // Only the superuser may give a folder away, so for anyone else this fails before anything
        // is made.
        return ::geteuid() == 0 && make(Entry::Folder, path) && ::chown(name.constData(), kOtherUser, kOtherGroup) == 0;
    }
    return false;
}

} // namespace

// Lets the enums travel through the test table, from addColumn to QFETCH.
Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(plat::EntryKind)
Q_DECLARE_METATYPE(plat::ExistingFolder)

class TestHostFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writableEntries_data();
    void writableEntries();
    void privateFolders_data();
    void privateFolders();
    void replacedFileKeepsItsOwnerOrGetsTheGivenMode_data();
    void replacedFileKeepsItsOwnerOrGetsTheGivenMode();
    void replacementThatCannotTakeThePlaceLeavesNothing();

private:
    // Held by pointer so that each row can get a new folder.
    std::unique_ptr<QTemporaryDir> mDir;
    // The umask from before the row. It belongs to the whole process, so cleanup() has to put it
    // back.
    mode_t mUmask = 0;
};

void TestHostFile::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
    // Others must reach the entries of the rows that run as another user.
    QCOMPARE(::chmod(native(mDir->path()).constData(), 0755), 0);
    mUmask = ::umask(022);
}

void TestHostFile::cleanup()
{
    ::umask(mUmask);
    // Read-only folders would keep the temporary folder from going.
    for (const QString& name : QDir(mDir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ::chmod(native(mDir->filePath(name)).constData(), 0755);
    mDir.reset();
}

void TestHostFile::writableEntries_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<plat::EntryKind>("kind");
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<int>("code");
    using plat::EntryKind;
    QTest::newRow("writable file") << Entry::File << EntryKind::File << false << 0;
    QTest::newRow("writable folder") << Entry::Folder << EntryKind::Folder << false << 0;
    // The link is followed: the folder behind it is what counts.
    QTest::newRow("folder through a link") << Entry::LinkToFolder << EntryKind::Folder << false << 0;
    // No write bit: read-only also for the superuser, whom the system would let write.
    QTest::newRow("file without write bits") << Entry::ReadOnlyFile << EntryKind::File << false << EACCES;
    QTest::newRow("folder without write bits") << Entry::ReadOnlyFolder << EntryKind::Folder << false << EACCES;
    // Write bits, but not for this user: the system's refusal.
    QTest::newRow("another user's file") << Entry::File << EntryKind::File << true << EACCES;
    QTest::newRow("another user's folder") << Entry::Folder << EntryKind::Folder << true << EACCES;
    QTest::newRow("missing") << Entry::Nothing << EntryKind::File << false << ENOENT;
    // The folder is writable, so the code reports the wrong kind and not a lack of permission.
    QTest::newRow("folder where a file is wanted") << Entry::Folder << EntryKind::File << false << EISDIR;
    QTest::newRow("file where a folder is wanted") << Entry::File << EntryKind::Folder << false << ENOTDIR;
    // No errno value describes this case, so the row expects the library's own code.
    QTest::newRow("FIFO where a file is wanted") << Entry::Fifo << EntryKind::File << false << plat::kNotRegularFile;
}

void TestHostFile::writableEntries()
{
    QFETCH(Entry, entry);
    QFETCH(plat::EntryKind, kind);
    QFETCH(bool, unprivileged);
    QFETCH(int, code);
    const QString path = mDir->filePath(QStringLiteral("entry"));
    QVERIFY(make(entry, path));
    // The same call serves both ways of running it; the comparison itself happens in the parent
    // process only.
    const auto check = [&] { return plat::CheckWritable(path, kind); };
    QCOMPARE(unprivileged ? codeAsUnprivileged(check) : check().Code(), code);
}

void TestHostFile::privateFolders_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<plat::ExistingFolder>("existing");
    QTest::addColumn<bool>("inReadOnlyFolder");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mode"); // of the entry afterwards
    using plat::ExistingFolder;
    // Made under a umask that would leave its owner without write permission.
    QTest::newRow("made") << Entry::Nothing << ExistingFolder::Keep << false << 0 << 0700;
    // Under umask 0277 a plain mkdir with 0700 would give 0700 & ~0277 = 0500. The expected 0700
    // therefore requires the mode to be set regardless of the umask.
    QTest::newRow("made, to be private") << Entry::Nothing << ExistingFolder::MakePrivate << false << 0 << 0700;
    QTest::newRow("open folder kept") << Entry::Folder << ExistingFolder::Keep << false << 0 << 0755;
    QTest::newRow("open folder closed") << Entry::Folder << ExistingFolder::MakePrivate << false << 0 << 0700;
    // 0777 is the mode of the link itself, as Linux reports it for symbolic links, and not that of
    // the folder behind it.
    QTest::newRow("link to a folder kept") << Entry::LinkToFolder << ExistingFolder::Keep << false << 0 << 0777;
    QTest::newRow("link to a folder refused") << Entry::LinkToFolder << ExistingFolder::MakePrivate << false << ENOTDIR
                                              << 0777;
    QTest::newRow("file in the way") << Entry::File << ExistingFolder::Keep << false << ENOTDIR << 0644;
    // The superuser could change this folder's mode, yet the call has to refuse and leave 0755 as
    // it was.
    QTest::newRow("another user's folder") << Entry::OthersFolder << ExistingFolder::MakePrivate << false << EACCES
                                           << 0755;
    // Mode -1 means that nothing stands at the path afterwards. The superuser could create a
    // folder here despite the missing write bits, so the refusal cannot be left to the system.
    QTest::newRow("in a folder without write bits") << Entry::Nothing << ExistingFolder::Keep << true << EACCES << -1;
}

void TestHostFile::privateFolders()
{
    QFETCH(Entry, entry);
    QFETCH(plat::ExistingFolder, existing);
    QFETCH(bool, inReadOnlyFolder);
    QFETCH(int, code);
    QFETCH(int, mode);
    // Without this, make() would return false and the row would fail instead of being skipped.
    if (entry == Entry::OthersFolder && ::geteuid() != 0)
        QSKIP("only the superuser can give a folder to another user");
    QString folder = mDir->path();
    if (inReadOnlyFolder) {
        folder = mDir->filePath(QStringLiteral("closed"));
        QVERIFY(make(Entry::ReadOnlyFolder, folder));
    }
    const QString path = folder + QStringLiteral("/private");
    QVERIFY(make(entry, path));
    ::umask(0277);
    // The harsh umask holds for this call alone. It is set after the entry is made and taken back
    // before the comparisons, which leave the function when they fail.
    const plat::Result result = plat::MakePrivateFolder(path, existing);
    ::umask(022);
    QCOMPARE(result.Code(), code);
    // A text goes with an error and only with an error.
    QCOMPARE(result.Text().isEmpty(), code == 0);
    QCOMPARE(int(modeOf(path)), mode);
}

void TestHostFile::replacedFileKeepsItsOwnerOrGetsTheGivenMode_data()
{
    QTest::addColumn<bool>("keepMode");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownerKept");
    // Keeping the mode also keeps the owner and group; a given mode goes with a file that belongs
    // to the one who saves.
    QTest::newRow("kept") << true << 0640 << true;
    QTest::newRow("given") << false << 0600 << false;
}

void TestHostFile::replacedFileKeepsItsOwnerOrGetsTheGivenMode()
{
    QFETCH(bool, keepMode);
    QFETCH(int, mode);
    QFETCH(bool, ownerKept);
    if (::geteuid() != 0)
        QSKIP("only the superuser can save over another user's file as that user's");
    const QString path = mDir->filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeBytes(path, "old", 0640));
    QCOMPARE(::chown(native(path).constData(), kOtherUser, kOtherGroup), 0);

    plat::ReplacingFile file(path, plat::LinkRule::Follow, keepMode ? plat::kKeepReplacedMode : mode_t(0600));
    QVERIFY(file.Open());
    QCOMPARE(::write(file.Fd(), "new", 3), ssize_t(3));
    const plat::Expected<struct stat> committed = file.Commit();
    QVERIFY2(committed, qPrintable(committed.Text()));

    struct stat st {};
    QCOMPARE(::stat(native(path).constData(), &st), 0);
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(st.st_uid == kOtherUser && st.st_gid == kOtherGroup, ownerKept);
    // The inode number shows that the result of Commit() describes the very file that now stands
    // at path.
    QCOMPARE(committed->st_ino, st.st_ino);
    // No temporary file may stay beside the new one; Hidden also lists names that begin with a
    // dot.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("settings.ini")});
}

void TestHostFile::replacementThatCannotTakeThePlaceLeavesNothing()
{
    // A folder takes the file's name between the writing and the rename: the rename fails,
    // and neither the folder nor anything of the new file is touched or left.
    const QString path = mDir->filePath(QStringLiteral("sound.wav"));
    // Nothing stands at path yet, so there is no mode to keep and no earlier file to fall back on.
    plat::ReplacingFile file(path, plat::LinkRule::Refuse, plat::kKeepReplacedMode);
    QVERIFY(file.Open());
    QCOMPARE(::write(file.Fd(), "new", 3), ssize_t(3));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    const plat::Expected<struct stat> committed = file.Commit();
    QVERIFY(!committed);
    QVERIFY(!committed.Text().isEmpty());
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // The folder sound.wav is left out by the Files filter, so an empty list means that no part of
    // the new file remains.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

QTEST_GUILESS_MAIN(TestHostFile)
#include "tst_hostfile.moc"

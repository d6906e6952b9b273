/*
 * Drives two Program Manager backends with the group and item commands of a setup run and checks
 * what they leave behind. The helpers install() and remove() each send one whole conversation,
 * from Connect to Disconnect, and the tests then look at the result on disk. For XdgProgMan that
 * means listing the files under a sandbox folder, validating them and reading the menu back as
 * resolved JSON; RecordingProgMan is instead asked for the conversations it kept. The sandbox and
 * the system menu folders are made anew around every test function and data row, so no test sees
 * another's files.
 */
#include "platform/progman/recordingprogman.h"
#include "platform/progman/xdgprogman.h"

#include "desktopmenus.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace plat;

namespace {

struct Item
{
    QString title;
    QString dosPath;
};

ProgManCommand command(ProgManOperation operation, const QString& name, const QString& path = {})
{
    // The text is the name in brackets whatever the operation, so creating and deleting "Radio"
    // both carry "[Radio]". A backend that passes these tests must therefore act on the operation,
    // name and path, not on the text.
    return {operation, name, path, QStringLiteral("[%1]").arg(name)};
}

// The commands a setup run sends for one group, in the order it sends them.
bool install(ProgManBackend& pm, bool startupGroup, const QString& group, const QList<Item>& items)
{
    if (!pm.Connect(startupGroup))
        return false;
    // The && chain stops at the first refused command, and the loop below then sends nothing more
    // because ok stays false.
    bool ok = pm.Execute(command(ProgManOperation::CreateGroup, group))
        && pm.Execute(command(ProgManOperation::ShowGroup, group));
    for (const Item& item : items)
        ok = ok && pm.Execute(command(ProgManOperation::AddItem, item.title, item.dosPath));
    if (startupGroup)
        ok = ok && pm.Execute(command(ProgManOperation::HideGroup, group));
    // Reached after a refused command too, so that a failed run doesn't leave the conversation
    // open for the next Connect. Only a refused Connect returns earlier.
    pm.Disconnect();
    return ok;
}

// Shows the group first, since item commands carry no group name and act on the active one. The
// titles come next and the group itself last, deleted or merely hidden. Items that are in the
// group but not in titles are not mentioned to the backend at all.
bool remove(ProgManBackend& pm, bool startupGroup, const QString& group, const QStringList& titles, bool deleteGroup)
{
    if (!pm.Connect(startupGroup))
        return false;
    bool ok = bool(pm.Execute(command(ProgManOperation::ShowGroup, group)));
    for (const QString& title : titles)
        ok = ok && pm.Execute(command(ProgManOperation::DeleteItem, title));
    ok = ok && pm.Execute(command(deleteGroup ? ProgManOperation::DeleteGroup : ProgManOperation::HideGroup, group));
    pm.Disconnect();
    return ok;
}

QStringList filesIn(const QString& folder)
{
    // Hidden files count, so a stray dot file would break the "only entry" checks. A folder that
    // doesn't exist gives an empty list just like an empty one, so the isEmpty() checks hold
    // whether or not the backend made the folder.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestProgMan : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void groupReadsBack_data();
    void groupReadsBack();
    void startupItemsBecomeAutostartEntries();
    void emptyGroupMadeAndRemoved();
    void repeatedTitleReplacesFirst();
    void removalDeletesOnlyOurFiles_data();
    void removalDeletesOnlyOurFiles();
    void refusedCommands();
    void connectNeedsWritableFolders_data();
    void connectNeedsWritableFolders();
    void recordingKeepsConversations();

private:
    // The path is appended as it stands and must begin with a slash: config("/autostart") gives
    // <root>/config/autostart. These helpers go through mSandbox and mSystemDirs, so they work
    // only between init() and cleanup().
    QString config(const QString& path = {}) const { return mSandbox->root() + QStringLiteral("/config") + path; }
    QString data(const QString& path = {}) const { return mSandbox->root() + QStringLiteral("/data") + path; }
    QString menuFolder() const { return config(QStringLiteral("/menus/applications-merged")); }
    QString applicationsFolder() const { return data(QStringLiteral("/applications")); }
    QString directoriesFolder() const { return data(QStringLiteral("/desktop-directories")); }
    QString autostartFolder() const { return config(QStringLiteral("/autostart")); }
    QJsonObject resolvedMenu() const { return mSystemDirs->resolvedMenu(); }
    // The one entry of the folder, checked by the validator and by the file-name rule.
    QString onlyEntryIn(const QString& folder, const QString& ending);
    // A regular file made on drive C: for an item to run.
    QString makeProgram(const QString& folder, const QString& fileName);

    std::unique_ptr<TestSandbox> mSandbox;
    std::unique_ptr<SystemMenuDirs> mSystemDirs;
};

void TestProgMan::init()
{
    // The sandbox comes first and cleanup() drops the two in the opposite order, so the system
    // folders exist only while there is a sandbox.
    mSandbox = std::make_unique<TestSandbox>();
    mSystemDirs = std::make_unique<SystemMenuDirs>();
    QVERIFY(mSandbox->isValid() && mSystemDirs->isValid());
}

void TestProgMan::cleanup()
{
    mSystemDirs.reset();
    mSandbox.reset();
}

// On a mismatch the result is a text such as "<2 files>" or "<bad file name radio.desktop>" in
// place of a path, so the caller's next check gets the reason instead of a file.
QString TestProgMan::onlyEntryIn(const QString& folder, const QString& ending)
{
    const QStringList files = filesIn(folder);
    if (files.size() != 1)
        return QStringLiteral("<%1 files>").arg(files.size());
    // Lower-case letters, digits and hyphens are all that may follow the prefix, whatever the
    // group or title contains: "tunora-radio.desktop" passes, "tunora-Radio.desktop" and
    // "radio.desktop" do not.
    static const QRegularExpression fileId(QStringLiteral("^tunora-[a-z0-9-]+\\.[a-z]+$"));
    if (!fileId.match(files.first()).hasMatch() || !files.first().endsWith(ending))
        return QStringLiteral("<bad file name %1>").arg(files.first());
    return folder + QLatin1Char('/') + files.first();
}

QString TestProgMan::makeProgram(const QString& folder, const QString& fileName)
{
    // Returns the host path of the program, which the tests compare with the Exec line, while the
    // items name it by its C: path. An empty result means the file could not be written.
    const QString path = mSandbox->driveC() + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
    return WriteFileBytes(path, "#!/bin/sh\n") ? path : QString();
}

void TestProgMan::groupReadsBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder"); // on drive C:
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "Radio" << "Radio" << "RADIO" << "VUVER.UDE";
    // These characters are special in a shell, an Exec line, XML or a path. Quotes, $, % and
    // backquotes have to be escaped in the entry, and "/ .." must not reach a file name as a path
    // part.
    QTest::newRow("punctuation") << "Radio, (Two) \"x\" / .. $HOME 100%" << "Tune ) ( , \"q\" $PATH 50% / .."
                                 << "R $x \"q\" (1), 100% `b` .." << "VU VER;&|.UDE";
    // Leading, trailing and doubled blanks must all survive, in the names as well as in the
    // program's path.
    QTest::newRow("blanks") << "  Two  blanks  " << " lead and trail " << "  SPACED  " << " A B ";
    QTest::newRow("non-ASCII") << "Rádio Ünïcode 電台" << "Émission ½" << "DÉJÀ" << "ñ.EXE";
    QTest::newRow("backslash and tab") << "Tab\there" << "back\\slash" << "RADIO" << "X.EXE";
}

void TestProgMan::groupReadsBack()
{
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    const QString program = makeProgram(folder, fileName);
    QVERIFY(!program.isEmpty());
    XdgProgMan pm;
    // The two-argument arg() fills both places in one pass, so a percent sign in the folder name
    // can't be taken for a place marker. The "plain" row gives C:\RADIO\VUVER.UDE.
    QVERIFY(install(pm, false, group, {{title, QStringLiteral("C:\\%1\\%2").arg(folder, fileName)}}));

    const QString menu = onlyEntryIn(menuFolder(), QStringLiteral(".menu"));
    const QString directory = onlyEntryIn(directoriesFolder(), QStringLiteral(".directory"));
    const QString entry = onlyEntryIn(applicationsFolder(), QStringLiteral(".desktop"));
    // With --noout, xmllint only parses the file and reports errors, so exit code 0 means the menu
    // is well-formed XML even with quotes or an ampersand in the names.
    const auto [xmlCode, xmlOutput] = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), menu});
    QVERIFY2(xmlCode == 0, qPrintable(xmlOutput));
    QVERIFY2(DesktopValidationProblems(directory).isEmpty(), qPrintable(DesktopValidationProblems(directory)));
    QVERIFY2(DesktopValidationProblems(entry).isEmpty(), qPrintable(DesktopValidationProblems(entry)));

    const QJsonArray menus = resolvedMenu().value(QStringLiteral("menus")).toArray();
    QCOMPARE(menus.size(), 1);
    const QJsonObject submenu = menus.at(0).toObject();
    QCOMPARE(DesktopValue(submenu.value(QStringLiteral("name")).toString()), group);
    const QJsonArray entries = submenu.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 1);
    const QJsonObject item = entries.at(0).toObject();
    QCOMPARE(DesktopValue(item.value(QStringLiteral("name")).toString()), title);
    // The command must split into exactly one argument, the host path. In the "blanks" row the
    // file " A B " has to stay whole and not fall apart into "A" and "B".
    QCOMPARE(ExecArguments(DesktopValue(item.value(QStringLiteral("exec")).toString())), QStringList{program});
    // The working folder of the entry is the folder that holds the program.
    QCOMPARE(DesktopValue(item.value(QStringLiteral("path")).toString()), QFileInfo(program).absolutePath());
}

void TestProgMan::startupItemsBecomeAutostartEntries()
{
    const QString program = makeProgram(QStringLiteral("RADIO"), QStringLiteral("VUVER.UDE"));
    XdgProgMan pm;
    QVERIFY(install(pm, true, QStringLiteral("Startup"), {{QStringLiteral("Radio $1"), QStringLiteral("C:\\RADIO\\VUVER.UDE")}}));

    const QString entry = onlyEntryIn(autostartFolder(), QStringLiteral(".desktop"));
    QVERIFY2(DesktopValidationProblems(entry).isEmpty(), qPrintable(DesktopValidationProblems(entry)));
    const QStringList lines = QString::fromUtf8(ReadFileBytes(entry)).split(QLatin1Char('\n'));
    // Compared as a raw line, without DesktopValue: a dollar sign in a name is written as it is,
    // unlike in Exec.
    QVERIFY(lines.contains(QStringLiteral("Name=Radio $1")));
    // value(0) gives an empty string when there is no such line, so the comparison below fails
    // instead of reading past the list. mid(5) cuts off the five characters of "Exec=".
    const QString exec = lines.filter(QRegularExpression(QStringLiteral("^Exec="))).value(0).mid(5);
    QCOMPARE(ExecArguments(DesktopValue(exec)), QStringList{program});
    // The start-up group is the desktop's: no menu of its own.
    QVERIFY(filesIn(menuFolder()).isEmpty());
    QVERIFY(filesIn(directoriesFolder()).isEmpty());
    QVERIFY(filesIn(applicationsFolder()).isEmpty());
}

void TestProgMan::emptyGroupMadeAndRemoved()
{
    XdgProgMan pm;
    QVERIFY(install(pm, false, QStringLiteral("Radio"), {}));
    const QJsonArray menus = resolvedMenu().value(QStringLiteral("menus")).toArray();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Radio"));
    // The group must be listed although it has no entries, so the backend can't wait for the first
    // item before it writes the menu.
    QVERIFY(menus.at(0).toObject().value(QStringLiteral("entries")).toArray().isEmpty());

    QVERIFY(remove(pm, false, QStringLiteral("Radio"), {}, true));
    QVERIFY(filesIn(menuFolder()).isEmpty());
    QVERIFY(filesIn(directoriesFolder()).isEmpty());
}

void TestProgMan::repeatedTitleReplacesFirst()
{
    // Only the second program is created. The install below must still succeed, so adding an item
    // doesn't require its program to exist, and the one entry left has to point at the later path.
    const QString second = makeProgram(QStringLiteral("RADIO"), QStringLiteral("SECOND.EXE"));
    XdgProgMan pm;
    QVERIFY(install(pm, false, QStringLiteral("Radio"),
                    {{QStringLiteral("Radio"), QStringLiteral("C:\\RADIO\\FIRST.EXE")},
                     {QStringLiteral("Radio"), QStringLiteral("C:\\RADIO\\SECOND.EXE")}}));
    const QJsonArray entries =
        resolvedMenu().value(QStringLiteral("menus")).toArray().at(0).toObject().value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(ExecArguments(DesktopValue(entries.at(0).toObject().value(QStringLiteral("exec")).toString())),
             QStringList{second});
}

void TestProgMan::removalDeletesOnlyOurFiles_data()
{
    QTest::addColumn<QString>("startupGroup");
    QTest::addColumn<bool>("deleteStartupGroup");
    QTest::newRow("start-up group Startup, hidden at the end") << "Startup" << false;
    QTest::newRow("start-up group StartUp, deleted at the end") << "StartUp" << true;
}

void TestProgMan::removalDeletesOnlyOurFiles()
{
    QFETCH(QString, startupGroup);
    QFETCH(bool, deleteStartupGroup);
    // A user's own entries and menu named like ours.
    const QMap<QString, QByteArray> userFiles{
        {autostartFolder() + QStringLiteral("/radio.desktop"), "[Desktop Entry]\nType=Application\nName=Radio\nExec=radio\n"},
        {applicationsFolder() + QStringLiteral("/radio.desktop"), "[Desktop Entry]\nType=Application\nName=Radio\nExec=radio\n"},
        {directoriesFolder() + QStringLiteral("/radio.directory"), "[Desktop Entry]\nType=Directory\nName=Radio\n"},
        {menuFolder() + QStringLiteral("/radio.menu"), "<Menu><Name>Applications</Name><Menu><Name>Radio</Name>"
                                                        "<Include><Filename>radio.desktop</Filename></Include></Menu></Menu>\n"},
    };
    // Written before the backend runs, so installing has to leave them alone as well as removing.
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
        QVERIFY(WriteFileBytes(it.key(), it.value()));

    XdgProgMan pm;
    const Item radio{QStringLiteral("Radio"), QStringLiteral("C:\\RADIO\\VUVER.UDE")};
    // An item that the removal list no longer names goes with its group.
    const Item old{QStringLiteral("Old tool"), QStringLiteral("C:\\RADIO\\OLD.EXE")};
    QVERIFY(install(pm, true, startupGroup, {radio, old}));
    QVERIFY(install(pm, false, QStringLiteral("Radio"), {radio, old}));
    // Three files are the user's radio.desktop plus one for each of the two items, so "Radio" did
    // not overwrite the file with the similar name.
    QCOMPARE(filesIn(autostartFolder()).size(), 3);
    QCOMPARE(filesIn(applicationsFolder()).size(), 3);

    // Only "Radio" is named, so "Old tool" can go only through DeleteGroup, which the start-up
    // group gets in just one of the two rows.
    QVERIFY(remove(pm, true, startupGroup, {radio.title}, deleteStartupGroup));
    QVERIFY(remove(pm, false, QStringLiteral("Radio"), {radio.title}, true));

    const QStringList folders{autostartFolder(), applicationsFolder(), directoriesFolder(), menuFolder()};
    QStringList left;
    for (const QString& folder : folders) {
        QVERIFY(QFileInfo(folder).isDir());
        for (const QString& name : filesIn(folder))
            left += folder + QLatin1Char('/') + name;
    }
    left.sort();
    // The user's four files are expected in both rows, and a fifth, the entry for "Old tool", when
    // the start-up group is only hidden. Both lists are sorted because the folders are visited in
    // a different order from the map's keys.
    QStringList expected = userFiles.keys();
    // Without DeleteGroup, the start-up group's unlisted item stays as in a Program Manager.
    if (!deleteStartupGroup)
        expected += autostartFolder() + QLatin1Char('/') + XdgProgMan::ItemFileStem(startupGroup, old.title)
            + QStringLiteral(".desktop");
    expected.sort();
    QCOMPARE(left, expected);
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
        QCOMPARE(ReadFileBytes(it.key()), it.value());
}

void TestProgMan::refusedCommands()
{
    XdgProgMan pm;
    // No conversation is open yet, so even a valid command is refused.
    QVERIFY(!pm.Execute(command(ProgManOperation::CreateGroup, QStringLiteral("Radio"))));
    QVERIFY(pm.Connect(false));
    QVERIFY2(!pm.Execute(command(ProgManOperation::AddItem, QStringLiteral("Radio"), QStringLiteral("C:\\R.EXE"))),
             "an item needs an active group");
    QVERIFY(pm.Execute(command(ProgManOperation::CreateGroup, QStringLiteral("Radio"))));
    QVERIFY2(!pm.Execute(command(ProgManOperation::AddItem, QStringLiteral("Radio"), QStringLiteral("Q:\\R.EXE"))),
             "a program on a drive that is not mapped");
    QVERIFY2(pm.Execute(command(ProgManOperation::DeleteItem, QStringLiteral("None"))), "a missing item is no failure");
    pm.Disconnect();
    // The group still exists, but the conversation that could show it is closed.
    QVERIFY(!pm.Execute(command(ProgManOperation::ShowGroup, QStringLiteral("Radio"))));
    // Neither refused AddItem may leave a file behind.
    QVERIFY(filesIn(applicationsFolder()).isEmpty());
}

void TestProgMan::connectNeedsWritableFolders_data()
{
    QTest::addColumn<QString>("blocked"); // below the sandbox root
    QTest::addColumn<bool>("byFile");     // else read-only
    QTest::addColumn<bool>("startupGroup");
    QTest::addColumn<bool>("connects");
    QTest::newRow("applications-merged is a file") << "config/menus/applications-merged" << true << false << false;
    QTest::newRow("applications is a file") << "data/applications" << true << false << false;
    QTest::newRow("desktop-directories is a file") << "data/desktop-directories" << true << false << false;
    // The blocked folder is the parent here: applications-merged isn't there yet and can't be
    // created inside it.
    QTest::newRow("menus is read-only") << "config/menus" << false << false << false;
    QTest::newRow("applications is read-only") << "data/applications" << false << false << false;
    QTest::newRow("autostart is a file") << "config/autostart" << true << true << false;
    QTest::newRow("autostart read-only, start-up group") << "config/autostart" << false << true << false;
    // In this row and the next the blocked folder belongs to the other kind of group, so Connect
    // must succeed. Program groups need the menu, applications and directories folders, and
    // start-up groups need autostart.
    QTest::newRow("autostart is a file, program group") << "config/autostart" << true << false << true;
    QTest::newRow("applications is a file, start-up group") << "data/applications" << true << true << true;
}

void TestProgMan::connectNeedsWritableFolders()
{
    QFETCH(QString, blocked);
    QFETCH(bool, byFile);
    QFETCH(bool, startupGroup);
    QFETCH(bool, connects);
    const QString path = mSandbox->root() + QLatin1Char('/') + blocked;
    if (byFile) {
        QVERIFY(WriteFileBytes(path, "not a folder\n"));
    } else {
        QVERIFY(QDir().mkpath(path));
        // Read and execute for the owner let the folder be entered and listed, but nothing can be
        // created in it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    XdgProgMan pm;
    const plat::Result connected = pm.Connect(startupGroup);
    QCOMPARE(bool(connected), connects);
    // The refusal names the folder that stands in the way.
    QCOMPARE(connected.Text().startsWith(path), !connects);
    // A refused Connect opens no conversation, so the command after it must be refused too.
    QCOMPARE(bool(pm.Execute(command(ProgManOperation::CreateGroup, QStringLiteral("Radio")))), connects);
    // Gives write permission back before cleanup() drops the sandbox, since files can't be deleted
    // from a folder that is read-only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestProgMan::recordingKeepsConversations()
{
    RecordingProgMan pm;
    // Built by hand instead of with command(), so that the text holds commas, nested brackets and
    // a line end. It must be kept character for character.
    const ProgManCommand create{ProgManOperation::CreateGroup, QStringLiteral("A, (b)"), {},
                                QStringLiteral("[CreateGroup(A, (b))]\r\n")};
    const ProgManCommand add{ProgManOperation::AddItem, QStringLiteral("R"), QStringLiteral("C:\\R.EXE"),
                             QStringLiteral("[AddItem(C:\\R.EXE, \"R\", C:\\R.EXE)]")};
    QVERIFY(!pm.Execute(create));
    QVERIFY(pm.Connect(true));
    QVERIFY(pm.Execute(create));
    QVERIFY(pm.Execute(add));
    pm.Disconnect();
    QVERIFY(!pm.Execute(add));
    QVERIFY(pm.Connect(false));
    // Set while the second conversation is open, so it works from the next command on. Only
    // AddItem fails; the CreateGroup after it still goes through.
    pm.SetFailingOperation(ProgManOperation::AddItem);
    QVERIFY(!pm.Execute(add));
    QVERIFY(pm.Execute(create));
    pm.Disconnect();
    pm.SetConnectFails(true);
    QVERIFY(!pm.Connect(false));

    const QList<RecordingProgMan::Conversation>& conversations = pm.Conversations();
    // Two Connect calls succeeded, and the failed third one adds no conversation.
    QCOMPARE(conversations.size(), 2);
    QVERIFY(conversations[0].startupGroup && conversations[0].closed);
    // The create sent before Connect and the add sent after Disconnect are both absent: refused
    // commands are not recorded.
    QCOMPARE(conversations[0].texts, QStringList({create.text, add.text}));
    QVERIFY(!conversations[1].startupGroup && conversations[1].closed);
    // The add that was made to fail is missing here as well, which leaves only the create.
    QCOMPARE(conversations[1].texts, QStringList{create.text});
}

// Runs the tests without a GUI application, so no display is needed. The include after it brings
// in the meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestProgMan)
#include "tst_progman.moc"

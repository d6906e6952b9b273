// The setup's program groups: the exact command texts, conversation by conversation, for
// installation and removal; a refused command or conversation ends the step; and the
// desktop's menus that the groups become, judged by xmllint, desktop-file-validate and
// pyxdg.
#include "setuprig.h"

#include "desktopmenus.h"
#include "platform/dos/drives.h"
#include "platform/progman/recordingprogman.h"
#include "setup/instu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <optional>

namespace {

// Builds one section of the setup list as separate lines: section("PMGroup", {"X.EXE=R, x)"})
// gives "[PMGroup]" and then "X.EXE=R, x)". The result is meant to be appended to what general()
// returns.
QStringList section(const QString& name, const QStringList& lines)
{
    return QStringList{QLatin1Char('[') + name + QLatin1Char(']')} + lines;
}

QStringList general(const QString& startup, const QString& pmGroup)
{
    return {QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\"), QStringLiteral("Startup=") + startup,
            QStringLiteral("PMGroup=") + pmGroup};
}

// A conversation as the expectations spell it: "startup" or "program", then its texts.
QStringList conversation(const QString& kind, const QStringList& texts)
{
    // The kind goes in front of the texts, so that one comparison of lists also checks which group
    // a conversation was for.
    return QStringList{kind} + texts;
}

// The command expected for "VUVER.UDE=Radio": the path, the quoted title and the path again. It
// has no "\r\n" at its end, unlike the group commands, and the comparison is exact.
const QString kAddRadio = QStringLiteral("[AddItem(C:\\RADIO\\VUVER.UDE, \"Radio\", C:\\RADIO\\VUVER.UDE)]");

// Runs the copy or the removal of a list that copies nothing; the start-up group is
// wanted when ticked (install) or recorded in radio.ini (removal).
void runGroups(SetupRig& rig, const QStringList& list, bool uninstall, bool startup, plat::ProgManBackend* progMan)
{
    // Both files are written before create(), so that the dialog finds this case's data from its
    // first moment.
    rig.writeList(list);
    rig.writeDriveCFile(QStringLiteral("WINDOWS/radio.ini"), startup ? "[Basic]\r\nStartup=1\r\n" : "[Basic]\r\nStartup=0\r\n");
    rig.create(uninstall, progMan);
    if (uninstall) {
        rig.runRemoval();
    } else {
        // Set in both directions, so that the outcome does not hang on the box's initial state.
        // Removal has no such step: there the Startup value in radio.ini carries the choice.
        rig.ui().StartUpCheck->setChecked(startup);
        rig.runCopy();
    }
}

} // namespace

// Tests the program groups in two ways. With a RecordingProgMan the command texts are captured and
// compared; with nullptr the groups become menu files below the sandbox, which outside tools then
// check and read back. Both ways go through runGroups(), and the outcome is judged by message
// boxes, conversations or files.
class TestInstuGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandTexts_data();
    void commandTexts();
    void refusalEndsTheStep_data();
    void refusalEndsTheStep();
    void menusMadeAndRemoved_data();
    void menusMadeAndRemoved();
    void namesReadBack_data();
    void namesReadBack();
    void groupsWithoutItems();
    void blockedFolder();

private:
    QString config(const QString& path) const { return mRig->box.root() + QStringLiteral("/config/") + path; }
    QString data(const QString& path) const { return mRig->box.root() + QStringLiteral("/data/") + path; }
    // The paths of our files (tunora-*) in the menu folders.
    QStringList ourFiles() const;

    std::unique_ptr<SetupRig> mRig;
    std::unique_ptr<SystemMenuDirs> mSystemDirs;
};

// Qt Test calls this before each data row, so no file or message passes from one row to the next.
// If the check fails, the test function is not run.
void TestInstuGroups::init()
{
    mRig = std::make_unique<SetupRig>();
    mSystemDirs = std::make_unique<SystemMenuDirs>();
    QVERIFY(mSystemDirs->isValid());
}

void TestInstuGroups::cleanup()
{
    // Destroys the old objects now. Left to the assignments in init(), the new rig would be built
    // while the old one still existed.
    mRig.reset();
    mSystemDirs.reset();
}

// Full paths are returned, so callers can filter by folder. A folder that does not exist yet gives
// no entries, so this also works before an installation, and files without the prefix, such as the
// user's own radio.desktop, are left out.
QStringList TestInstuGroups::ourFiles() const
{
    QStringList files;
    for (const QString& folder : {config(QStringLiteral("autostart")), config(QStringLiteral("menus/applications-merged")),
                                  data(QStringLiteral("applications")), data(QStringLiteral("desktop-directories"))}) {
        for (const QString& name : QDir(folder).entryList({QStringLiteral("tunora-*")}, QDir::Files))
            files += folder + QLatin1Char('/') + name;
    }
    return files;
}

// Each row gives the list, the direction, whether the start-up group is wanted, and all
// conversations expected, in order. The start-up group comes before the program group in both
// directions.
void TestInstuGroups::commandTexts_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<bool>("startup");
    QTest::addColumn<QList<QStringList>>("conversations");

    // The same item stands in both sections, so a row chooses its conversations through the group
    // names and the start-up flag alone.
    const QStringList items = section("Startup", {"VUVER.UDE=Radio"}) + section("PMGroup", {"VUVER.UDE=Radio"});
    // Each group is created, shown with 1 and then filled. The group called exactly "Startup" gets
    // a closing ShowGroup with 2, while the program group stays as it was shown.
    QTest::newRow("installation") << general("Startup", "Radio") + items << false << true
                                  << QList<QStringList>{
                                         conversation("startup", {"[CreateGroup(Startup)]\r\n", "[ShowGroup(Startup, 1)]\r\n",
                                                                  kAddRadio, "[ShowGroup(Startup, 2)]\r\n"}),
                                         conversation("program", {"[CreateGroup(Radio)]\r\n", "[ShowGroup(Radio, 1)]\r\n",
                                                                  kAddRadio})};
    // Items are deleted by title, not by file name. The program group is deleted as a whole after
    // its items; the start-up group loses just the item and stays.
    QTest::newRow("removal") << general("Startup", "Radio") + items << true << true
                             << QList<QStringList>{
                                    conversation("startup", {"[ShowGroup(Startup, 1)]\r\n", "[DeleteItem(Radio)]\r\n",
                                                             "[ShowGroup(Startup, 2)]\r\n"}),
                                    conversation("program", {"[ShowGroup(Radio, 1)]\r\n", "[DeleteItem(Radio)]\r\n",
                                                             "[DeleteGroup(Radio)]\r\n"})};
    // The name is compared with its case, so "StartUp" misses the closing ShowGroup with 2.
    // PMGroup is empty, so the item in [PMGroup] leads to no second conversation.
    QTest::newRow("StartUp in another case is not hidden")
        << general("StartUp", "") + items << false << true
        << QList<QStringList>{conversation("startup", {"[CreateGroup(StartUp)]\r\n", "[ShowGroup(StartUp, 1)]\r\n", kAddRadio})};
    // The conversation ends with the item: neither ShowGroup with 2 nor DeleteGroup follows.
    QTest::newRow("StartUp in another case is not deleted")
        << general("StartUp", "") + items << true << true
        << QList<QStringList>{conversation("startup", {"[ShowGroup(StartUp, 1)]\r\n", "[DeleteItem(Radio)]\r\n"})};
    // The list names a start-up group and has an item for it, but without the tick no conversation
    // is opened for it.
    QTest::newRow("start-up group not wanted") << general("Startup", "Radio") + items << false << false
                                               << QList<QStringList>{conversation(
                                                      "program", {"[CreateGroup(Radio)]\r\n", "[ShowGroup(Radio, 1)]\r\n", kAddRadio})};
    // Nothing is escaped. The group name "A, (b))" brings two closing parentheses of its own and
    // the command adds a third, hence "[CreateGroup(A, (b)))]".
    QTest::newRow("commas and parentheses go out unchanged")
        << general("", "A, (b))") + section("PMGroup", {"X.EXE=R, x)"}) << false << false
        << QList<QStringList>{conversation("program", {"[CreateGroup(A, (b)))]\r\n", "[ShowGroup(A, (b)), 1)]\r\n",
                                                       "[AddItem(C:\\RADIO\\X.EXE, \"R, x)\", C:\\RADIO\\X.EXE)]"})};
    // Both paths in the command move to C:\WINDOWS\, although DefaultDir is still C:\RADIO\.
    QTest::newRow("a title beginning with w runs from the Windows folder")
        << general("", "Radio") + section("PMGroup", {"WAVE.EXE=wave tool"}) << false << false
        << QList<QStringList>{conversation("program", {"[CreateGroup(Radio)]\r\n", "[ShowGroup(Radio, 1)]\r\n",
                                                       "[AddItem(C:\\WINDOWS\\WAVE.EXE, \"wave tool\", C:\\WINDOWS\\WAVE.EXE)]"})};
    // Both sections have items and the start-up group is wanted, yet with empty group names no
    // conversation is opened at all.
    QTest::newRow("no program group") << general("", "") + items << false << true << QList<QStringList>{};
    // A named group without a section of items is still created and shown, and the next row
    // removes it again.
    QTest::newRow("an empty group made") << general("", "Radio") << false << false
                                         << QList<QStringList>{conversation(
                                                "program", {"[CreateGroup(Radio)]\r\n", "[ShowGroup(Radio, 1)]\r\n"})};
    QTest::newRow("an empty group removed") << general("", "Radio") << true << false
                                            << QList<QStringList>{conversation(
                                                   "program", {"[ShowGroup(Radio, 1)]\r\n", "[DeleteGroup(Radio)]\r\n"})};
    // "[CreateGroup(" has 13 characters, so with 250 letters the text reaches 263 before its
    // ending. The cut at 255 keeps 242 letters and loses the closing ")]\r\n". "[ShowGroup(" has
    // 11, which leaves room for 244 letters.
    const QString longName = QString(250, QLatin1Char('G'));
    QTest::newRow("a long command is cut to 255 with its line end")
        << general("", longName) << false << false
        << QList<QStringList>{conversation("program", {(QStringLiteral("[CreateGroup(") + longName).left(255),
                                                       (QStringLiteral("[ShowGroup(") + longName).left(255)})};
}

void TestInstuGroups::commandTexts()
{
    QFETCH(QStringList, list);
    QFETCH(bool, uninstall);
    QFETCH(bool, startup);
    QFETCH(QList<QStringList>, conversations);
    plat::RecordingProgMan progMan;
    runGroups(*mRig, list, uninstall, startup, &progMan);
    // Checked before the texts, so that a refusal shows up as the box it raised and not as a
    // puzzling difference between lists.
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
    QList<QStringList> sent;
    for (const plat::RecordingProgMan::Conversation& c : progMan.Conversations()) {
        // A conversation left open fails here even when its texts are right.
        QVERIFY(c.closed);
        sent.append(conversation(c.startupGroup ? QStringLiteral("startup") : QStringLiteral("program"), c.texts));
    }
    QCOMPARE(sent, conversations);
}

// A row either refuses the connection or makes one operation fail; an empty optional means that no
// operation is set to fail. The box names the item's title or the group, depending on what was
// refused.
void TestInstuGroups::refusalEndsTheStep_data()
{
    QTest::addColumn<bool>("connectFails");
    QTest::addColumn<std::optional<plat::ProgManOperation>>("failing");
    QTest::addColumn<QString>("box");
    QTest::newRow("no Program Manager") << true << std::optional<plat::ProgManOperation>()
                                        << "Failed to establish DDE Link.";
    QTest::newRow("an item that cannot be sent") << false << std::optional(plat::ProgManOperation::AddItem)
                                                 << "Could not add item. Item: Radio.";
    // The start-up group is the first one shown, so the box names Startup and not Radio.
    QTest::newRow("a group that cannot be shown") << false << std::optional(plat::ProgManOperation::ShowGroup)
                                                  << "Could not show group. Group name: Startup.";
}

// The error box, with its full stop, and no later group; Cancel is the way out.
void TestInstuGroups::refusalEndsTheStep()
{
    QFETCH(bool, connectFails);
    QFETCH(std::optional<plat::ProgManOperation>, failing);
    QFETCH(QString, box);
    plat::RecordingProgMan progMan;
    progMan.SetConnectFails(connectFails);
    progMan.SetFailingOperation(failing);
    // Radio has no items here, but an empty group would still be made. Had the step gone on after
    // the refusal, a second conversation would therefore be recorded.
    runGroups(*mRig, general("Startup", "Radio") + section("Startup", {"VUVER.UDE=Radio"}), false, true, &progMan);
    QCOMPARE(BoxTexts(mRig->messages), QStringList{box});
    QCOMPARE(progMan.Conversations().size(), connectFails ? 0 : 1);
    // A refused command must still leave its conversation closed. The isEmpty() test comes first
    // because first() needs a non-empty list, and a refused connection records nothing.
    QVERIFY(progMan.Conversations().isEmpty() || progMan.Conversations().first().closed);
    QVERIFY(mRig->ui().CancelBtn->isEnabled());
}

void TestInstuGroups::menusMadeAndRemoved_data()
{
    QTest::addColumn<bool>("startup");
    QTest::newRow("with the start-up group") << true;
    QTest::newRow("without it") << false;
}

// Installs with the desktop backend, checks the files it made, reads the menu back, then removes
// everything. The user's files with similar names must come through unchanged.
void TestInstuGroups::menusMadeAndRemoved()
{
    QFETCH(bool, startup);
    // The user's own start-up entry and a menu of the same name.
    const QMap<QString, QByteArray> userFiles{
        {config(QStringLiteral("autostart/radio.desktop")), "[Desktop Entry]\nType=Application\nName=Radio\nExec=radio\n"},
        {config(QStringLiteral("menus/applications-merged/radio.menu")),
         "<Menu><Name>Applications</Name><Menu><Name>Radio</Name></Menu></Menu>\n"},
    };
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
        QVERIFY(WriteFileBytes(it.key(), it.value()));
    const QStringList list = general("Startup", "Radio") + section("Startup", {"VUVER.UDE=Radio"})
        + section("PMGroup", {"VUVER.UDE=Radio"});
    runGroups(*mRig, list, false, startup, nullptr);
    QCOMPARE(BoxTexts(mRig->messages), QStringList());

    const QStringList files = ourFiles();
    // The program group takes three files: two for the group, as groupsWithoutItems() counts for
    // an empty one, and one for its item. The start-up group adds a fourth, in autostart.
    QCOMPARE(files.size(), startup ? 4 : 3);
    QCOMPARE(files.filter(QStringLiteral("/autostart/")).size(), startup ? 1 : 0);
    for (const QString& path : files) {
        // Menu files are XML, and with --noout xmllint checks that they are well formed without
        // printing them. The other files go to the desktop entry check.
        if (path.endsWith(QLatin1String(".menu"))) {
            const auto [code, output] = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
            QVERIFY2(code == 0, qPrintable(output));
        } else {
            QVERIFY2(DesktopValidationProblems(path).isEmpty(), qPrintable(DesktopValidationProblems(path)));
        }
    }
    const QString program = plat::ToHostPath(QStringLiteral("C:\\RADIO\\VUVER.UDE"));
    const QJsonArray menus = mSystemDirs->resolvedMenu().value(QStringLiteral("menus")).toArray();
    QStringList menuNames;
    QJsonObject ours;
    // The user's own menu is also called Radio, so the name cannot tell the two apart. Ours is
    // recognised by having entries; the user's has none.
    for (const QJsonValue& menu : menus) {
        menuNames += menu.toObject().value(QStringLiteral("name")).toString();
        if (!menu.toObject().value(QStringLiteral("entries")).toArray().isEmpty())
            ours = menu.toObject();
    }
    QVERIFY2(menuNames.contains(QStringLiteral("Radio")), qPrintable(menuNames.join(QLatin1Char(','))));
    const QJsonArray entries = ours.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Radio"));
    // DesktopValue() is applied before ExecArguments(). Exactly one argument must come out, so a
    // path split in two or an added option would fail.
    QCOMPARE(ExecArguments(DesktopValue(entries.at(0).toObject().value(QStringLiteral("exec")).toString())),
             QStringList{program});

    // Without the start-up group the file is emptied instead of holding Startup=0, so removal is
    // also tried with the setting absent.
    mRig->writeDriveCFile(QStringLiteral("WINDOWS/radio.ini"), startup ? "[Basic]\r\nStartup=1\r\n" : "");
    // A new dialog on the same sandbox, so removal has to find the files that the first dialog
    // left there.
    mRig->create(true);
    mRig->runRemoval();
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
    QCOMPARE(ourFiles(), QStringList());
    for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
        QCOMPARE(ReadFileBytes(it.key()), it.value());
}

// The names hold characters with a meaning in XML, desktop files or command lines: quotes, "$",
// "%", "/" and commas. Each must come back as it was written in the list.
void TestInstuGroups::namesReadBack_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item"); // file name = title
    QTest::addColumn<QString>("program"); // DOS path
    QTest::newRow("punctuation") << "Radio, (Two) \"x\" / .. $HOME 100%" << "VUVER.UDE=Tune ) ( , \"q\" $PATH 50% / .."
                                 << "C:\\RADIO\\VUVER.UDE";
    // Leading, doubled and trailing blanks all belong to the names, and the blank in the file name
    // must not split the command.
    QTest::newRow("blanks") << "  Two  blanks  " << "VU VER.UDE= lead and trail " << "C:\\RADIO\\VU VER.UDE";
    QTest::newRow("non-ASCII") << "Rádio Ünïcode 電台" << "ñ.EXE=Émission ½" << "C:\\RADIO\\ñ.EXE";
    QTest::newRow("a title beginning with w") << "Radio" << "WAVE.EXE=wave tool" << "C:\\WINDOWS\\WAVE.EXE";
}

void TestInstuGroups::namesReadBack()
{
    QFETCH(QString, group);
    QFETCH(QString, item);
    QFETCH(QString, program);
    runGroups(*mRig, general("", group) + section("PMGroup", {item}), false, false, nullptr);
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
    const QJsonArray menus = mSystemDirs->resolvedMenu().value(QStringLiteral("menus")).toArray();
    // No user menu is written in this test, so the one menu found must be ours and can be taken by
    // index.
    QCOMPARE(menus.size(), 1);
    QCOMPARE(DesktopValue(menus.at(0).toObject().value(QStringLiteral("name")).toString()), group);
    const QJsonArray entries = menus.at(0).toObject().value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 1);
    // The title is what follows the first "=". In "WAVE.EXE=wave tool" that sign is at index 8, so
    // mid(9) gives "wave tool".
    QCOMPARE(DesktopValue(entries.at(0).toObject().value(QStringLiteral("name")).toString()), item.mid(item.indexOf('=') + 1));
    QCOMPARE(ExecArguments(DesktopValue(entries.at(0).toObject().value(QStringLiteral("exec")).toString())),
             QStringList{plat::ToHostPath(program)});
}

// Three steps share one sandbox: no groups at all, a group whose item has no title, and the
// removal of that group.
void TestInstuGroups::groupsWithoutItems()
{
    runGroups(*mRig, general("", ""), false, false, nullptr);
    QCOMPARE(ourFiles(), QStringList());

    // "EMPTY.EXE=" has nothing after the sign, so no entry is made for it. The group still gets
    // its two files and appears as a menu without entries.
    runGroups(*mRig, general("", "Radio") + section("PMGroup", {"EMPTY.EXE="}), false, false, nullptr);
    const QJsonArray menus = mSystemDirs->resolvedMenu().value(QStringLiteral("menus")).toArray();
    QCOMPARE(menus.size(), 1);
    QVERIFY(menus.at(0).toObject().value(QStringLiteral("entries")).toArray().isEmpty());
    QCOMPARE(ourFiles().size(), 2);
    mRig->create(true);
    mRig->runRemoval();
    QCOMPARE(ourFiles(), QStringList());
}

// A plain file stands where the autostart folder should be. The start-up group comes first, so its
// failure ends the step before anything is made for Radio, and the box has the same text as a
// refused connection.
void TestInstuGroups::blockedFolder()
{
    QVERIFY(WriteFileBytes(config(QStringLiteral("autostart")), "a file in the way\n"));
    runGroups(*mRig, general("Startup", "Radio") + section("Startup", {"VUVER.UDE=Radio"}) + section("PMGroup", {"VUVER.UDE=Radio"}),
              false, true, nullptr);
    QCOMPARE(BoxTexts(mRig->messages), QStringList{QStringLiteral("Failed to establish DDE Link.")});
    QCOMPARE(ourFiles(), QStringList());
}

// The class with Q_OBJECT is defined in this source file, so the .moc file has to be included
// after it; without that its meta-object code would be missing at link time.
SETUP_TEST_MAIN(TestInstuGroups)
#include "tst_instu_groups.moc"

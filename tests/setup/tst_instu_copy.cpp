// The setup dialog's copy and removal of the listed files: folder codes, expansion, the
// gauge, the disk count and the disk prompts, the question after a failed file, and the
// confinement of every write and deletion to the folder its code names; the removal's
// folder on its page, and what the removal and the next run tidy away.
#include "setuprig.h"

#include "lzfiles.h"
#include "platform/core/ticks.h"
#include "platform/core/timer.h"
#include "platform/progman/recordingprogman.h"
#include "setup/instu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <sys/stat.h>

namespace {

// Ends inside [General], so a key such as NumDisks has to be added directly after this list,
// before the first section() call; placed later it would fall into that other section.
const QStringList kGeneral = {
    QStringLiteral("[General]"), QStringLiteral("Program=FM Radio"), QStringLiteral("DefaultDir=C:\\RADIO\\"),
    QStringLiteral("PMGroup=Radio"),
};

// Gives the header followed by its lines, so chained results read as one list file. With no lines
// it still gives the bare header.
QStringList section(const QString& name, const QStringList& lines)
{
    return QStringList{QLatin1Char('[') + name + QLatin1Char(']')} + lines;
}

// The names in a folder below drive C:, hidden ones (a left-over temporary file) too.
QStringList namesIn(const SetupRig& rig, const QString& folder)
{
    // The result is sorted by name, so expected lists must be written in that order. A folder that
    // does not exist gives an empty list too: an empty result does not prove that the folder is
    // there.
    return QDir(rig.driveC() + QLatin1Char('/') + folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Looks at the owner's execute bit only. A file that cannot be found counts as not executable, so
// a missing target fails the check as well.
bool isExecutable(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IXUSR);
}

// Writes a plain file of its own name's text on the disk for each name.
void writePlainFiles(SetupRig& rig, const QStringList& names)
{
    // The text holds the file's own name, so a copy made from the wrong source shows up in its
    // contents. The wording has to stay equal, byte for byte, to that of plainContents().
    for (const QString& name : names)
        rig.writeDiskFile(name, "file " + name.toLatin1() + " of the disk\r\n");
}

// Takes the name on the disk, not the name the file is installed under: LONG.TXT arrives as
// ABCDEFGHIJKLM but still holds the text of LONG.TXT.
QByteArray plainContents(const QString& name)
{
    return "file " + name.toLatin1() + " of the disk\r\n";
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds. Every test
// builds its own SetupRig, so no files, boxes or settings pass from one test or row to the next.
class TestInstuCopy : public QObject
{
    Q_OBJECT
private slots:
    void install_data();
    void install();
    void numDisks_data();
    void numDisks();
    void diskPrompt_data();
    void diskPrompt();
    void failedFileAsks_data();
    void failedFileAsks();
    void noStopsTheCopy();
    void confinement_data();
    void confinement();
    void linkAtTarget();
    void subfolderLinkLeadingOutside();
    void removal_data();
    void removal();
    void longRemovalPaintsAsItGoes();
    void removalGroupsAfterAPause_data();
    void removalGroupsAfterAPause();
    void removalLeavesNothingOfItsOwn_data();
    void removalLeavesNothingOfItsOwn();
    void removalKeepsADriveRoot();
    void killedCopiesTemporaryFiles_data();
    void killedCopiesTemporaryFiles();
};

// The rows differ in the reported Windows version alone. It decides whether the line with the code
// 3 is copied: with 3.10 it is, with 3.95 it is not.
void TestInstuCopy::install_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<bool>("win31Line");
    QTest::newRow("Windows 3.10") << "3.10" << true;
    QTest::newRow("a system reporting 3.95") << "3.95" << false;
}

void TestInstuCopy::install()
{
    QFETCH(QString, windows);
    QFETCH(bool, win31Line);
    // Declared before the rig, so the version is already set when the rig is built and stays set
    // until the rig is gone, as locals are destroyed in reverse order.
    const EnvGuard version("TUNORA_WINVER", windows);
    SetupRig rig;
    const QByteArray program = SampleText().left(5000);
    const QByteArray logo = RandomBytes(300, 21);
    const QByteArray driver = RandomBytes(4097, 22);
    const QByteArray library = RandomBytes(100, 23);
    rig.writeDiskFile(QStringLiteral("VUVER.UD_"), MsCompress(program));
    // The compressed source gets the execute bit that is looked for on the expanded target further
    // down. The copy has to carry it over, since expanding alone would yield a plain data file.
    QVERIFY(QFile::setPermissions(rig.disk() + QStringLiteral("/VUVER.UD_"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    rig.writeDiskFile(QStringLiteral("LOGO.BMP"), logo);
    rig.writeDiskFile(QStringLiteral("DRV.DR_"), MsCompress(driver));
    rig.writeDiskFile(QStringLiteral("S.DL_"), MsCompress(library));
    writePlainFiles(rig, {"W3.TXT", "UP.TXT", "SUB.TXT", "LONG.TXT", "EMPTY.TXT", "D2A.TXT", "D2B.TXT"});
    // A value is one code letter, one separator of any kind, then the target name: wXDRIVER.DRV
    // gives w and DRIVER.DRV, the X being dropped. Codes are case-sensitive, as w leads to the
    // Windows folder but W to the installation folder. A name is cut after 13 characters, so
    // ABCDEFGHIJKLMNOP.TXT becomes ABCDEFGHIJKLM. EMPTY.TXT has no value and is neither copied nor
    // counted.
    rig.writeList(kGeneral + QStringList{QStringLiteral("NumDisks=2")} + section("SubDirs", {"d=DATA"})
                  + section("Disk1", {"VUVER.UD_=i,VUVER.UDE", "LOGO.BMP=i,LOGO.BMP", "DRV.DR_=wXDRIVER.DRV",
                                      "S.DL_=s,SYS.DLL", "W3.TXT=3,W3.TXT", "UP.TXT=W,UP.TXT", "SUB.TXT=d,SUB.TXT",
                                      "LONG.TXT=i,ABCDEFGHIJKLMNOP.TXT", "EMPTY.TXT="})
                  + section("Disk2", {"D2A.TXT=i,D2A.TXT", "D2B.TXT=i,D2B.TXT"}));
    rig.create();
    rig.runCopy();

    // No box at all also means no prompt for disk 2: its files lie in the same disk folder from
    // the start, so the disk counts as inserted.
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    const QString radio = rig.driveC() + QStringLiteral("/RADIO/");
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("VUVER.UDE")), program);
    // The second opinion comes from MsExpand, so the copy is held against another expansion of the
    // very same source file, not just against the bytes that went into MsCompress.
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("VUVER.UDE")), MsExpand(rig.disk() + QStringLiteral("/VUVER.UD_")));
    QVERIFY(isExecutable(radio + QStringLiteral("VUVER.UDE")));
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("LOGO.BMP")), logo);
    QCOMPARE(ReadFileBytes(rig.box.inWindowsDir(QStringLiteral("DRIVER.DRV"))), driver);
    QCOMPARE(ReadFileBytes(rig.box.inWindowsDir(QStringLiteral("SYSTEM/SYS.DLL"))), library);
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("UP.TXT")), plainContents("UP.TXT"));
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("DATA/SUB.TXT")), plainContents("SUB.TXT"));
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("ABCDEFGHIJKLM")), plainContents("LONG.TXT"));
    // Written in sorted order, as namesIn() returns it. W3.TXT sorts after VUVER.UDE, so appending
    // it keeps the order. The list is complete, so a temporary file left by the copy would fail
    // the comparison.
    QStringList installed = {"ABCDEFGHIJKLM", "D2A.TXT", "D2B.TXT", "DATA", "LOGO.BMP", "UP.TXT", "VUVER.UDE"};
    if (win31Line)
        installed.append(QStringLiteral("W3.TXT"));
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), installed);
    // Filtering by .DRV leaves the folder's other entries out of account, yet would still show a
    // wrongly named XDRIVER.DRV or a left-over temporary file of the driver.
    QCOMPARE(namesIn(rig, QStringLiteral("WINDOWS")).filter(QStringLiteral(".DRV")), QStringList{"DRIVER.DRV"});
    QCOMPARE(namesIn(rig, QStringLiteral("WINDOWS/SYSTEM")), QStringList{"SYS.DLL"});
    // Ten lines with a value; the one for Windows 3.x only is no step elsewhere.
    QCOMPARE(rig.ui().Gauge1->maximum(), 10);
    // Disk1 has eight lines with a value and Disk2 two, which makes the maximum of 10. The line
    // with the code 3 is part of that sum on either version, so without its step the gauge ends at
    // 9.
    QCOMPARE(rig.ui().Gauge1->value(), win31Line ? 10 : 9);
    // The labels keep the last file handled, in drive-letter spelling and not as the host's path.
    QCOMPARE(rig.ui().SourceFile->text(), QStringLiteral("A:\\D2B.TXT"));
    QCOMPARE(rig.ui().DestinationFile->text(), QStringLiteral("C:\\RADIO\\D2B.TXT"));
}

// An unusable number falls back to one disk, while 0 is taken as it stands. 0x10002 is 65538,
// whose low 16 bits are 2: a value merely truncated would copy two disks, so the single file
// expected tells the two readings apart.
void TestInstuCopy::numDisks_data()
{
    QTest::addColumn<QString>("numDisks"); // "<missing>": no such key
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<int>("gaugeMaximum");
    QTest::newRow("missing: Disk1 only") << "<missing>" << QStringList{"ONE.TXT"} << 1;
    QTest::newRow("hexadecimal 0x2") << "0x2" << QStringList{"ONE.TXT", "TWO.TXT"} << 2;
    QTest::newRow("no number reads as 1") << "abc" << QStringList{"ONE.TXT"} << 1;
    QTest::newRow("0: nothing, an empty gauge") << "0" << QStringList() << 1;
    QTest::newRow("0x7FFF disks of which two exist") << "0x7FFF" << QStringList{"ONE.TXT", "TWO.TXT"} << 2;
    QTest::newRow("beyond 16 bits reads as 1") << "0x10002" << QStringList{"ONE.TXT"} << 1;
}

// Both files are on the disk in every row, so only NumDisks decides whether TWO.TXT is copied. No
// prompt may appear, even with 32767 disks announced: a disk without a section has nothing to ask
// for.
void TestInstuCopy::numDisks()
{
    QFETCH(QString, numDisks);
    QFETCH(QStringList, copied);
    QFETCH(int, gaugeMaximum);
    SetupRig rig;
    writePlainFiles(rig, {"ONE.TXT", "TWO.TXT"});
    QStringList general = kGeneral;
    // The marker leaves the key out of the list altogether, which is a different case from a key
    // with a value that cannot be read.
    if (numDisks != QLatin1String("<missing>"))
        general += QStringLiteral("NumDisks=") + numDisks;
    rig.writeList(general + section("PMGroup", {"ONE.TXT=Radio"}) + section("Disk1", {"ONE.TXT=i,ONE.TXT"})
                  + section("Disk2", {"TWO.TXT=i,TWO.TXT"}));
    plat::RecordingProgMan progMan;
    rig.create(false, &progMan);
    QElapsedTimer elapsed;
    elapsed.start();
    rig.runCopy();
    // Guards the 0x7FFF row: walking through 32765 disks that have no section must not take
    // noticeable time for each of them.
    QVERIFY2(elapsed.elapsed() < 10000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), copied);
    // The range never becomes 0 to 0, Qt's busy bar.
    QCOMPARE(rig.ui().Gauge1->maximum(), gaugeMaximum);
    // The value counts files really copied, so the row with 0 disks ends at 0 of 1: the maximum is
    // held at 1 though there is no step to take.
    QCOMPARE(rig.ui().Gauge1->value(), int(copied.size()));
    // The groups step runs also when no disk was copied.
    QCOMPARE(progMan.Conversations().size(), 1);
}

// An empty answers list lets each prompt be acknowledged with OK, so a row without a Cancel must
// have its files inserted at some prompt, or the copy would go on asking. The expected prompts are
// listed in the order of their showing, repeats included.
void TestInstuCopy::diskPrompt_data()
{
    QTest::addColumn<QStringList>("disk2");
    QTest::addColumn<QStringList>("present");  // disk files there from the start
    QTest::addColumn<int>("insertedAtPrompt"); // the disk 2 files appear at this prompt; 0: never
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("copied");

    const QStringList disk2 = {"D2A.TXT=i,D2A.TXT", "D2B.TXT=i,D2B.TXT"};
    const QString ask2 = QStringLiteral("Insert disk 2 into drive A.");
    const QString ask3 = QStringLiteral("Insert disk 3 into drive A.");
    QTest::newRow("asked after each OK until the second line's file is there")
        << disk2 << QStringList{"D2A.TXT"} << 3 << QList<int>{} << QStringList{ask2, ask2, ask2}
        << QStringList{"D2A.TXT", "D2B.TXT", "ONE.TXT", "THREE.TXT"};
    // D2A.TXT is present and could be copied, but the disk is recognised by the file of its second
    // line. After Cancel the whole disk is skipped, D2A.TXT too.
    QTest::newRow("the first line's file does not make the disk") << disk2 << QStringList{"D2A.TXT"} << 0
                                                                   << QList<int>{plat::mrCancel}
                                                                   << QStringList{ask2} << QStringList{"ONE.TXT", "THREE.TXT"};
    // The second Cancel answers the prompt for disk 3, so THREE.TXT is not copied either. A Cancel
    // ends the wait for one disk, not the copy.
    QTest::newRow("Cancel skips the disk, disk 3 is still asked for")
        << disk2 << QStringList{} << 0 << QList<int>{plat::mrCancel, plat::mrCancel} << QStringList{ask2, ask3}
        << QStringList{"ONE.TXT"};
    // With no second line to go by, the first line's file is what the prompt waits for: absent at
    // the first prompt, there after the second.
    QTest::newRow("a one-line disk is known by its line")
        << QStringList{"D2A.TXT=i,D2A.TXT"} << QStringList{} << 2 << QList<int>{} << QStringList{ask2, ask2}
        << QStringList{"D2A.TXT", "ONE.TXT", "THREE.TXT"};
    // A line without a value gives nothing to copy, so there is no file to wait for and the copy
    // passes on to disk 3 without a prompt.
    QTest::newRow("an empty disk needs no disk") << QStringList{"D2A.TXT="} << QStringList{} << 0 << QList<int>{}
                                                 << QStringList{} << QStringList{"ONE.TXT", "THREE.TXT"};
}

// The test plays the user changing disks: files turn up in the disk folder while a prompt is open,
// and the copy has to look again after each OK.
void TestInstuCopy::diskPrompt()
{
    QFETCH(QStringList, disk2);
    QFETCH(QStringList, present);
    QFETCH(int, insertedAtPrompt);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, copied);
    SetupRig rig;
    writePlainFiles(rig, QStringList{"ONE.TXT", "THREE.TXT"} + present);
    rig.writeList(kGeneral + QStringList{QStringLiteral("NumDisks=3")} + section("Disk1", {"ONE.TXT=i,ONE.TXT"})
                  + section("Disk2", disk2) + section("Disk3", {"THREE.TXT=i,THREE.TXT"}));
    rig.create();
    rig.messages.answers = answers;
    int promptCount = 0;
    // A failing QCOMPARE in here leaves only the lambda, not the test function: the failure is
    // recorded and the copy runs on. The captures by reference hold because runCopy() is called
    // within this same function.
    rig.messages.onShow = [&](const plat::MessageRequest& request) {
        QCOMPARE(request.type, plat::TMsgDlgType::mtInformation);
        QCOMPARE(request.buttons, unsigned(plat::mbOK | plat::mbCancel));
        // Counted before the comparison, so the first prompt is number 1 and a row with 0 never
        // matches. Both files are written even for the one-line disk, where the unlisted D2B.TXT
        // must then stay uncopied.
        if (++promptCount == insertedAtPrompt)
            writePlainFiles(rig, {"D2A.TXT", "D2B.TXT"});
    };
    // Disk 3 is swapped in while disk 2 is asked for: its file goes away meanwhile.
    if (prompts.contains(QStringLiteral("Insert disk 3 into drive A.")))
        QVERIFY(QFile::remove(rig.disk() + QStringLiteral("/THREE.TXT")));
    rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages), prompts);
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), copied);
}

// The rows fail at three different stages: opening the source, opening the target, and expanding
// the data after both could be opened. The wording of the question tells which one it was.
void TestInstuCopy::failedFileAsks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("question");
    QTest::newRow("missing source") << "X.TXT=i,X.TXT" << "Error opening source file \"A:\\X.TXT\". Continue?";
    QTest::newRow("a folder at the target's name")
        << "B.TXT=i,FOLDER" << "Error opening destination file \"C:\\RADIO\\FOLDER\". Continue?";
    // The code r leads through [SubDirs] to RO, a folder whose write permission the test takes
    // away before the copy. The superuser is not held back by permission bits, so this row and the
    // next presume an ordinary user.
    QTest::newRow("a read-only folder") << "B.TXT=r,B.TXT"
                                        << "Error opening destination file \"C:\\RADIO\\RO\\B.TXT\". Continue?";
    QTest::newRow("a read-only target") << "B.TXT=i,LOCKED.TXT"
                                        << "Error opening destination file \"C:\\RADIO\\LOCKED.TXT\". Continue?";
    // Its value is looked up under the cut name, so it has no target: the folder itself.
    QTest::newRow("an over-long source key finds no value")
        << "AVERYLONGSOURCE.TXT=i,X.TXT" << "Error opening destination file \"C:\\RADIO\\\". Continue?";
    // The source lacks its last byte, so it opens and starts to expand but ends too early. The
    // error therefore comes from the copying and names the source only.
    QTest::newRow("a cut compressed source") << "CUT.TX_=i,CUT.TXT" << "Error copying file \"A:\\CUT.TX_\". Continue?";
}

// Yes goes on with the later files and the groups; the failed target is left as it was.
void TestInstuCopy::failedFileAsks()
{
    // Each row's line is put third, between files that can be copied: A.TXT and C.TXT show that
    // earlier work stays, D.TXT that the copy goes on after the question.
    QFETCH(QString, line);
    QFETCH(QString, question);
    SetupRig rig;
    // AVERYLONGSOUR is the first 13 characters of AVERYLONGSOURCE.TXT, the cut name. With that
    // file on the disk the source can be opened, so the row gets as far as the missing target.
    writePlainFiles(rig, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "AVERYLONGSOUR"});
    rig.writeDiskFile(QStringLiteral("CUT.TX_"), MsCompress(SampleText().left(3000)).chopped(1));
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO/FOLDER")));
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO/RO")));
    QVERIFY(QFile::setPermissions(rig.driveC() + QStringLiteral("/RADIO/RO"), QFile::ReadOwner | QFile::ExeOwner));
    rig.writeDriveCFile(QStringLiteral("RADIO/LOCKED.TXT"), "locked");
    rig.writeDriveCFile(QStringLiteral("RADIO/CUT.TXT"), "older");
    // Replacing a file by a rename needs write permission on the folder only, and RADIO is
    // writable. The refusal expected for this file must thus come from the permissions of the
    // target itself.
    QVERIFY(QFile::setPermissions(rig.driveC() + QStringLiteral("/RADIO/LOCKED.TXT"), QFile::ReadOwner));
    rig.writeList(kGeneral + section("SubDirs", {"r=RO"}) + section("PMGroup", {"A.TXT=Radio"})
                  + section("Disk1", {"A.TXT=i,A.TXT", "C.TXT=i,C.TXT", line, "D.TXT=i,D.TXT"}));
    plat::RecordingProgMan progMan;
    rig.create(false, &progMan);
    rig.runCopy();
    // Given back before the first comparison, because a failing QCOMPARE returns from the function
    // at once and would leave a folder that cannot be emptied when the sandbox is cleared away.
    QFile::setPermissions(rig.driveC() + QStringLiteral("/RADIO/RO"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Exactly one box: the answers list is empty, which here stands for Yes, and after a Yes no
    // second error box may follow.
    QCOMPARE(BoxTexts(rig.messages), QStringList{question});
    QCOMPARE(rig.messages.shown.first().type, plat::TMsgDlgType::mtError);
    QCOMPARE(rig.messages.shown.first().buttons, unsigned(plat::mbYes | plat::mbNo));
    // The same names are expected in every row, since CUT.TXT, FOLDER, LOCKED.TXT and RO exist
    // beforehand. A temporary file left by the failed copy would show up as an extra name.
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")),
             (QStringList{"A.TXT", "C.TXT", "CUT.TXT", "D.TXT", "FOLDER", "LOCKED.TXT", "RO"}));
    QVERIFY(namesIn(rig, QStringLiteral("RADIO/RO")).isEmpty());
    QCOMPARE(ReadFileBytes(rig.driveC() + QStringLiteral("/RADIO/LOCKED.TXT")), QByteArray("locked"));
    // In the row with the cut source part of the data has been expanded by the time it fails. The
    // older contents must survive, so the target may be replaced only once the whole file is
    // there.
    QCOMPARE(ReadFileBytes(rig.driveC() + QStringLiteral("/RADIO/CUT.TXT")), QByteArray("older"));
    // All four lines count, the failed one included: after a Yes the gauge moves on as if the file
    // had been copied.
    QCOMPARE(rig.ui().Gauge1->value(), 4);
    QCOMPARE(progMan.Conversations().size(), 1);
}

// The counterpart of failedFileAsks(): No at the third of four files ends the run, so D.TXT and
// the program groups are never reached, while the two files already copied stay.
void TestInstuCopy::noStopsTheCopy()
{
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT", "C.TXT", "D.TXT"});
    rig.writeList(kGeneral + section("PMGroup", {"A.TXT=Radio"})
                  + section("Disk1", {"A.TXT=i,A.TXT", "C.TXT=i,C.TXT", "X.TXT=i,X.TXT", "D.TXT=i,D.TXT"}));
    plat::RecordingProgMan progMan;
    ProbeForm& form = rig.create(false, &progMan);
    // Only the question takes this answer; the error box that follows it is shown without an
    // answer being listed for it.
    rig.messages.answers = {plat::mrNo};
    rig.runCopy();
    // The question, then the error box with the message as it is: it ends in a quote, so
    // no full stop is added.
    QCOMPARE(BoxTexts(rig.messages), (QStringList{QStringLiteral("Error opening source file \"A:\\X.TXT\". Continue?"),
                                                  QStringLiteral("Error opening source file \"A:\\X.TXT\"")}));
    QCOMPARE(rig.messages.shown.at(1).type, plat::TMsgDlgType::mtError);
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), (QStringList{"A.TXT", "C.TXT"}));
    QVERIFY(progMan.Conversations().isEmpty());
    // The file refused with No is not counted, unlike one passed over with Yes: A.TXT and C.TXT
    // make 2.
    QCOMPARE(rig.ui().Gauge1->value(), 2);
    // A stopped copy must leave the dialog usable: the user can still leave by Cancel, and no
    // timer goes on driving the steps.
    QVERIFY(rig.ui().CancelBtn->isEnabled());
    QVERIFY(!form.Timer1->Running());
}

// Each row is one line that must be refused. The bait lies where a careless reading of the path
// could lead, or is a file in the folder that has to be spared, so both a write and a deletion
// would be noticed. The questions show the path as joined from folder and value, with nothing
// resolved.
void TestInstuCopy::confinement_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("subDir"); // [SubDirs] d
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("bait"); // below the sandbox: a file that neither run may touch

    const auto destError = [](const QString& dest) {
        return QStringLiteral("Error opening destination file \"%1\". Continue?").arg(dest);
    };
    // Here the target is a proper one and only the source leaves its folder. The bait therefore
    // lies at the target: the removal too must pass the line over because of its source, although
    // the name it would delete is allowed.
    QTest::newRow("source ..\\EVIL.TXT") << "..\\EVIL.TXT=i,EVIL.TXT" << ""
                                          << "Error opening source file \"A:\\..\\EVIL.TXT\". Continue?"
                                          << "drive_c/RADIO/EVIL.TXT";
    QTest::newRow("target ..\\EVIL.TXT") << "A.TXT=i,..\\EVIL.TXT" << "" << destError("C:\\RADIO\\..\\EVIL.TXT")
                                          << "drive_c/EVIL.TXT";
    // The bait stands for the reading in which C: is taken as the name of an ordinary folder below
    // RADIO, which the host's file system would allow.
    QTest::newRow("target C:\\X") << "A.TXT=i,C:\\EVIL.TXT" << "" << destError("C:\\RADIO\\C:\\EVIL.TXT")
                                  << "drive_c/RADIO/C:/EVIL.TXT";
    // A forward slash separates folders on the host, so it has to be refused like a backslash even
    // though the path is written in the drive-letter manner.
    QTest::newRow("a target with /") << "A.TXT=i,../EVIL.TXT" << "" << destError("C:\\RADIO\\../EVIL.TXT")
                                     << "drive_c/EVIL.TXT";
    QTest::newRow("target ..") << "A.TXT=i,.." << "" << destError("C:\\RADIO\\..") << "drive_c/A.TXT";
    QTest::newRow("an empty target names the folder") << "A.TXT=i," << "" << destError("C:\\RADIO\\")
                                                      << "drive_c/RADIO/KEEP.TXT";
    // Two steps up from C:\RADIO would pass the root of the drive. A resolution that stops at the
    // root would end at C:\EVIL.TXT, which is where the bait lies.
    QTest::newRow("[SubDirs] d=..\\..") << "A.TXT=d,EVIL.TXT" << "..\\.." << destError("C:\\RADIO\\..\\..\\EVIL.TXT")
                                        << "drive_c/EVIL.TXT";
    QTest::newRow("[SubDirs] d=Z:\\etc") << "A.TXT=d,EVIL.TXT" << "Z:\\etc" << destError("C:\\RADIO\\Z:\\etc\\EVIL.TXT")
                                         << "drive_c/RADIO/KEEP.TXT";
    // The leading backslash gives a doubled one in the joined path. Treating the pair as a single
    // separator would lead to RADIO\ROOT\EVIL.TXT, the bait.
    QTest::newRow("[SubDirs] d=\\ROOT") << "A.TXT=d,EVIL.TXT" << "\\ROOT" << destError("C:\\RADIO\\\\ROOT\\EVIL.TXT")
                                        << "drive_c/RADIO/ROOT/EVIL.TXT";
    const QString deep = QString(240, QLatin1Char('D'));
    QTest::newRow("a [SubDirs] value past 255 characters")
        << "A.TXT=d,EVIL.TXT" << deep << destError(QStringLiteral("C:\\RADIO\\") + deep + QStringLiteral("\\EVIL.TXT"))
        << "drive_c/RADIO/KEEP.TXT";
}

// Install: the line's question, and nothing written outside its folder; removal: the line
// passed over without a word, nothing deleted.
void TestInstuCopy::confinement()
{
    QFETCH(QString, line);
    QFETCH(QString, subDir);
    QFETCH(QString, question);
    QFETCH(QString, bait);
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT", "EVIL.TXT", "OK.TXT"});
    rig.writeDriveCFile(QStringLiteral("RADIO/KEEP.TXT"), "keep");
    // Built from the sandbox's root and not from drive C:, so that a bait may also be placed
    // outside the drive.
    const QString baitPath = rig.box.root() + QLatin1Char('/') + bait;
    QVERIFY(WriteFileBytes(baitPath, "bait"));
    const QStringList list = kGeneral + section("SubDirs", {QStringLiteral("d=") + subDir})
        + section("Disk1", {line, "OK.TXT=i,OK.TXT"});
    rig.writeList(list);
    // Taken with the bait and KEEP.TXT in place but before the copy, so it serves both as the base
    // of the list after installing and as the full list expected after the removal.
    const QStringList before = namesIn(rig, QStringLiteral("RADIO"));
    rig.create();
    rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages), QStringList{question});
    QCOMPARE(ReadFileBytes(baitPath), QByteArray("bait"));
    // OK.TXT is the one name the run may add. Its arrival shows that the copy went on after the
    // refused line, and the sorting restores the order in which namesIn() reports.
    QStringList installed = before + QStringList{"OK.TXT"};
    installed.sort();
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), installed);

    // The removal works on what the copy left, so OK.TXT has to go again and nothing else.
    // Expecting no boxes here relies on create() starting a new record, as the copy has already
    // shown its question.
    rig.create(true);
    rig.runRemoval();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QCOMPARE(ReadFileBytes(baitPath), QByteArray("bait"));
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), before);
}

// A link at the target's name has to be replaced, not followed: written through, the copy would
// change a file outside the folder. The outside file's contents are checked after the copy and
// again after the removal.
void TestInstuCopy::linkAtTarget()
{
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT"});
    const QString outside = rig.box.root() + QStringLiteral("/outside.txt");
    QVERIFY(WriteFileBytes(outside, "outside"));
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO")));
    const QString target = rig.driveC() + QStringLiteral("/RADIO/A.TXT");
    QVERIFY(QFile::link(outside, target));
    rig.writeList(kGeneral + section("Disk1", {"A.TXT=i,A.TXT"}));
    rig.create();
    rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    // The contents alone would not do as a check, because reading through a link that had been
    // written through gives the new text as well.
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(ReadFileBytes(target), plainContents("A.TXT"));
    QCOMPARE(ReadFileBytes(outside), QByteArray("outside"));

    // Removal deletes a link at the name, not what it leads to.
    QVERIFY(QFile::remove(target));
    // The copy has turned the link into a plain file, so the link is set up afresh for the
    // removal.
    QVERIFY(QFile::link(outside, target));
    rig.create(true);
    rig.runRemoval();
    // exists() follows links and is false for one that leads nowhere; isSymLink() looks at the
    // name itself. Only both together show that nothing is left at the name.
    QVERIFY(!QFileInfo::exists(target) && !QFileInfo(target).isSymLink());
    QCOMPARE(ReadFileBytes(outside), QByteArray("outside"));
}

// DATA is a link out of the drive, and NEW below it does not exist yet. The refusal must come
// before any folder is made, or NEW would be created in the outside folder.
void TestInstuCopy::subfolderLinkLeadingOutside()
{
    SetupRig rig;
    writePlainFiles(rig, {"SUB.TXT", "OK.TXT"});
    const QString outside = rig.box.root() + QStringLiteral("/outside");
    QVERIFY(WriteFileBytes(outside + QStringLiteral("/SUB.TXT"), "outside"));
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO")));
    QVERIFY(QFile::link(outside, rig.driveC() + QStringLiteral("/RADIO/DATA")));
    rig.writeList(kGeneral + section("SubDirs", {"d=DATA\\NEW"}) + section("Disk1", {"SUB.TXT=d,SUB.TXT", "OK.TXT=i,OK.TXT"}));
    rig.create();
    rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages),
             QStringList{QStringLiteral("Error opening destination file \"C:\\RADIO\\DATA\\NEW\\SUB.TXT\". Continue?")});
    // The outside folder still holds its one file and nothing more, so neither NEW nor a temporary
    // file was made through the link.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"SUB.TXT"});
    QVERIFY(QFileInfo::exists(rig.driveC() + QStringLiteral("/RADIO/OK.TXT")));

    // The list now names DATA itself, so the removal's target leads straight to the existing
    // outside SUB.TXT. With DATA\NEW there would be no file at that place and the check would
    // prove nothing.
    rig.writeList(kGeneral + section("SubDirs", {"d=DATA"}) + section("Disk1", {"SUB.TXT=d,SUB.TXT"}));
    rig.create(true);
    rig.runRemoval();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QCOMPARE(ReadFileBytes(outside + QStringLiteral("/SUB.TXT")), QByteArray("outside"));
}

// The folder recorded in radio.ini goes before the list's DefaultDir. The third row records a
// folder full of other things, where a removal that goes by the folder and not by the list would
// do harm.
void TestInstuCopy::removal_data()
{
    QTest::addColumn<QString>("recorded"); // radio.ini [Install] Directory; empty: none
    QTest::addColumn<QString>("folder");   // below drive C:, where the files are
    QTest::newRow("the list's default folder") << "" << "RADIO";
    QTest::newRow("the folder the installation recorded") << "C:\\FM" << "FM";
    QTest::newRow("recorded C:\\WINDOWS: only the listed files there") << "C:\\WINDOWS" << "WINDOWS";
}

// Covers the kinds of entry a removal meets: listed files, unlisted ones, a listed name that is a
// folder, and one that is no longer there. None of them may bring up a box.
void TestInstuCopy::removal()
{
    QFETCH(QString, recorded);
    QFETCH(QString, folder);
    SetupRig rig;
    // Disk 2 is not there: a removal asks for no disk.
    rig.writeList(kGeneral + QStringList{QStringLiteral("NumDisks=2")} + section("SubDirs", {"d=DATA"})
                  + section("Disk1", {"A.TX_=i,A.TXT", "B.TXT=i,B.TXT", "DIR.TXT=i,SUBDIR", "GONE.TXT=i,GONE.TXT"})
                  + section("Disk2", {"C.TXT=d,C.TXT", "D.TXT=d,D.TXT"}));
    // These are not in the list. The one in DATA also keeps that folder from becoming empty, so
    // DATA itself has to stay.
    const QStringList kept = {"OTHER.TXT", "DATA/OTHER.TXT"};
    for (const QString& name : QStringList{"A.TXT", "B.TXT", "DATA/C.TXT", "DATA/D.TXT"} + kept)
        rig.writeDriveCFile(folder + QLatin1Char('/') + name, "installed");
    // DIR.TXT names SUBDIR as its target, but a folder stands there. The removal deletes files at
    // the listed names, so this folder stays even though it is empty.
    QVERIFY(QDir().mkpath(rig.driveC() + QLatin1Char('/') + folder + QStringLiteral("/SUBDIR")));
    // The default folder keeps its files when the installation went elsewhere.
    if (folder != QLatin1String("RADIO"))
        rig.writeDriveCFile(QStringLiteral("RADIO/A.TXT"), "another");
    if (!recorded.isEmpty())
        rig.writeDriveCFile(QStringLiteral("WINDOWS/radio.ini"), "[Install]\r\nDirectory=" + recorded.toLatin1() + "\r\n");
    // Read after radio.ini has been written, which matters in the row where the installation
    // folder is WINDOWS itself: the settings file is then among the names that must remain.
    const QStringList before = namesIn(rig, folder);

    rig.create(true);
    // The page names the folder it is about to empty, as the location page names it.
    QVERIFY(rig.ui().RemovalDir->isVisible());
    // The recorded folder is shown as it was recorded, without a final backslash, while DefaultDir
    // keeps the one it has in the list.
    QCOMPARE(rig.ui().RemovalDir->text(), recorded.isEmpty() ? QStringLiteral("C:\\RADIO\\") : recorded);
    for (const QLabel* label : {rig.ui().Label14, rig.ui().Label25, rig.ui().Label16})
        QVERIFY2(!label->geometry().intersects(rig.ui().RemovalDir->geometry()), qPrintable(label->objectName()));
    rig.runRemoval();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QStringList left = before;
    // A.TXT goes although the list has A.TX_ on the left: a removal looks for the target's name,
    // not for that of the compressed source.
    left.removeAll(QStringLiteral("A.TXT"));
    left.removeAll(QStringLiteral("B.TXT"));
    QCOMPARE(namesIn(rig, folder), left);
    QCOMPARE(namesIn(rig, folder + QStringLiteral("/DATA")), QStringList{"OTHER.TXT"});
    QVERIFY(QFileInfo(rig.driveC() + QLatin1Char('/') + folder + QStringLiteral("/SUBDIR")).isDir());
    if (folder != QLatin1String("RADIO"))
        QCOMPARE(ReadFileBytes(rig.driveC() + QStringLiteral("/RADIO/A.TXT")), QByteArray("another"));
    QCOMPARE(setup::Instu.InstallDir, recorded.isEmpty() ? QStringLiteral("C:\\RADIO\\") : recorded);
}

// The gauge's value at each paint of a widget.
class PaintWatch : public QObject
{
public:
    // Keeps plain pointers and owns neither widget, so form and gauge must outlive the watch. The
    // filter goes on the given widget only; paints of its child widgets are not counted.
    PaintWatch(QWidget* widget, const QProgressBar* gauge) : mWidget(widget), mGauge(gauge)
    {
        widget->installEventFilter(this);
    }
    QList<int> values;

protected:
    // Called before the widget handles the event, so the value noted is the one in force when the
    // paint begins. Returning false passes the event on; true would swallow it and the widget
    // would not be painted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWidget && event->type() == QEvent::Paint)
            values.append(mGauge->value());
        return false;
    }

private:
    QWidget* mWidget;
    const QProgressBar* mGauge;
};

// The dialog stays responsive all through a long removal: what asks for a repaint (here
// a timer, as an expose of the window would) is painted while the files go.
void TestInstuCopy::longRemovalPaintsAsItGoes()
{
    SetupRig rig;
    // Large enough that the removal lasts over many rounds of event handling; with a few files it
    // could be over before a single repaint came due.
    constexpr int kFiles = 3000;
    QStringList lines;
    for (int n = 0; n < kFiles; ++n) {
        // The number is padded to five digits, so 7 gives F00007.TXT. At 10 characters the names
        // stay under the cut at 13, which would otherwise make them collide.
        const QString name = QStringLiteral("F%1.TXT").arg(n, 5, 10, QLatin1Char('0'));
        lines << name + QStringLiteral("=i,") + name;
        rig.writeDriveCFile(QStringLiteral("RADIO/") + name, "installed");
    }
    rig.writeList(kGeneral + section("Disk1", lines));
    rig.create(true);
    // Set up after create(), since the form and its gauge exist only from then on. Declared after
    // the rig, so the watch is gone before the form is.
    PaintWatch paints(&rig.form(), rig.ui().Gauge1);
    QTimer expose;
    QObject::connect(&expose, &QTimer::timeout, &rig.form(), [&rig] { rig.form().update(); });
    // An interval of 0 fires whenever events are processed. Since update() only asks for a
    // repaint, paints are recorded only if the removal itself lets the event loop run.
    expose.start(0);
    rig.runRemoval();
    expose.stop();

    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), QStringList());
    QCOMPARE(rig.ui().Gauge1->value(), kFiles);
    QList<int> onTheWay = paints.values;
    // Paints at 0 or at 3000 may come from before the first or after the last deletion and say
    // nothing about the time between, so they are dropped.
    onTheWay.removeIf([](int value) { return value <= 0 || value >= kFiles; });
    // Comes before the use of first() and last(), which need a list that is not empty.
    QVERIFY2(onTheWay.size() >= 10, qPrintable(QStringLiteral("%1 paints on the way").arg(onTheWay.size())));
    // Spread over the whole removal, not bunched at one end.
    QVERIFY(onTheWay.first() < kFiles / 4);
    // With 3000 files the first counted paint must come before 750 are done and the last after
    // 2250.
    QVERIFY(onTheWay.last() > kFiles * 3 / 4);
}

// The conversation for the start-up group takes place at once, the one for the program's own group
// 1000 ms later. The second row shows that the pause does not depend on the first conversation.
void TestInstuCopy::removalGroupsAfterAPause_data()
{
    QTest::addColumn<QString>("startup"); // radio.ini [Basic] Startup
    QTest::addColumn<QList<bool>>("conversations"); // each one's start-up flag, in order
    QTest::addColumn<QList<uint32_t>>("startedAfter"); // ms after the removal began
    QTest::newRow("with the start-up group") << "1" << QList<bool>{true, false} << QList<uint32_t>{0, 1000};
    QTest::newRow("without it, after the pause all the same") << "0" << QList<bool>{false} << QList<uint32_t>{1000};
}

void TestInstuCopy::removalGroupsAfterAPause()
{
    QFETCH(QString, startup);
    QFETCH(QList<bool>, conversations);
    QFETCH(QList<uint32_t>, startedAfter);
    // Notes when each conversation begins.
    struct TimedProgMan : plat::RecordingProgMan
    {
        QList<uint32_t> connectedAt;
        // The tick is noted before the call is passed on to the recording base class, so it marks
        // the start of the conversation whatever the base does next.
        plat::Result Connect(bool startupGroup) override
        {
            connectedAt.append(plat::GetTickCount());
            return RecordingProgMan::Connect(startupGroup);
        }
    } progMan;
    // Comes after progMan, so the rig, which is handed its address, is destroyed first.
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT"});
    // Startup=Startup in [General] names the section that holds the start-up group's entries. The
    // list offers it in both rows; the setting in radio.ini decides whether it is used.
    rig.writeList(kGeneral + QStringList{QStringLiteral("Startup=Startup")} + section("Startup", {"A.TXT=Radio"})
                  + section("PMGroup", {"A.TXT=Radio"}) + section("Disk1", {"A.TXT=i,A.TXT"}));
    rig.writeDriveCFile(QStringLiteral("WINDOWS/radio.ini"), "[Basic]\r\nStartup=" + startup.toLatin1() + "\r\n");
    rig.create(true, &progMan);
    // Read after create(), so the time the dialog takes to come up is not counted. The differences
    // mean something only because rig.clock and GetTickCount() run on the same clock.
    const uint32_t start = rig.clock.Ticks();
    rig.runRemoval();
    QList<bool> flags;
    for (const plat::RecordingProgMan::Conversation& conversation : progMan.Conversations())
        flags.append(conversation.startupGroup);
    QCOMPARE(flags, conversations);
    QList<uint32_t> after;
    // The subtraction is unsigned, so the difference stays right even if the tick count wraps past
    // its 32-bit end between the two readings.
    for (const uint32_t tick : progMan.connectedAt)
        after.append(tick - start);
    QCOMPARE(after, startedAfter);
}

// Folders made by the installation go only when they are empty, so one user file keeps its whole
// chain: NOTES.TXT in DEEP/ER holds ER, DEEP and RADIO, while DATA still goes.
void TestInstuCopy::removalLeavesNothingOfItsOwn_data()
{
    QTest::addColumn<QStringList>("userFiles"); // below drive C:, there before the removal
    QTest::addColumn<QStringList>("folders");   // what stays below RADIO
    QTest::newRow("all of it the installation's") << QStringList() << QStringList();
    QTest::newRow("a file of the user's in a sub-folder")
        << QStringList{"RADIO/DEEP/ER/NOTES.TXT"} << QStringList{"DEEP", "DEEP/ER", "DEEP/ER/NOTES.TXT"};
    QTest::newRow("a file of the user's beside the program")
        << QStringList{"RADIO/NOTES.TXT"} << QStringList{"NOTES.TXT"};
    // A hidden file counts as content: a test for emptiness that overlooks it would take DATA for
    // empty.
    QTest::newRow("a hidden file of the user's in a sub-folder")
        << QStringList{"RADIO/DATA/.keep"} << QStringList{"DATA", "DATA/.keep"};
}

// An installation into the list's folder with [SubDirs] folders, nested ones too, and
// the removal of it: the folders it made go once empty, the sample file of the sound
// test goes, the settings stay.
void TestInstuCopy::removalLeavesNothingOfItsOwn()
{
    QFETCH(QStringList, userFiles);
    QFETCH(QStringList, folders);
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT", "B.TXT", "C.TXT", "W.TXT"});
    // The four lines cover the installation folder, a folder one level down, a nested one and,
    // through w, the Windows folder, whose file has to go as well.
    rig.writeList(kGeneral + section("SubDirs", {"d=DATA", "e=DEEP\\ER"})
                  + section("Disk1", {"A.TXT=i,A.TXT", "B.TXT=d,B.TXT", "C.TXT=e,C.TXT", "W.TXT=w,W.TXT"}));
    rig.create();
    // Checked already after create(), before anything is copied, so its absence at the end is
    // known to be the removal's work.
    QVERIFY(QFileInfo::exists(rig.driveC() + QStringLiteral("/sample.~av")));
    rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO")), (QStringList{"A.TXT", "DATA", "DEEP"}));
    QCOMPARE(namesIn(rig, QStringLiteral("RADIO/DEEP/ER")), QStringList{"C.TXT"});
    for (const QString& file : userFiles)
        rig.writeDriveCFile(file, "the user's");
    // Taken between the installation and the removal, and compared byte for byte afterwards, so
    // even a rewrite with the same values in another layout would be noticed.
    const QByteArray settings = rig.radioIniBytes();

    rig.create(true);
    rig.runRemoval();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    const QString radio = rig.driveC() + QStringLiteral("/RADIO");
    QStringList left;
    // Walks the whole tree, hidden names included, and keeps each path relative to RADIO, such as
    // DEEP/ER/NOTES.TXT. The iterator promises no order, hence the sort before comparing.
    QDirIterator it(radio, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        left.append(it.next().mid(radio.size() + 1));
    left.sort();
    QCOMPARE(left, folders);
    // RADIO itself goes with its last entry. An empty list alone would not show that, as walking
    // an empty folder and a missing one give the same result.
    QCOMPARE(QFileInfo::exists(radio), !folders.isEmpty());
    for (const QString& file : userFiles)
        QCOMPARE(ReadFileBytes(rig.driveC() + QLatin1Char('/') + file), QByteArray("the user's"));
    QVERIFY(!QFileInfo::exists(rig.box.inWindowsDir(QStringLiteral("W.TXT"))));
    QVERIFY(!QFileInfo::exists(rig.driveC() + QStringLiteral("/sample.~av")));
    QCOMPARE(rig.radioIniBytes(), settings);
}

// A list whose folder is a drive's root: its files go, the drive stays.
void TestInstuCopy::removalKeepsADriveRoot()
{
    QTemporaryDir drive;
    // Maps drive D: to the temporary folder. It comes before the rig and after the folder, so the
    // mapping holds for the rig's whole life and the folder outlives both.
    const EnvGuard mapped("TUNORA_DRIVE_D", drive.path());
    SetupRig rig;
    // Has a [General] of its own because kGeneral fixes DefaultDir to C:\RADIO\.
    rig.writeList(QStringList{"[General]", "DefaultDir=D:\\"} + section("Disk1", {"A.TXT=i,A.TXT"}));
    QVERIFY(WriteFileBytes(drive.path() + QStringLiteral("/A.TXT"), "installed"));
    rig.create(true);
    QCOMPARE(rig.ui().RemovalDir->text(), QStringLiteral("D:\\"));
    rig.runRemoval();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    QVERIFY(!QFileInfo::exists(drive.path() + QStringLiteral("/A.TXT")));
    // A.TXT was the only file, so the folder is now empty, the state in which RADIO would be
    // removed. A drive's root is the exception.
    QVERIFY(QFileInfo(drive.path()).isDir());
}

void TestInstuCopy::killedCopiesTemporaryFiles_data()
{
    QTest::addColumn<bool>("uninstall");
    QTest::newRow("the next installation") << false;
    QTest::newRow("the removal") << true;
}

// A copy killed before it ended leaves its temporary file beside the target; the next
// run over the list removes it, and nothing else of that look.
void TestInstuCopy::killedCopiesTemporaryFiles()
{
    QFETCH(bool, uninstall);
    SetupRig rig;
    writePlainFiles(rig, {"A.TXT", "B.TXT"});
    rig.writeList(kGeneral + section("SubDirs", {"d=DATA"}) + section("Disk1", {"A.TXT=i,A.TXT", "B.TXT=d,B.TXT"}));
    // The look of a leftover: a dot, a listed target's name in either case, then .~ and exactly
    // six letters or digits. The third one lies in a [SubDirs] folder, so that folder has to be
    // searched too.
    const QStringList leftovers = {"RADIO/.A.TXT.~Ab3dE9", "RADIO/.a.txt.~000000", "RADIO/DATA/.B.TXT.~zzzzzz"};
    // Each misses the look in one point: a name that is not listed, three characters instead of
    // six, seven of them, no leading dot, a hyphen among the six, and lastly an ordinary file.
    const QStringList others = {"RADIO/.OTHER.TXT.~abcdef", "RADIO/.A.TXT.~abc", "RADIO/.A.TXT.~abcdefg",
                                "RADIO/A.TXT.~abcdef", "RADIO/.A.TXT.~abc-ef", "RADIO/NOTES.TXT"};
    for (const QString& file : leftovers + others)
        rig.writeDriveCFile(file, "left");
    // A folder of that name is nobody's leftover.
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO/.A.TXT.~folder")));
    rig.create(uninstall);
    if (uninstall)
        rig.runRemoval();
    else
        rig.runCopy();
    QCOMPARE(BoxTexts(rig.messages), QStringList());
    for (const QString& file : leftovers)
        QVERIFY2(!QFileInfo::exists(rig.driveC() + QLatin1Char('/') + file), qPrintable(file));
    for (const QString& file : others)
        QVERIFY2(QFileInfo::exists(rig.driveC() + QLatin1Char('/') + file), qPrintable(file));
    // The six letters of its ending fit the look completely, so only its being a folder saves it.
    QVERIFY(QFileInfo(rig.driveC() + QStringLiteral("/RADIO/.A.TXT.~folder")).isDir());
    // Shows that the run did its proper work besides tidying: the installation puts B.TXT in
    // place, while after the removal no such file is there.
    QCOMPARE(QFileInfo::exists(rig.driveC() + QStringLiteral("/RADIO/DATA/B.TXT")), !uninstall);
}

SETUP_TEST_MAIN(TestInstuCopy)
#include "tst_instu_copy.moc"

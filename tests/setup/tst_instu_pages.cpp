// The setup dialog's pages: the folder check, Next and Back, what Escape and close requests
// do, and the buttons around the copy and the removal.
#include "setuprig.h"

#include "platform/core/exceptions.h"
#include "platform/core/timer.h"
#include "setup/instu.h"
#include "ui_instu.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// The expected text is asked from the C library instead of being written out, because its wording
// differs between systems. With glibc in English, EINVAL gives "Invalid argument.", the full stop
// being added here as the box shows it.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// Walks from Welcome to the program location page: the search finds no adapter and the
// report is answered Yes. The dialog is active again afterwards, as a window manager
// makes it when the report closes.
void toProgramLocation(SetupRig& rig)
{
    // Has to be called on the Welcome page: the first click leads to HardWare1, and the second
    // runs the search there and leads on.
    rig.click(rig.ui().NextBtn);
    rig.click(rig.ui().NextBtn);
    QCOMPARE(rig.page(), QStringLiteral("ProgramLocation"));
    rig.form().activateWindow();
    // Keyboard focus exists only in the active window. Without the wait, the later keys and the
    // hasFocus() check would depend on how fast the window system reacts.
    QVERIFY(QTest::qWaitForWindowActive(&rig.form()));
}

} // namespace

// Each test drives a dialog of its own through real clicks and keys, then compares the page in
// front, the button states and setup::Instu. ProbeForm records the calls that would install or
// remove files, and its onInstallFiles hook lets a test act in the middle of such a call.
class TestInstuPages : public QObject
{
    Q_OBJECT
private slots:
    void folderCheck_data();
    void folderCheck();
    void typedFolderIsTakenAsWritten_data();
    void typedFolderIsTakenAsWritten();
    void otherLocationFollowsEveryEdit();
    void navigation();
    void escapeDoesNothingAndCloseIsCancel();
    void copyKeepsEveryButtonDisabled();
    void removalKeepsNextDisabled();
    void failedCopyLetsTheUserCancel_data();
    void failedCopyLetsTheUserCancel();
};

// A row with an error text expects the page to stay on ProgramLocation, so the user can correct
// the folder. installDir is expected even then, because the name is completed before the folder is
// made.
void TestInstuPages::folderCheck_data()
{
    QTest::addColumn<QString>("defaultDir"); // [General] DefaultDir
    QTest::addColumn<QString>("typed");      // in Other Location; empty: the default is used
    QTest::addColumn<QString>("installDir"); // after Next
    QTest::addColumn<QString>("made");       // folder below the sandbox that exists afterwards
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("box");

    QTest::newRow("the list's default") << "C:\\RADIO\\" << "" << "C:\\RADIO\\" << "drive_c/RADIO" << "Ready" << "";
    QTest::newRow("another mapped drive is used unchanged")
        << "" << "D:\\X" << "D:\\X" << "drive_d/X" << "Ready" << "";
    QTest::newRow("a bare name goes on C:") << "" << "RADIO" << "C:\\RADIO" << "drive_c/RADIO" << "Ready" << "";
    QTest::newRow("a leading backslash stands doubled, the same folder")
        << "" << "\\RADIO" << "C:\\\\RADIO" << "drive_c/RADIO" << "Ready" << "";
    QTest::newRow("a drive without backslash is no folder name")
        << "" << "D:RADIO" << "C:\\D:RADIO" << "" << "ProgramLocation" << systemText(EINVAL);
    QTest::newRow("missing parents are made") << "" << "C:\\A\\B\\C" << "C:\\A\\B\\C" << "drive_c/A/B/C" << "Ready" << "";
    QTest::newRow("a file in the way") << "" << "C:\\FILE\\SUB" << "C:\\FILE\\SUB" << "" << "ProgramLocation"
                                       << systemText(EEXIST);
    QTest::newRow("the folder is a file") << "" << "C:\\FILE" << "C:\\FILE" << "" << "ProgramLocation"
                                          << systemText(EEXIST);
    // No system call has failed here, as the drive leads to no host folder at all, so the box
    // shows the setup's own text.
    QTest::newRow("an unmapped drive") << "" << "Q:\\" << "Q:\\" << "" << "ProgramLocation"
                                       << "Cannot Create target directory";
    QTest::newRow(".. stays on the drive") << "C:\\..\\..\\X" << "" << "C:\\..\\..\\X" << "drive_c/X" << "Ready" << "";
}

void TestInstuPages::folderCheck()
{
    QFETCH(QString, defaultDir);
    QFETCH(QString, typed);
    QFETCH(QString, installDir);
    QFETCH(QString, made);
    QFETCH(QString, page);
    QFETCH(QString, box);
    SetupRig rig;
    const QString driveD = rig.box.root() + QStringLiteral("/drive_d");
    QVERIFY(QDir().mkpath(driveD));
    // Maps drive D: to a folder in the sandbox. The variable has to be set before the folder check
    // runs and to stay set until the function ends.
    EnvGuard mapD("TUNORA_DRIVE_D", driveD);
    rig.writeDriveCFile(QStringLiteral("FILE"), "in the way");
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=") + defaultDir});
    rig.create();
    toProgramLocation(rig);
    if (!typed.isEmpty()) {
        rig.click(rig.ui().OtherDir);
        QVERIFY(rig.ui().CustomDir->isVisible());
        QTest::keyClicks(rig.ui().CustomDir, typed);
    }
    // Taken after the rig and both drives are in place and just before the click, so a difference
    // later can come only from the folder check.
    const QStringList before = QDir(rig.box.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    rig.click(rig.ui().NextBtn);
    QCOMPARE(setup::Instu.InstallDir, installDir);
    QCOMPARE(rig.page(), page);
    // An empty box column means that no box at all may appear, not a box without text.
    QCOMPARE(BoxesAfterAnnouncement(rig.messages), box.isEmpty() ? QStringList() : QStringList{box});
    if (!made.isEmpty())
        QVERIFY2(QFileInfo(rig.box.root() + QLatin1Char('/') + made).isDir(), qPrintable(made));
    // Nothing was made outside the drives, nor a folder named with a colon.
    QCOMPARE(QDir(rig.box.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // A colon is legal in a host file name, so D:RADIO could really have been created on drive C:
    // if the check had let it pass.
    QVERIFY(!QFileInfo::exists(rig.driveC() + QStringLiteral("/D:RADIO")));
    QCOMPARE(rig.ui().NextBtn->text(), page == QLatin1String("Ready") ? QStringLiteral("&Install") : QStringLiteral("&Next"));
}

void TestInstuPages::typedFolderIsTakenAsWritten_data()
{
    QTest::addColumn<QString>("defaultDir");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("folders"); // of drive C: after Next, with RADIO there before
    // The last part of a typed path is taken letter for letter, so Radio is made beside the
    // existing RADIO.
    QTest::newRow("typed in another case than a folder")
        << "" << "C:\\Radio" << QStringList{"RADIO", "Radio", "WINDOWS"};
    QTest::newRow("typed as the folder is") << "" << "C:\\RADIO\\SUB" << QStringList{"RADIO", "RADIO/SUB", "WINDOWS"};
    // The parts before the last one do match without regard to case: radio leads into the existing
    // RADIO, and just Sub is new.
    QTest::newRow("inside a folder typed in another case")
        << "" << "C:\\radio\\Sub" << QStringList{"RADIO", "RADIO/Sub", "WINDOWS"};
    // A folder from the list finds RADIO whatever its case, so nothing new is made. This is where
    // it differs from the same name typed by hand.
    QTest::newRow("the list's folder in another case")
        << "C:\\radio\\" << "" << QStringList{"RADIO", "WINDOWS"};
}

void TestInstuPages::typedFolderIsTakenAsWritten()
{
    QFETCH(QString, defaultDir);
    QFETCH(QString, typed);
    QFETCH(QStringList, folders);
    SetupRig rig;
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/RADIO")));
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=") + defaultDir});
    rig.create();
    toProgramLocation(rig);
    if (!typed.isEmpty()) {
        rig.click(rig.ui().OtherDir);
        QTest::keyClicks(rig.ui().CustomDir, typed);
    }
    rig.click(rig.ui().NextBtn);
    QCOMPARE(rig.page(), QStringLiteral("Ready"));
    QStringList found;
    // Sorted by name, so the expected lists can be compared in order. Folders are followed one
    // level down, except WINDOWS, whose contents do not matter here.
    for (const QString& folder : QDir(rig.driveC()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        found << folder;
        if (folder != QLatin1String("WINDOWS"))
            for (const QString& sub : QDir(rig.driveC() + QLatin1Char('/') + folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                found << folder + QLatin1Char('/') + sub;
    }
    QCOMPARE(found, folders);
}

void TestInstuPages::otherLocationFollowsEveryEdit()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")});
    rig.create();
    toProgramLocation(rig);
    rig.click(rig.ui().OtherDir);
    // The edit field is still empty, and its text counts from the moment Other Location is chosen,
    // so the default folder must not linger.
    QCOMPARE(setup::Instu.InstallDir, QString());
    QVERIFY(rig.ui().CustomDir->hasFocus());
    QString typed;
    // InstallDir is compared after every key, because it has to follow the field at once and not
    // first when Next is clicked. Half-typed text such as E: is accepted here; the folder is
    // judged later.
    for (const QChar c : QStringLiteral("E:\\FM")) {
        QTest::keyClick(rig.ui().CustomDir, c.toLatin1());
        typed += c;
        QCOMPARE(setup::Instu.InstallDir, typed);
    }
    QTest::keyClick(rig.ui().CustomDir, Qt::Key_Backspace);
    QCOMPARE(setup::Instu.InstallDir, QStringLiteral("E:\\F"));

    rig.click(rig.ui().DefaultDir);
    QVERIFY(rig.ui().CustomDir->isHidden());
    QCOMPARE(setup::Instu.InstallDir, QStringLiteral("C:\\RADIO\\"));
    // The field keeps its text while it is hidden, so switching to the default and back restores
    // E:\F.
    rig.click(rig.ui().OtherDir);
    QCOMPARE(setup::Instu.InstallDir, QStringLiteral("E:\\F"));
}

void TestInstuPages::navigation()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")});
    rig.create();
    const QStringList forward = {"HardWare1", "ProgramLocation", "Ready"};
    for (const QString& expected : forward) {
        rig.click(rig.ui().NextBtn);
        QCOMPARE(rig.page(), expected);
        // Ties the page number kept in setup::Instu to the page really shown; the two are separate
        // values and must move together on the way forward.
        QCOMPARE(int(setup::Instu.PageNo), rig.ui().MainNoteBook->currentIndex());
        QVERIFY(rig.ui().BackBtn->isEnabled());
        QVERIFY(rig.ui().NextBtn->isEnabled());
        QVERIFY(rig.ui().CancelBtn->isEnabled());
    }
    QCOMPARE(setup::Instu.FoundPort, int16_t(0));
    QVERIFY(rig.ui().PortLabel->isHidden());
    // Next starts the copy from this page, and its caption says so. Going back has to restore
    // &Next.
    QCOMPARE(rig.ui().NextBtn->text(), QStringLiteral("&Install"));

    rig.click(rig.ui().BackBtn);
    QCOMPARE(rig.page(), QStringLiteral("ProgramLocation"));
    QCOMPARE(rig.ui().NextBtn->text(), QStringLiteral("&Next"));
    QVERIFY(rig.ui().BackBtn->isEnabled());
    // Going back skips the hardware page.
    rig.click(rig.ui().BackBtn);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QCOMPARE(setup::Instu.PageNo, int16_t(0));
    QVERIFY(!rig.ui().BackBtn->isEnabled());
    QVERIFY(rig.ui().NextBtn->isEnabled());
    rig.click(rig.ui().NextBtn);
    QCOMPARE(rig.page(), QStringLiteral("HardWare1"));
    QVERIFY(BoxesAfterAnnouncement(rig.messages).isEmpty());
}

// Escape leaves the dialog alone; a close request from the window manager's close box is
// Cancel, with its question, and nothing while Cancel is disabled.
void TestInstuPages::escapeDoesNothingAndCloseIsCancel()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")});
    ProbeForm& form = rig.create();
    rig.click(rig.ui().NextBtn);
    // A QDialog takes Escape as reject() and would close. This one must neither close nor ask.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    QVERIFY(BoxesAfterAnnouncement(rig.messages).isEmpty());

    rig.messages.answers = {plat::mrNo};
    // close() reports whether the window accepted the request, so false means that the answer No
    // was respected.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(rig.page(), QStringLiteral("HardWare1"));
    const QStringList question = BoxesAfterAnnouncement(rig.messages);
    QCOMPARE(question.size(), 1);

    // While the copy runs, Cancel is disabled and so is the close box.
    form.onInstallFiles = [&] {
        // A hidden or disabled button must not be bypassed through the window frame: the request
        // is refused and no question appears, which the comparison after the loop confirms.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
    };
    for (const char* page : {"ProgramLocation", "Ready", "Percent"}) {
        rig.click(rig.ui().NextBtn);
        QCOMPARE(rig.page(), QLatin1String(page));
    }
    QCOMPARE(form.installCalls.size(), 1);
    QCOMPARE(BoxesAfterAnnouncement(rig.messages), question);

    rig.messages.answers = {plat::mrYes};
    // The finished state is never reached here, so Cancel is still disabled from the copy.
    // Enabling it by hand shows that the close box goes by the button's state alone.
    rig.ui().CancelBtn->setEnabled(true);
    form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(BoxesAfterAnnouncement(rig.messages), question + question);
}

void TestInstuPages::copyKeepsEveryButtonDisabled()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")});
    ProbeForm& form = rig.create();
    toProgramLocation(rig);
    rig.click(rig.ui().NextBtn);
    QCOMPARE(rig.page(), QStringLiteral("Ready"));
    rig.click(rig.ui().NextBtn);

    QCOMPARE(form.installCalls.size(), 1);
    // The states were recorded while the copy was running; looking at the buttons after the click
    // could not tell what they were then.
    const ProbeForm::Moment during = form.installCalls.first();
    QCOMPARE(during.page, 4);
    QVERIFY(!during.back && !during.next && !during.cancel);
    // After the copy, until the finished state: a Next now would copy once more.
    QCOMPARE(rig.page(), QStringLiteral("Percent"));
    // Percent is in front, but PageNo is still 3. A Next that got through would therefore be
    // handled as the one that starts the copy.
    QCOMPARE(setup::Instu.PageNo, int16_t(3));
    QVERIFY(!rig.ui().BackBtn->isEnabled());
    QVERIFY(!rig.ui().NextBtn->isEnabled());
    QVERIFY(!rig.ui().CancelBtn->isEnabled());
    QVERIFY(form.Timer1->Running());
    // In milliseconds; it is the delay that the tests of the finished state pass through with
    // their clock.
    QCOMPARE(form.Timer1->Interval(), 1000u);
}

void TestInstuPages::removalKeepsNextDisabled()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]")});
    ProbeForm& form = rig.create(true);
    // A click that arrives while the removal runs finds Next disabled.
    form.onInstallFiles = [&rig, &form] {
        // Clicks during the first call alone. If that click did start a second removal, it would
        // end by itself and show up as a count of 2.
        if (form.installCalls.size() == 1)
            QTest::mouseClick(rig.ui().NextBtn, Qt::LeftButton);
    };
    rig.click(rig.ui().NextBtn);
    QCOMPARE(form.installCalls.size(), 1);
    QVERIFY(!form.installCalls.first().next);
    // Unlike a copy, a removal leaves Cancel enabled while it runs, so the user can ask to leave
    // in the middle.
    QVERIFY(form.installCalls.first().cancel);
    QVERIFY(!rig.ui().NextBtn->isEnabled());
    QCOMPARE(rig.page(), QStringLiteral("UninstallPage"));
    QCOMPARE(setup::Instu.PageNo, int16_t(6));
    QVERIFY(form.Timer1->Running());
}

void TestInstuPages::failedCopyLetsTheUserCancel_data()
{
    QTest::addColumn<bool>("uninstall");
    QTest::newRow("copy") << false;
    QTest::newRow("removal") << true;
}

void TestInstuPages::failedCopyLetsTheUserCancel()
{
    QFETCH(bool, uninstall);
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")});
    ProbeForm& form = rig.create(uninstall);
    // Starts as true, so that for a copy the later check also fails if no box ever appeared: only
    // the hook can turn it to false.
    bool cancelEnabledAtBox = true;
    rig.messages.onShow = [&](const plat::MessageRequest&) { cancelEnabledAtBox = rig.ui().CancelBtn->isEnabled(); };
    // The error is thrown where the files would be handled, so it travels the same way as one from
    // a real copy and has to be caught by the dialog.
    form.onInstallFiles = [] { throw plat::EInOutError(QStringLiteral("Error opening source file \"A:\\RADIO_\"")); };
    // A removal opens on the page whose Next starts the work. A copy needs the location page and
    // the folder check first, so that one more Next starts it.
    if (!uninstall) {
        toProgramLocation(rig);
        rig.click(rig.ui().NextBtn);
    }
    rig.click(rig.ui().NextBtn);
    // The box adds no full stop after the closing quote.
    QCOMPARE(BoxesAfterAnnouncement(rig.messages), QStringList{QStringLiteral("Error opening source file \"A:\\RADIO_\"")});
    QCOMPARE(rig.messages.shown.last().type, plat::TMsgDlgType::mtError);
    // The box comes first, then Cancel is the way out.
    QVERIFY(!cancelEnabledAtBox || uninstall);
    QVERIFY(rig.ui().CancelBtn->isEnabled());
    QVERIFY(!rig.ui().NextBtn->isEnabled());
    // With the timer stopped, the finished state cannot follow a failure. CancelBtn keeps its
    // meaning, and Next stays disabled, so the broken run is not repeated.
    QVERIFY(!form.Timer1->Running());
    rig.click(rig.ui().CancelBtn);
    QVERIFY(!form.isVisible());
}

SETUP_TEST_MAIN(TestInstuPages)
#include "tst_instu_pages.moc"

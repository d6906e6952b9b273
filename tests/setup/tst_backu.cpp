// The setup program's start: the backdrop, half a second later the mode and the list
// check, then the dialog run modally, and the end of the program when the backdrop closes.
#include "setuprig.h"

#include "platform/core/virtualclock.h"
#include "platform/core/timer.h"
#include "setup/backdrop.h"
#include "setup/backu.h"
#include "setup/instu.h"
#include "ui_instu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

// The first test drives the backdrop form through its delay by hand; the second calls RunSetup
// directly and looks at the mode and the first page that the command line leads to.
class TestBacku : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void missingListEndsAfterOneBox_data();
    void missingListEndsAfterOneBox();
    void mode_data();
    void mode();

private:
    // Lives as long as the test object, so its time carries over from one data row to the next.
    // Use it for relative steps only.
    plat::VirtualClock mClock;
};

void TestBacku::init()
{
    setup::InitBacku();
}

void TestBacku::missingListEndsAfterOneBox_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no list") << false;
    // Here the name exists but cannot be opened as a file, and the outcome must be the same as
    // with no list.
    QTest::newRow("a folder of that name") << true;
}

void TestBacku::missingListEndsAfterOneBox()
{
    QFETCH(bool, folder);
    SetupRig rig;
    if (folder)
        QVERIFY(QDir().mkdir(rig.disk() + QStringLiteral("/SETUP.LST")));
    // Put in force before the backdrop is made, so that its timer counts on a clock this test
    // alone moves.
    std::optional<plat::Service<plat::TickSource>::Override> useClock(std::in_place, mClock);
    setup::TBackForm backForm;
    QSignalSpy closed(&backForm, &setup::TBackForm::formClosed);
    backForm.show();
    QCOMPARE(backForm.BackDrop1->size(), backForm.size());
    QVERIFY(backForm.Timer1->Running());

    // 499 ms and then 1 ms pin the delay to 500: a shorter one fails the two checks that follow, a
    // longer one leaves the box missing further down.
    mClock.Advance(499);
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(closed.count(), 0);
    mClock.Advance(1);
    useClock.reset();

    // Comparing the whole list also catches a second box.
    QCOMPARE(BoxTexts(rig.messages), QStringList{QStringLiteral("Cannot open A:\\SETUP.LST")});
    QCOMPARE(rig.messages.shown.first().type, plat::TMsgDlgType::mtError);
    QCOMPARE(rig.messages.shown.first().buttons, unsigned(plat::mbOK));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!backForm.isVisible());
    QVERIFY(!setup::MainForm);
    QCOMPARE(rig.radioIniBytes(), QByteArray("<missing>"));
    QVERIFY(!rig.logExists());
    // A second showing starts nothing.
    backForm.show();
    QVERIFY(!backForm.Timer1->Running());
}

void TestBacku::mode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uninstall");
    QTest::newRow("/u") << QStringList{"/u"} << true;
    QTest::newRow("/U") << QStringList{"/U"} << true;
    QTest::newRow("/u with more after it") << QStringList{"/u", "x"} << true;
    // From here on the rows are near misses that must install: the switch counts only as exactly
    // "/u" in either case.
    QTest::newRow("/u2") << QStringList{"/u2"} << false;
    QTest::newRow("-u") << QStringList{"-u"} << false;
    QTest::newRow("/ux") << QStringList{"/ux"} << false;
    QTest::newRow("no parameter") << QStringList{} << false;
}

void TestBacku::mode()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uninstall);
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("Program=FM Radio")});
    // The program's own name comes first, so a row's first argument stands at index 1, as in
    // {"setup", "/u"}.
    setup::CommandLine = QStringList{QStringLiteral("setup")} + arguments;
    // The dialog runs modally; once it is up, Cancel and Yes to its question leave it.
    QString shownPage;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, [&] {
        if (auto* form = qobject_cast<setup::TMainForm*>(QApplication::activeModalWidget())) {
            // Stopped before the click, so that the dialog gets Cancel once even if events run
            // inside it.
            poll.stop();
            shownPage = form->Form()->MainNoteBook->currentWidget()->objectName();
            QTest::mouseClick(form->Form()->CancelBtn, Qt::LeftButton);
        }
    });
    // Started before RunSetup, which does not return until the dialog is left; the timer fires
    // from the modal loop within that call.
    poll.start();
    setup::TMainForm::RunSetup();
    QCOMPARE(setup::Instu.UninstallMode, uninstall);
    QCOMPARE(shownPage, uninstall ? QStringLiteral("UninstallPage") : QStringLiteral("Welcome"));
    QVERIFY(!setup::MainForm);
    // The question about leaving is the one box expected besides the announcement, so an error box
    // during the start would fail here.
    QCOMPARE(BoxesAfterAnnouncement(rig.messages), QStringList{QStringLiteral("Are you sure to exit Setup now?")});
}

SETUP_TEST_MAIN(TestBacku)
#include "tst_backu.moc"

// The setup program's string table.
#include "setup/strings.h"

#include <QTest>

using setup::LoadStr;

// Two table-driven tests cover the string table from both sides: ids that must give an exact text
// and ids that must give nothing. Qt Test calls the function ending in _data first, then the test
// function once for each row it added. The texts are compared as stored, with format marks and
// ampersands still in them. A new string needs a row in the first table, and if its id is listed
// in the second it must leave that list.
class TestSetupStrings : public QObject
{
    Q_OBJECT
private slots:
    void everyTextExactly_data();
    void everyTextExactly();
    void missingIdsAreEmpty_data();
    void missingIdsAreEmpty();
};

// Every text of the table, with its blanks and its line break.
void TestSetupStrings::everyTextExactly_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // Each row is named after its id, so a failure report shows which entry differs.
    QTest::newRow("1") << 1 << QStringLiteral("Cannot open");
    QTest::newRow("2") << 2 << QStringLiteral("Are you sure to exit Setup now?");
    // Id 3 is left out on purpose: it is among the ids that must be empty. The same goes for 13,
    // 14, 19, 1028 and 1029.
    QTest::newRow("4") << 4 << QStringLiteral("Cannot Create target directory");
    // The text begins with its full stop and a blank, and both count in the comparison.
    QTest::newRow("5") << 5 << QStringLiteral(". Continue?");
    QTest::newRow("6") << 6 << QStringLiteral("The MCI driver for WaveAudio cannot be opened. To ensure the recorder's functions in Radio software can be used, you'd better check if the MCI WaveAudio driver of the sound card is correctly installed.");
    QTest::newRow("7") << 7 << QStringLiteral("The WaveAudio playing function of your sound card doesn't work.");
    QTest::newRow("8") << 8 << QStringLiteral("The WaveAudio recording function of your sound card doesn't work.");
    // The two blanks after "in use)," belong to the text; tidying them to one makes this row fail.
    QTest::newRow("9") << 9 << QStringLiteral("Since your sound card has some problems (sound card driver may not be correctly installed, sound card does not exist, or sound card is in use),  the LR volume indicator and recorder in Radio software will not work.");
    QTest::newRow("10") << 10 << QStringLiteral("Continue Installation?");
    QTest::newRow("11") << 11 << QStringLiteral("Sound Card Wave Audio Test Report");
    // The line break is a single LF, not CR LF.
    QTest::newRow("12") << 12 << QStringLiteral("During installation, setup will check the sound card's wave recording and playing functions.\nIf the computer locks or resets, you can restart the setup program to read the error log file.");
    QTest::newRow("15") << 15 << QStringLiteral("Success");
    QTest::newRow("16") << 16 << QStringLiteral("Fail");
    // LoadStr hands back the %d unfilled; putting in the port number, as in "Opening COM1", is a
    // separate step.
    QTest::newRow("17") << 17 << QStringLiteral("Opening COM%d");
    QTest::newRow("18") << 18 << QStringLiteral("Sending Radio Command to COM%d");
    QTest::newRow("20") << 20 << QStringLiteral("Test sound card's low level wave recording function ...");
    QTest::newRow("21") << 21 << QStringLiteral("Use MCI wave control to OPEN a sample wav file");
    QTest::newRow("22") << 22 << QStringLiteral("Use MCI wave control to PLAY a sample wav file");
    QTest::newRow("23") << 23 << QStringLiteral("Use MCI wave control to RECORD a sample wav file");
    QTest::newRow("1000") << 1000 << QStringLiteral("%s Setup");
    QTest::newRow("1001") << 1001 << QStringLiteral("Welcome to %s");
    // Two %s marks, so whoever formats this text has to supply two values, even where both are the
    // same name.
    QTest::newRow("1002") << 1002 << QStringLiteral("Welcome to %s Setup for Windows. Setup will help you get %s driver for Windows running on your computer.");
    QTest::newRow("1003") << 1003 << QStringLiteral("You will be able to choose where you would like %s utility to be installed.");
    QTest::newRow("1004") << 1004 << QStringLiteral("To proceed, click Next.");
    QTest::newRow("1005") << 1005 << QStringLiteral("Hardware Installation");
    QTest::newRow("1006") << 1006 << QStringLiteral("Firstly, make sure you have correctly plugged the Radio Adapter in any of the RS-232C ports.(see: right Fig.)");
    QTest::newRow("1007") << 1007 << QStringLiteral("Secondly, make sure you have correctly connected RCA jack of the Radio Adapter into any sound card's LINE IN.");
    QTest::newRow("1008") << 1008 << QStringLiteral("To proceed, click Next.");
    QTest::newRow("1009") << 1009 << QStringLiteral("Setup program will automatically check where the Radio adapter is installed.");
    QTest::newRow("1010") << 1010 << QStringLiteral("Program Location");
    QTest::newRow("1011") << 1011 << QStringLiteral("%s driver can be copied to the location below. If you want to copy the programs to another location, click Other Location.");
    QTest::newRow("1012") << 1012 << QStringLiteral("C:\\Kelvo\\");
    // In the stored text each doubled backslash is a single one, and the path ends with a
    // backslash.
    QTest::newRow("1013") << 1013 << QStringLiteral("&Other Location");
    // The ampersand is stored with the text; on a button it marks the shortcut letter, here O.
    QTest::newRow("1014") << 1014 << QStringLiteral("To proceed, click Next.");
    // Ids 1004, 1008 and 1014 hold the same words, yet each is an entry of its own and is checked
    // separately.
    QTest::newRow("1015") << 1015 << QStringLiteral("Radio Adapter is found on COM%1d port");
    // The width in %1d is only a minimum: 2 gives "COM2" and 12 would give "COM12", with no
    // padding in either.
    QTest::newRow("1016") << 1016 << QStringLiteral("%s Setup is ready to install the files to destination drive.");
    QTest::newRow("1017") << 1017 << QStringLiteral("Click the Back button if you would like to change any of the settings.");
    QTest::newRow("1018") << 1018 << QStringLiteral("If you would like Setup to install the drivers in your system, click the Install button.");
    QTest::newRow("1019") << 1019 << QStringLiteral("If you would like to exit Setup without installing any file, click the Cancel button.");
    QTest::newRow("1020") << 1020 << QStringLiteral("To proceed, click Install");
    // Unlike the texts that say to click Next, this one and 1025 have no full stop.
    QTest::newRow("1021") << 1021 << QStringLiteral("Source:");
    QTest::newRow("1022") << 1022 << QStringLiteral("Destination:");
    QTest::newRow("1023") << 1023 << QStringLiteral("Congratulations !");
    QTest::newRow("1024") << 1024 << QStringLiteral("%s drivers have been successfully installed in the %s group !");
    // The two %s marks stand for different things, first the product and then the group, so the
    // order of the values matters.
    QTest::newRow("1025") << 1025 << QStringLiteral("To proceed, click Finish");
    QTest::newRow("1026") << 1026 << QStringLiteral("This will completely remove all the components that previously installed by Setup program!");
    QTest::newRow("1027") << 1027 << QStringLiteral("All the components have been removed successfully!");
    QTest::newRow("1030") << 1030 << QStringLiteral("Add Radio Program to Startup group!");
    QTest::newRow("1500") << 1500 << QStringLiteral("&Back");
    QTest::newRow("1501") << 1501 << QStringLiteral("&Next");
    QTest::newRow("1502") << 1502 << QStringLiteral("&Cancel");
    QTest::newRow("1503") << 1503 << QStringLiteral("&Install");
    QTest::newRow("1504") << 1504 << QStringLiteral("&Finish");
    QTest::newRow("1600") << 1600 << QStringLiteral("Cannot locate the Radio adapter on all COM ports");
    QTest::newRow("1601") << 1601 << QStringLiteral("COM Ports Checking Log File:");
    QTest::newRow("1602") << 1602 << QStringLiteral("Situations and Suggestions:");
    QTest::newRow("1603") << 1603 << QStringLiteral("Continue to next setup step ?");
    QTest::newRow("1700") << 1700 << QStringLiteral("Abnormal Terminate Report of Radio Setup");
    QTest::newRow("1701") << 1701 << QStringLiteral("Log File of unsuccessful setup:");
    QTest::newRow("1702") << 1702 << QStringLiteral("Suggestion:");
    QTest::newRow("1703") << 1703 << QStringLiteral("Continue to next setup step ?");
}

// The comparison is exact: a change of case, a lost blank or a missing full stop fails the row.
void TestSetupStrings::everyTextExactly()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(LoadStr(id), text);
}

void TestSetupStrings::missingIdsAreEmpty_data()
{
    QTest::addColumn<int>("id");
    // The ids sit in the gaps and just past the ends of the runs: 24 and 999 enclose the jump from
    // 23 to 1000, and 1505, 1604 and 1704 each follow the last id of a block. 65535 and -1 are the
    // same value once cut to 16 bits, so both forms are tried.
    for (const int id : {0, 3, 13, 14, 19, 24, 999, 1028, 1029, 1031, 1505, 1604, 1704, 2000, 2030, 65535, -1})
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

void TestSetupStrings::missingIdsAreEmpty()
{
    QFETCH(int, id);
    // QString treats null and empty as equal, so this accepts either one from LoadStr.
    QCOMPARE(LoadStr(id), QString());
}

// No window is needed to read the table, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSetupStrings)
#include "tst_setup_strings.moc"

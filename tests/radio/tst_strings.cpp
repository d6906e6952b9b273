/*
 * Checks the program's text table through LoadStr, which turns a number into a text. One test
 * compares the listed texts character by character, a second asks for numbers that have no text
 * and expects an empty string, and a third looks at two texts by their properties instead of their
 * wording. The tests share no state and can run in any order. LoadStr hands out texts as they
 * stand in the table, with format marks and menu ampersands still in them, so the expected strings
 * here keep those too.
 */
#include "radio/strings.h"

#include <QRegularExpression>
#include <QTest>

using radio::LoadStr;

// The two _data slots fill tables of ids, and the slots they are named after run once per row.
// ownTextsAreFilledIn has no table and loops over its two ids itself.
class TestStrings : public QObject
{
    Q_OBJECT
private slots:
    void everyTextExactly_data();
    void everyTextExactly();
    void missingIdsAreEmpty_data();
    void missingIdsAreEmpty();
    void ownTextsAreFilledIn();
};

// Every text of the program's table, with its blanks, line breaks and doubled ampersands.
void TestStrings::everyTextExactly_data()
{
    // The test walks these rows and not the program's table, so a text added there needs a row
    // here to be covered. Rows are named after their id, which makes a failure point at the
    // number.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << QStringLiteral("\nCannot detect the FM Radio adapter on all COM ports.\n\nSuggestion:\nCheck if the FM Radio adapter is correctly installed.\nOr unplug it from computer and replug it.");
    QTest::newRow("2") << 2 << QStringLiteral("\n\nCaution:\nThe recording device cannot be opened,\nso LR Volume Indicator will not work.\n");
    // The blank at the end belongs to the text, and the comparison is exact: without it this row
    // fails. The text for 4 has none.
    QTest::newRow("3") << 3 << QStringLiteral("Radio is sleeping now ... ");
    QTest::newRow("4") << 4 << QStringLiteral("Radio is waking up now ...");
    // The %s is expected as it stands, because LoadStr fills nothing in; putting the file name
    // there is left to whoever uses the text.
    QTest::newRow("10") << 10 << QStringLiteral("Cannot load the logo resource bitmap file %s");
    // A single ampersand marks the next letter as the shortcut key in menus and labels. It is part
    // of the stored text, so moving it to another letter changes the text and fails the row.
    QTest::newRow("1000") << 1000 << QStringLiteral("&WaveFile");
    QTest::newRow("1001") << 1001 << QStringLiteral("&New");
    QTest::newRow("1002") << 1002 << QStringLiteral("&Open");
    QTest::newRow("1003") << 1003 << QStringLiteral("&Save");
    QTest::newRow("1004") << 1004 << QStringLiteral("Save &As...");
    QTest::newRow("1005") << 1005 << QStringLiteral("E&xit");
    QTest::newRow("1010") << 1010 << QStringLiteral("&Options");
    QTest::newRow("1011") << 1011 << QStringLiteral("&Recording Setting");
    QTest::newRow("1012") << 1012 << QStringLiteral("&Show Station Name");
    QTest::newRow("1013") << 1013 << QStringLiteral("S&leep Function");
    QTest::newRow("1014") << 1014 << QStringLiteral("&Wake Up Function");
    QTest::newRow("1015") << 1015 << QStringLiteral("&LR Volume Indicator");
    QTest::newRow("1016") << 1016 << QStringLiteral("&Turn Off Radio On Exit");
    QTest::newRow("1018") << 1018 << QStringLiteral("24-&Hour Clock Format");
    QTest::newRow("1019") << 1019 << QStringLiteral("&Volume Controllers Setting");
    QTest::newRow("1020") << 1020 << QStringLiteral("&Help");
    QTest::newRow("1021") << 1021 << QStringLiteral("&Contents");
    QTest::newRow("1022") << 1022 << QStringLiteral("&About...");
    QTest::newRow("1030") << 1030 << QStringLiteral("Preset Channel");
    QTest::newRow("1040") << 1040 << QStringLiteral("Tune");
    QTest::newRow("1050") << 1050 << QStringLiteral("Scan");
    QTest::newRow("1060") << 1060 << QStringLiteral("Store");
    QTest::newRow("1070") << 1070 << QStringLiteral("Edit");
    QTest::newRow("1080") << 1080 << QStringLiteral("Sleep");
    QTest::newRow("1090") << 1090 << QStringLiteral("Wake");
    QTest::newRow("1100") << 1100 << QStringLiteral("Power");
    // Doubled because a single ampersand would be taken as a shortcut mark; on a control "&&"
    // shows as one "&".
    QTest::newRow("1110") << 1110 << QStringLiteral("Sound Recorder && Player");
    QTest::newRow("1200") << 1200 << QStringLiteral("Free Disk Resource");
    QTest::newRow("1250") << 1250 << QStringLiteral("FM Radio");
    QTest::newRow("1300") << 1300 << QStringLiteral("About FM Radio");
    // The same words as 1250 under a number of its own. Changing one of the two leaves the other
    // as it was, and each has its row.
    QTest::newRow("1301") << 1301 << QStringLiteral("FM Radio");
    QTest::newRow("1302") << 1302 << QStringLiteral("Version 2.0");
    QTest::newRow("1400") << 1400 << QStringLiteral("Choose Wave Format");
    QTest::newRow("1401") << 1401 << QStringLiteral("&Channels:");
    QTest::newRow("1402") << 1402 << QStringLiteral("&Mono");
    QTest::newRow("1403") << 1403 << QStringLiteral("Stereo");
    QTest::newRow("1404") << 1404 << QStringLiteral("Sampling Rate:");
    QTest::newRow("1405") << 1405 << QStringLiteral("Sampling Size:");
    QTest::newRow("1406") << 1406 << QStringLiteral("Select Stereo or Mono, sampling frequency and sampling size as default recording settings.");
    QTest::newRow("1407") << 1407 << QStringLiteral("Recording of 1 sec wave needs %d bytes of disk space.");
    QTest::newRow("1408") << 1408 << QStringLiteral("The free disk space can record %d secs.");
    QTest::newRow("1500") << 1500 << QStringLiteral("Set Sleep Time");
    QTest::newRow("1501") << 1501 << QStringLiteral("Hour");
    QTest::newRow("1502") << 1502 << QStringLiteral("Minute");
    QTest::newRow("1503") << 1503 << QStringLiteral("AM");
    QTest::newRow("1504") << 1504 << QStringLiteral("PM");
    QTest::newRow("1505") << 1505 << QStringLiteral("Start sound recording for wake up.");
    QTest::newRow("1510") << 1510 << QStringLiteral("Set Wake Up Time");
    QTest::newRow("1600") << 1600 << QStringLiteral("Store Preset Frequency and Station Name");
    // The printf mark asks for two decimals in a field at least six wide: 98.5 becomes " 98.50"
    // with a leading blank, and 101.7 becomes "101.70". The argument has to be a floating-point
    // number.
    QTest::newRow("1601") << 1601 << QStringLiteral("The current radio station (%6.2f MHz) will be set to ...");
    QTest::newRow("1602") << 1602 << QStringLiteral("Channel Number");
    QTest::newRow("1603") << 1603 << QStringLiteral("Station Name");
    QTest::newRow("1700") << 1700 << QStringLiteral("Edit Preset Frequency and Station Name");
    QTest::newRow("1701") << 1701 << QStringLiteral("Channel");
    QTest::newRow("1702") << 1702 << QStringLiteral("Frequency");
    QTest::newRow("1703") << 1703 << QStringLiteral("Station Name");
    QTest::newRow("1800") << 1800 << QStringLiteral("Save recorded data in the Wave Recorder?");
    QTest::newRow("1950") << 1950 << QStringLiteral("Master Volume");
    QTest::newRow("1951") << 1951 << QStringLiteral("Radio Volume");
    QTest::newRow("1952") << 1952 << QStringLiteral("Wave Volume");
    QTest::newRow("1954") << 1954 << QStringLiteral("Mute");
    QTest::newRow("1955") << 1955 << QStringLiteral("Min");
    QTest::newRow("1956") << 1956 << QStringLiteral("Max");
    QTest::newRow("1962") << 1962 << QStringLiteral("Stay On Top");
    QTest::newRow("1970") << 1970 << QStringLiteral("Volume Controllers Setting");
    // The spelling is the table's own. Changing it in one place only, here or in the table, makes
    // this row fail.
    QTest::newRow("1971") << 1971 << QStringLiteral("Adust the following selection to ensure that all the volume controllers on the radio control panel can work properly.");
    QTest::newRow("1972") << 1972 << QStringLiteral("Radio input volume controller:(Radio RCA jack connect to)");
    QTest::newRow("1973") << 1973 << QStringLiteral("Recording source volume controller:");
    QTest::newRow("1974") << 1974 << QStringLiteral("Wavefile playback volume controller:");
    QTest::newRow("1980") << 1980 << QStringLiteral("Volume Indicator LED Message");
    QTest::newRow("1981") << 1981 << QStringLiteral("Radio use the wave recording function to help it to display the volume indicator LED.\nTherefore, other multimedia applications may not be able to start wave recording/playing functions again while the LED display is working.");
    QTest::newRow("1982") << 1982 << QStringLiteral("If you want to use other multimedia applications to record the sound of radio.\nPlease turn off the volume indicator LED first.");
    QTest::newRow("1983") << 1983 << QStringLiteral("Never show this message again.");
    // Several texts from here on are hints numbered 1000 above the caption they go with: 1060
    // "Store" has 2060 "Store Frequency", and 1954 "Mute" has 2954 "Check it to mute".
    QTest::newRow("2041") << 2041 << QStringLiteral("Backward Tune");
    QTest::newRow("2042") << 2042 << QStringLiteral("Forward Tune");
    QTest::newRow("2051") << 2051 << QStringLiteral("Backward Scan");
    QTest::newRow("2052") << 2052 << QStringLiteral("Forward Scan");
    QTest::newRow("2060") << 2060 << QStringLiteral("Store Frequency");
    QTest::newRow("2070") << 2070 << QStringLiteral("Edit Preset Channel");
    QTest::newRow("2080") << 2080 << QStringLiteral("Set Sleep Time");
    QTest::newRow("2090") << 2090 << QStringLiteral("Set Wake Up Time");
    QTest::newRow("2101") << 2101 << QStringLiteral("Turn Power On");
    QTest::newRow("2102") << 2102 << QStringLiteral("Turn Power Off");
    QTest::newRow("2111") << 2111 << QStringLiteral("Total Length (Min:Sec.00)");
    QTest::newRow("2112") << 2112 << QStringLiteral("Current Position (Min:Sec.00)");
    QTest::newRow("2113") << 2113 << QStringLiteral("Wave Position");
    QTest::newRow("2954") << 2954 << QStringLiteral("Check it to mute");
    // The line breaks inside the hints are stored as well, so the lines of a hint are split by the
    // text and not only by the width it is shown in.
    QTest::newRow("2957") << 2957 << QStringLiteral("Drag the knob to\nadjust Master Volume");
    QTest::newRow("2958") << 2958 << QStringLiteral("Drag the knob to\nadjust Radio Volume\nand Recording Level");
    QTest::newRow("2959") << 2959 << QStringLiteral("Drag the knob to\nadjust the wavefile\nplaying back Volume");
    QTest::newRow("2960") << 2960 << QStringLiteral("Volume Indicator ON/OFF");
    QTest::newRow("2961") << 2961 << QStringLiteral("Restore");
    QTest::newRow("2963") << 2963 << QStringLiteral("Power ON/OFF");
    QTest::newRow("2965") << 2965 << QStringLiteral("Previous Page");
    QTest::newRow("2966") << 2966 << QStringLiteral("Next Page");
}

void TestStrings::everyTextExactly()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(LoadStr(id), text);
}

void TestStrings::missingIdsAreEmpty_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("zero") << 0;
    // Ids 1 to 4 have texts and the next one is 10, so 5 falls in the gap. In the same way 1017
    // lies between two menu texts that exist.
    QTest::newRow("between messages") << 5;
    QTest::newRow("gap in the menu") << 1017;
    // By the same offset of 1000 this would be the hint of 1005, "E&xit", and 2250 that of 1250,
    // "FM Radio". Neither has one, and the caption must not be returned in its place.
    QTest::newRow("hint of a menu item") << 2005;
    QTest::newRow("hint of the title") << 2250;
    QTest::newRow("class library range") << 61440;
    // 65537 is 65536 + 1, so cutting the id down to 16 bits would leave 1 and wrongly return the
    // first message. The id has to be looked up at its full width.
    QTest::newRow("above 16 bits, low bits hit 1") << 65537;
    QTest::newRow("negative") << -1;
}

void TestStrings::missingIdsAreEmpty()
{
    QFETCH(int, id);
    // QString compares a null string and an empty one as equal, so either answer passes.
    QCOMPARE(LoadStr(id), QString());
}

// The rights notice and the maker's line of the About box are the program's own.
void TestStrings::ownTextsAreFilledIn()
{
    // These two ids have no row in the exact table above; they are held to rules instead, so their
    // wording can change without touching the test.
    for (int id : {1303, 1304}) {
        const QString text = LoadStr(id);
        // Trimming first means that a text of nothing but blanks or line breaks also counts as
        // empty. The message names the id, which a loop would otherwise not show.
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(id)));
        // The length is counted in UTF-16 units, line breaks included: 253 still passes and 254
        // does not.
        QVERIFY(text.size() <= 253);
    }
    // Ours: no years of someone else's.
    QVERIFY(!LoadStr(1303).contains(QRegularExpression(QStringLiteral("\\d"))));
}

// No application object is created, as looking up strings needs neither widgets nor an event loop.
// A test added here that uses widgets would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(TestStrings)
#include "tst_strings.moc"

/*
 * Drives the preset edit dialog by keyboard and mouse and checks its texts, message boxes, focus
 * and resulting page. Each test builds a Shown, which fills the dialog from one fixed page of ten
 * presets and catches the boxes, then types into fields by number. Preset i, counted from 0, has
 * its frequency in Edit(2i+1) and its name in Edit(2i+2), so Edit7 and Edit8 belong to preset 3.
 * The band limits and the decimal separator are shared by the whole process, so tests that change
 * them depend on init() or their own last lines to put them back.
 */
#include "devices/radiocom.h"
#include "platform/core/intl.h"
#include "platform/vcl/scriptedmessages.h"
#include "sandbox.h"
#include "radio/editu.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace plat;
using radio::TEditForm;

namespace {

// Twenty letters, more than the eight that typing into a name field yields in
// okTakesThePageAsTyped.
const QString kTwenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
const QString kBandWarning = QStringLiteral("Frequency should be in the range (87.0~108.0 MHz).");

// The first and last values lie just inside the 87 to 108 band, and their two decimals show
// whether the page survives being turned into text and back.
std::array<float, 10> pageFreqs()
{
    return {87.11f, 88.0f, 90.5f, 100.6f, 101.0f, 102.25f, 104.0f, 105.5f, 106.0f, 107.89f};
}

std::array<QString, 10> pageNames()
{
    return {"ONE", "", "THREE", kTwenty, "", "", "SEVEN", "", "", "TEN"};
}

// The edit dialog shown with the page above, and the message boxes it raises.
struct Shown
{
    // Declared before the form, so the scripted boxes are in place before the dialog is
    // constructed and outlast its destruction.
    ScriptedMessageService boxes;
    TEditForm form;
    Shown()
    {
        form.SetPresetPage(pageFreqs(), pageNames());
        form.show();
        // Focus changes and focusWidget() depend on an active window, so the dialog is activated
        // explicitly.
        QApplication::setActiveWindow(&form);
    }
    QLineEdit* edit(int n) { return form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
    // Puts text into a field as the user would: focus, select all, type.
    void type(int n, const QString& text)
    {
        edit(n)->setFocus();
        // With everything selected the first key replaces the old text. An empty string sends no
        // key and would leave the old text, so tests that need an empty field call clear().
        edit(n)->selectAll();
        QTest::keyClicks(edit(n), text);
    }
    void clear(int n)
    {
        edit(n)->setFocus();
        edit(n)->selectAll();
        QTest::keyClick(edit(n), Qt::Key_Delete);
    }
};

} // namespace

class TestEditu : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so the narrower band set by the "other band" row
    // does not reach the next one.
    void init() { BandMinFreq = 87.0f; BandMaxFreq = 108.0f; }
    void showsThePage();
    void frequencyKeys_data();
    void frequencyKeys();
    void leavingAFrequencyField_data();
    void leavingAFrequencyField();
    void noBoxDuringAClick();
    void okTakesThePageAsTyped();
    void okRefusesWhatIsNoPresetFrequency_data();
    void okRefusesWhatIsNoPresetFrequency();
    void commaSeparatorRoundTrip();
    void cancelTakesNothing();
};

// Frequencies are shown with two decimals and filled to six characters, so 87.11 ends in a blank
// and 107.89 does not. Edit19 and Edit20 are the last preset, index 9.
void TestEditu::showsThePage()
{
    Shown s;
    QCOMPARE(s.form.windowTitle(), QString("Edit Preset Frequency and Station Name"));
    QCOMPARE(s.edit(1)->text(), QString("87.11 "));
    QCOMPARE(s.edit(19)->text(), QString("107.89"));
    QCOMPARE(s.edit(2)->text(), QString("ONE"));
    QCOMPARE(s.edit(8)->text(), kTwenty);
    QCOMPARE(s.edit(20)->text(), QString("TEN"));
}

// Typed into an emptied frequency field.
void TestEditu::frequencyKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits and point") << "101.7" << "101.7";
    // The comma is let through as a key even though the separator here is a point; it is refused
    // later, when the field is left.
    QTest::newRow("comma passes") << "99,5" << "99,5";
    QTest::newRow("letters do nothing") << "9a8b.c5" << "98.5";
    // The sign, the blank and the e are dropped, which leaves the 1 and the 2.
    QTest::newRow("sign, blank, exponent do nothing") << "-1 e2" << "12";
}

void TestEditu::frequencyKeys()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Shown s;
    s.clear(3);
    QTest::keyClicks(s.edit(3), typed);
    QCOMPARE(s.edit(3)->text(), text);
    // The key filter must still let editing keys through: "101.7" becomes "101." after Backspace
    // and "01." after Home and Delete.
    QTest::keyClick(s.edit(3), Qt::Key_Backspace);
    QCOMPARE(s.edit(3)->text(), text.chopped(1));
    QTest::keyClick(s.edit(3), Qt::Key_Home);
    QTest::keyClick(s.edit(3), Qt::Key_Delete);
    QCOMPARE(s.edit(3)->text(), text.chopped(1).mid(1));
}

// An empty box column means that no message is expected. A number outside the band brings the
// focus back to the field, while text that is no number raises an error and lets the focus move
// on.
void TestEditu::leavingAFrequencyField_data()
{
    QTest::addColumn<bool>("japan");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("backInField");
    QTest::newRow("in band") << false << "100.6" << "" << false;
    // Both ends of the band belong to it, so 87 and 108.0 pass.
    QTest::newRow("band bottom") << false << "87" << "" << false;
    QTest::newRow("band top") << false << "108.0" << "" << false;
    QTest::newRow("above the band") << false << "120" << kBandWarning << true;
    // With one decimal 86.95 could round to 87.0, yet it counts as outside the band.
    QTest::newRow("just below") << false << "86.95" << kBandWarning << true;
    QTest::newRow("other band")
        << true << "95" << "Frequency should be in the range (76.0~91.0 MHz)." << true;
    QTest::newRow("comma is no number")
        << false << "99,5" << "'99,5' is not a valid floating point value." << false;
    QTest::newRow("empty") << false << "" << "'' is not a valid floating point value." << false;
}

void TestEditu::leavingAFrequencyField()
{
    QFETCH(bool, japan);
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(bool, backInField);
    // The limits are changed before the dialog exists, so it is constructed and filled with the
    // other band in force.
    if (japan) {
        BandMinFreq = 76.0f;
        BandMaxFreq = 91.0f;
    }
    Shown s;
    s.clear(5);
    QTest::keyClicks(s.edit(5), typed);
    QTest::keyClick(s.edit(5), Qt::Key_Tab);
    // Lets work posted by the loss of focus run before the boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.shown.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(s.boxes.shown[0].text, box);
        // The Japanese row has a different warning text from kBandWarning, so the flag is needed
        // to expect a warning there too.
        QCOMPARE(s.boxes.shown[0].type, box == kBandWarning || japan ? TMsgDlgType::mtWarning
                                                                     : TMsgDlgType::mtError);
        QCOMPARE(s.boxes.shown[0].buttons, unsigned(mbOK));
    }
    // Tab leads from Edit5 to Edit6, which is where the focus stays unless the dialog pulls it
    // back.
    QCOMPARE(QApplication::focusWidget(), backInField ? s.edit(5) : s.edit(6));
}

// Clicking elsewhere checks the field once the click is over; a click on Cancel closes
// the dialog without a warning.
void TestEditu::noBoxDuringAClick()
{
    Shown s;
    s.type(1, "120");
    // The press alone already takes the focus from Edit1, but no box may come while the button is
    // down, even after events are processed.
    QTest::mousePress(s.edit(4), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.shown.size(), 0);
    QTest::mouseRelease(s.edit(4), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.shown.size(), 1);
    QCOMPARE(s.boxes.shown[0].text, kBandWarning);
    QCOMPARE(QApplication::focusWidget(), s.edit(1));

    // Edit1 still holds 120 and has the focus, so this click leaves a bad field again; the count
    // must stay at the one earlier box.
    QTest::mouseClick(s.button("BitBtn2"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.shown.size(), 1);
    QCOMPARE(s.form.result(), int(QDialog::Rejected));
}

// OK applies no band check: 120 is accepted without a box, although leaving the field with it
// would normally warn.
void TestEditu::okTakesThePageAsTyped()
{
    Shown s;
    s.type(1, "120");
    s.type(7, "95.8");
    s.clear(14);
    QTest::keyClicks(s.edit(14), "NEWNAME12345");
    s.edit(8)->setFocus();
    // The cursor goes to the end with nothing selected, so that XYZ would be appended and not
    // replace the name. The field takes none of it.
    s.edit(8)->end(false);
    QTest::keyClicks(s.edit(8), "XYZ");
    QTest::mouseClick(s.button("BitBtn1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(s.form.result(), int(QDialog::Accepted));
    QCOMPARE(s.boxes.shown.size(), 0);
    std::array<float, 10> freqs = pageFreqs();
    // Edit1 is preset 0 and Edit7 is preset 3.
    freqs[0] = 120.0f;
    freqs[3] = 95.8f;
    QCOMPARE(s.form.PresetFreqs(), freqs);
    std::array<QString, 10> names = pageNames();
    // Edit14 is the name of preset 6; of the twelve characters typed the first eight remain.
    names[6] = "NEWNAME1";
    QCOMPARE(s.form.PresetAliases(), names);
    // The limit holds for typing, not for names already there: the twenty letters come back whole.
    QCOMPARE(s.form.PresetAliases()[3], kTwenty);
}

void TestEditu::okRefusesWhatIsNoPresetFrequency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("clickOk"); // else Return in the field
    QTest::newRow("two points") << "9..5" << "'9..5' is not a valid floating point value." << false;
    QTest::newRow("emptied") << "" << "'' is not a valid floating point value." << false;
    // A 1 with 40 zeros is a valid number, but it exceeds the largest single precision value,
    // about 3.4e38, so the message is about overflow and not about the format.
    QTest::newRow("beyond single precision")
        << "1" + QString(40, QLatin1Char('0')) << "Floating point overflow." << false;
    // The click leaves the field too: the box still comes once.
    QTest::newRow("emptied, OK clicked") << "" << "'' is not a valid floating point value." << true;
    QTest::newRow("two points, OK clicked") << "9..5" << "'9..5' is not a valid floating point value." << true;
}

// Nothing is taken, not even the fields before the bad one; the dialog stays open with
// the focus in that field, and OK works once it is mended.
void TestEditu::okRefusesWhatIsNoPresetFrequency()
{
    QFETCH(QString, typed);
    QFETCH(QString, box);
    QFETCH(bool, clickOk);
    Shown s;
    // Good changes are made on both sides of the bad field: Edit1 comes before Edit9 and Edit12
    // after it. This shows that OK takes the page whole or not at all.
    s.type(1, "99.9");
    s.type(12, "NEW");
    s.clear(9);
    QTest::keyClicks(s.edit(9), typed);
    if (clickOk)
        QTest::mouseClick(s.button("BitBtn1"), Qt::LeftButton);
    else
        QTest::keyClick(s.edit(9), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(s.boxes.shown.size(), 1);
    QCOMPARE(s.boxes.shown[0].text, box);
    QCOMPARE(s.boxes.shown[0].type, TMsgDlgType::mtError);
    QVERIFY(s.form.isVisible());
    // Rejected is also the result of a dialog that has not finished, so it is the visibility check
    // above that shows the dialog is still open.
    QCOMPARE(s.form.result(), int(QDialog::Rejected));
    QCOMPARE(s.form.PresetFreqs(), pageFreqs());
    QCOMPARE(s.form.PresetAliases(), pageNames());
    QCOMPARE(QApplication::focusWidget(), s.edit(9));

    // "9." reads as 9.0, far below the band, and OK still takes it. Edit9 is preset 4, and Edit12
    // holds the name of preset 5.
    s.type(9, "9.");
    QTest::keyClick(s.edit(9), Qt::Key_Return);
    QCOMPARE(s.form.result(), int(QDialog::Accepted));
    QCOMPARE(s.form.PresetFreqs()[0], 99.9f);
    QCOMPARE(s.form.PresetFreqs()[4], 9.0f);
    QCOMPARE(s.form.PresetAliases()[5], QString("NEW"));
}

// With a comma as the Windows decimal separator the fields show commas and read them.
void TestEditu::commaSeparatorRoundTrip()
{
    TestSandbox sandbox;
    QFile winIni(sandbox.inWindowsDir("WIN.INI"));
    QVERIFY(winIni.open(QIODevice::WriteOnly));
    winIni.write("[intl]\r\nsDecimal=,\r\n");
    winIni.close();
    // The new separator must be loaded before the dialog turns its frequencies into text.
    ReloadIntl();
    {
        // The inner block ends the dialog before the separator is changed back.
        Shown s;
        QCOMPARE(s.edit(1)->text(), QString("87,11 "));
        s.type(3, "99,5");
        QTest::keyClick(s.edit(3), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(s.boxes.shown.size(), 0);
        // Return in a name field accepts the dialog as well.
        QTest::keyClick(s.edit(4), Qt::Key_Return);
        QCOMPARE(s.form.result(), int(QDialog::Accepted));
        QCOMPARE(s.form.PresetFreqs()[0], 87.11f);
        QCOMPARE(s.form.PresetFreqs()[1], 99.5f);
    }
    // The file is removed before the second reload, so that the comma is no longer found and later
    // tests read points again.
    winIni.remove();
    ReloadIntl();
}

// Escape discards a valid change: 99.9 would have passed as a frequency, yet the page stays as it
// was set.
void TestEditu::cancelTakesNothing()
{
    Shown s;
    s.type(3, "99.9");
    QTest::keyClick(s.edit(3), Qt::Key_Escape);
    QCOMPARE(s.form.result(), int(QDialog::Rejected));
    QVERIFY(!s.form.isVisible());
    QCOMPARE(s.form.PresetFreqs(), pageFreqs());
}

// The dialog is made of widgets, so the tests need the application object that this main creates.
QTEST_MAIN(TestEditu)
#include "tst_editu.moc"

// The preset buttons, pages, station names and the store and edit dialogs as the main
// window uses them.
#include "radiorig.h"
#include "renamewatch.h"

#include "radio/editu.h"
#include "radio/memorize.h"
#include "ui_radiou.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace radio;

namespace {

// Adds up isChecked() over the radio buttons found below PresetGroup, so a result of 1 also shows
// that no second button stayed checked, and 0 that the group is clear. Neither could be read from
// CurrentPresetButton, which is a separate number in the form.
int checkedButtons(TMainForm& form)
{
    int checked = 0;
    for (QRadioButton* b : form.Form()->PresetGroup->findChildren<QRadioButton*>())
        checked += b->isChecked();
    return checked;
}

// Answers the store dialog with a slot and a name.
void storeAs(int slot, const QString& name)
{
    // Has to be armed before the click on StoreButton, because that click does not return while
    // the modal dialog is open. The lambda captures by copy: it runs after storeAs has returned,
    // when slot and name no longer exist.
    whenModal<TFreqForm>([=](TFreqForm* dialog) {
        dialog->findChild<QSpinBox*>(QStringLiteral("SpinEdit1"))->setValue(slot);
        dialog->findChild<QLineEdit*>(QStringLiteral("AliasEdit"))->setText(name);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
}

} // namespace

// Two sums explain the numbers in these tests. A page holds ten slots, so button 3 on page 2 is
// slot (2 − 1) × 10 + 3 = 13, stored as Channel13 and Alias13. The frequencies and tuner channels
// used here fit channel = (MHz − 76) × 20: 91.00 is 300, 95.00 is 380 and 99.90 is 478. Each test
// builds its own RadioRig, so none depends on what an earlier one stored.
class TestRadiouPresets : public QObject
{
    Q_OBJECT
private slots:
    void buttonTunesItsPresetWithTheRamp();
    void clickOnTheCheckedButtonTunesAgain();
    void clickDuringAStepIsIgnoredAndLeavesNoCheck();
    void pagesWrapAndClearTheCheck();
    void stationNamesToggle();
    void storeWritesTheSlotOfThePage_data();
    void storeWritesTheSlotOfThePage();
    void editWritesThePageAndRetunesTheCheckedPreset();
    void cancelByKeysChangesNothing_data();
    void cancelByKeysChangesNothing();
};

void TestRadiouPresets::buttonTunesItsPresetWithTheRamp()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPageNO=2\nInit=300\n[Preset Channel]\nChannel13=95.00\n"));
    TMainForm& form = rig.start();
    // Starting the window may already have tuned and written to the mixer; emptying both records
    // leaves only what the click causes, which the exact list and front() below rely on.
    rig.tunes(2).clear();
    rig.mixer.writes.clear();

    QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton);
    QCOMPARE(rig.tunes(2), QList<int16_t>{380});
    QCOMPARE(form.Radiou.CurrentPresetButton, int16_t(3));
    QVERIFY(form.Form()->RadioButton3->isChecked());
    QCOMPARE(checkedButtons(form), 1);
    QVERIFY(!rig.mixer.writes.empty());
    // The first mixer write after the click sets the radio line's mute to 1, which is how the ramp
    // begins.
    QCOMPARE(rig.mixer.writes.front().controlID, rig.lineMute);
    QCOMPARE(rig.mixer.writes.front().value, 1);
}

void TestRadiouPresets::clickOnTheCheckedButtonTunesAgain()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Preset Channel]\nChannel3=95.00\n"));
    TMainForm& form = rig.start();
    rig.tunes(2).clear();

    QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton);
    // Qt emits no toggled signal when a radio button that is already checked is clicked, so a
    // handler bound to that signal would miss this second click. Two equal entries of 380 show
    // that both clicks tuned.
    QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton);
    QCOMPARE(rig.tunes(2), (QList<int16_t>{380, 380}));
    QVERIFY(form.Form()->RadioButton3->isChecked());
}

void TestRadiouPresets::clickDuringAStepIsIgnoredAndLeavesNoCheck()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n[Preset Channel]\nChannel3=95.00\n"));
    TMainForm& form = rig.start();
    rig.tunes(2).clear();
    // Both callbacks are booked before the press, since nothing after it waits for them. The click
    // at 300 falls between the press and the release at 500, while the step button is still held.
    rig.clock.After(300, [&] { QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton); });
    rig.clock.After(500, [&] { QTest::mouseRelease(form.Form()->ForwardButton, Qt::LeftButton); });
    QTest::mousePress(form.Form()->ForwardButton, Qt::LeftButton);

    // One step up from Init=300. Had the click on button 3 been obeyed, 380 would be in the list
    // as well.
    QCOMPARE(rig.tunes(2), QList<int16_t>{301});
    // Qt checks a radio button by itself when it is clicked, so ignoring the click also means
    // taking that check back.
    QCOMPARE(checkedButtons(form), 0);
    QCOMPARE(form.Radiou.CurrentPresetButton, int16_t(0));
    // And the button still works afterwards.
    QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton);
    // Looks at the last entry only, because the 301 from the step is still in the list.
    QCOMPARE(rig.tunes(2).last(), int16_t(380));
}

void TestRadiouPresets::pagesWrapAndClearTheCheck()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    // Gives the page change a check to clear; without it the zero counts below would prove
    // nothing.
    QTest::mouseClick(form.Form()->RadioButton2, Qt::LeftButton);
    QCOMPARE(checkedButtons(form), 1);

    // Back from page 1 wraps to page 20, whose button 10 is slot 200; forward from there wraps to
    // page 1 again.
    QTest::mouseClick(form.Form()->PPage, Qt::LeftButton);
    QCOMPARE(form.Radiou.Page, int16_t(20));
    QCOMPARE(form.Form()->STLabel->text(), QStringLiteral("ST20"));
    QCOMPARE(checkedButtons(form), 0);
    QCOMPARE(form.Radiou.CurrentPresetButton, int16_t(0));
    QCOMPARE(form.Form()->RadioButton10->text(), QStringLiteral("107.89"));

    QTest::mouseClick(form.Form()->NPage, Qt::LeftButton);
    QCOMPARE(form.Radiou.Page, int16_t(1));
    QCOMPARE(form.Form()->STLabel->text(), QStringLiteral("ST1"));
    QCOMPARE(form.Form()->RadioButton2->text(), QStringLiteral("87.11 "));
}

void TestRadiouPresets::stationNamesToggle()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Preset Channel]\nChannel1=99.50\nAlias1=JAZZ\nChannel2=100.10\n"));
    TMainForm& form = rig.start();
    // Frequencies are padded to six characters, hence the trailing space here and none after
    // 100.10.
    QCOMPARE(form.Form()->RadioButton1->text(), QStringLiteral("99.50 "));

    form.Form()->ShowStationName->trigger();
    QCOMPARE(form.Form()->RadioButton1->text(), QStringLiteral("JAZZ"));
    // Slot 2 has no Alias2, so its button goes on showing the frequency while names are switched
    // on.
    QCOMPARE(form.Form()->RadioButton2->text(), QStringLiteral("100.10"));
    // Read while the window is still open: the setting is saved at each toggle, not just at close.
    QCOMPARE(rig.radioIniValue("Basic", "ShowAlias"), QStringLiteral("1"));

    form.Form()->ShowStationName->trigger();
    QCOMPARE(form.Form()->RadioButton1->text(), QStringLiteral("99.50 "));
    QCOMPARE(rig.radioIniValue("Basic", "ShowAlias"), QStringLiteral("0"));
}

void TestRadiouPresets::storeWritesTheSlotOfThePage_data()
{
    // Used as a yes or no: any nonzero value makes the test click RadioButton3 before storing.
    QTest::addColumn<int>("checkedBefore");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tunesAfter");
    QTest::newRow("into another slot: checked and tuned once more") << 0 << "NEWS" << 1;
    QTest::newRow("into the checked slot: no second tune") << 3 << "NEWS" << 0;
    QTest::newRow("an emptied name is written too") << 0 << "" << 1;
}

void TestRadiouPresets::storeWritesTheSlotOfThePage()
{
    QFETCH(int, checkedBefore);
    QFETCH(QString, name);
    QFETCH(int, tunesAfter);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPageNO=2\nInit=300\nShowAlias=1\n"
                                     "[Preset Channel]\nChannel13=95.00\nAlias13=OLD\n"));
    TMainForm& form = rig.start();
    // The click tunes to 380, the preset's old 95.00. SetChannel then goes back to 300 without
    // touching the buttons, so button 3 stays checked while the tuner is elsewhere, and every row
    // stores the same 91.00.
    if (checkedBefore) {
        QTest::mouseClick(form.Form()->RadioButton3, Qt::LeftButton);
        form.VarnelRadio->SetChannel(300); // as if tuned on with the slider
    }
    rig.tunes(2).clear();

    storeAs(3, name);
    QTest::mouseClick(form.Form()->StoreButton, Qt::LeftButton);

    QCOMPARE(rig.radioIniValue("Preset Channel", "Channel13"), QStringLiteral("91.00 "));
    // Checked apart from the value, since a missing key and an empty name could look alike in the
    // comparison below. The keys of radioIni() are in lower case.
    QCOMPARE(rig.radioIni().contains("preset channel/alias13"), true);
    QCOMPARE(rig.radioIniValue("Preset Channel", "Alias13"), name);
    QCOMPARE(int(rig.tunes(2).size()), tunesAfter);
    QVERIFY(form.Form()->RadioButton3->isChecked());
    QCOMPARE(form.Radiou.CurrentPresetButton, int16_t(3));
    // ShowAlias=1 is set, yet an empty name falls back to the frequency, as it does for a slot
    // that never had one.
    QCOMPARE(form.Form()->RadioButton3->text(), name.isEmpty() ? QStringLiteral("91.00 ") : name);
    QCOMPARE(form.Radiou.PresetFreq[13], 91.0f);
}

void TestRadiouPresets::editWritesThePageAndRetunesTheCheckedPreset()
{
    RadioRig rig;
    rig.adapter(2);
    const QString twenty = QStringLiteral("TWENTYCHARACTERSLONG");
    rig.writeRadioIni(QStringLiteral("[Basic]\nPageNO=3\nInit=300\n[Preset Channel]\nChannel24=95.00\nAlias21=%1\n")
                          .arg(twenty));
    TMainForm& form = rig.start();
    QTest::mouseClick(form.Form()->RadioButton4, Qt::LeftButton);
    rig.tunes(2).clear();

    whenModal<TEditForm>([](TEditForm* dialog) {
        // Button 4's frequency is the 7th edit, button 1's the 1st.
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit7"))->setText(QStringLiteral("99.90"));
        dialog->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("120"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // Created after the start and the first click, so that only renames caused by the edit dialog
    // are counted.
    RenameWatch renames(rig.box.windowsDir());
    QTest::mouseClick(form.Form()->EditButton, Qt::LeftButton);
    // The twenty keys in one rewrite of the file.
    QCOMPARE(renames.take(), 1);

    const QMap<QString, QString> ini = rig.radioIni();
    for (int n = 21; n <= 30; ++n) {
        QVERIFY(ini.contains(QStringLiteral("preset channel/channel%1").arg(n)));
        QVERIFY(ini.contains(QStringLiteral("preset channel/alias%1").arg(n)));
    }
    // Slots 20 and 31 border page 3 (21 to 30); their absence shows that the write stays within
    // the page.
    QVERIFY(!ini.contains("preset channel/channel20"));
    QVERIFY(!ini.contains("preset channel/channel31"));
    QCOMPARE(ini.value("preset channel/channel24"), QStringLiteral("99.90 "));
    QCOMPARE(ini.value("preset channel/channel21"), QStringLiteral("120.00")); // as typed
    // Button 1's name was not touched in the dialog, so all twenty characters must survive being
    // loaded and written back.
    QCOMPARE(ini.value("preset channel/alias21"), twenty);
    QCOMPARE(ini.value("preset channel/alias22"), QString());
    // Only the checked button 4 retunes, once, to (99.90 − 76) × 20 = 478. The new 120 of button 1
    // causes no tune.
    QCOMPARE(rig.tunes(2), QList<int16_t>{478});
    QCOMPARE(form.Form()->RadioButton4->text(), QStringLiteral("99.90 "));
}

void TestRadiouPresets::cancelByKeysChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field"); // typed into before the Tabs to Cancel
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("openingKey");
    // Qt treats Space and Return differently on a push button, so each opening key gets its own
    // three rows, six in all. Edit1 and Edit20 are the two ends of the edit dialog: button 1's
    // frequency and button 10's name.
    for (const auto& [key, keyName] : {std::pair{Qt::Key_Return, "Return"}, std::pair{Qt::Key_Space, "Space"}}) {
        QTest::addRow("Store by %s", keyName) << "StoreButton" << "AliasEdit" << "XCANCEL" << int(key);
        QTest::addRow("Edit by %s, a frequency", keyName) << "EditButton" << "Edit1" << "99.9" << int(key);
        QTest::addRow("Edit by %s, a name", keyName) << "EditButton" << "Edit20" << "XCANCEL" << int(key);
    }
}

// The dialogs opened from the keyboard and left by Tab to Cancel and Return: nothing is
// stored, in memory or in radio.ini.
void TestRadiouPresets::cancelByKeysChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, openingKey);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPageNO=4\nInit=300\n[Preset Channel]\nChannel31=95.00\nAlias31=OLD\n"));
    TMainForm& form = rig.start();
    QApplication::setActiveWindow(&form);
    QFile ini(rig.box.inWindowsDir(QStringLiteral("radio.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Read after start(), so writes made while starting do not count. Comparing raw bytes also
    // catches a rewrite that leaves the values equal but changes the layout.
    const QByteArray before = ini.readAll();
    ini.close();
    const auto freqs = form.Radiou.PresetFreq;
    const auto aliases = form.Radiou.PresetAlias;

    bool reachedCancel = false;
    // Neither Accepted nor Rejected, so a dialog that never opened, or that Return failed to
    // close, cannot pass the comparison with Rejected.
    int result = -1;
    const QPointer<QTimer> waiting = whenModal<QDialog>([&](QDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(field);
        auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
        // The window system activates a new dialog when it gets round to it; the keys
        // below go to the dialog's focus only once it is the active window.
        QApplication::setActiveWindow(dialog);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // The limit ends the loop if Cancel can't be reached by Tab. It must stay above the twenty
        // edits that lie between Edit1 and the buttons.
        for (int tabs = 0; QApplication::focusWidget() != cancel && tabs < 30; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Noted before Return is sent, because closing the dialog moves the focus.
        reachedCancel = QApplication::focusWidget() == cancel;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject(); // Return did not close it: end it all the same
        else
            result = dialog->result();
    });
    QWidget* opener = form.findChild<QPushButton*>(button);
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opener, Qt::Key(openingKey));
    // The handler refers to this function's local variables and must not outlive them. If the
    // timer is already gone the QPointer is null, and deleting null does nothing.
    delete waiting; // still there when the key opened nothing

    QVERIFY(reachedCancel);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList{});
    QVERIFY(form.Radiou.PresetFreq == freqs);
    QVERIFY(form.Radiou.PresetAlias == aliases);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

QTEST_MAIN(TestRadiouPresets)
#include "tst_radiou_presets.moc"

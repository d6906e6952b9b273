/*
 * Works the TFreqForm dialog as its user would. SetPresetPage hands it a frequency, the number of
 * the checked button and ten names; the form is shown, then keys, clicks and insertions act on
 * widgets looked up by object name. After the dialog has closed, result(), StoreChannel() and
 * StoreAlias() tell what the caller would get. Most rules tested concern the length of a name,
 * which depends on both the old name and the selection.
 */
#include "platform/vcl/messages.h"
#include "radio/memorize.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using radio::TFreqForm;

namespace {

// Longer than the 8 characters that typing allows, so it stands for a name that came from the
// file.
const QString kTwenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");

// Index i holds the name of slot i + 1: kTwenty at index 3 belongs to slot 4. Empty names lie
// between the others, so that a name left over from another slot would show.
std::array<QString, 10> pageNames()
{
    return {"ONE", "", "THREE", kTwenty, "", "", "SEVEN", "", "", "TEN"};
}

template<class T>
T* part(QWidget& form, const char* name)
{
    T* widget = form.findChild<T*>(QLatin1String(name));
    // Ends the whole run with the missing name, so callers can use the pointer without a check.
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

} // namespace

// Keeps no state between tests: each builds its own form, so they can run alone or in any order.
class TestMemorize : public QObject
{
    Q_OBJECT
private slots:
    void showsSlotNameAndFrequency_data();
    void showsSlotNameAndFrequency();
    void slotChoiceShowsItsName();
    void okGivesSlotAndName_data();
    void okGivesSlotAndName();
    void pasteIsCutToFit_data();
    void pasteIsCutToFit();
    void cancelGivesNothing();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void slotStaysInRange();
    void captionFitsTheTitleBar();
};

void TestMemorize::showsSlotNameAndFrequency_data()
{
    QTest::addColumn<float>("freq");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    // Button number 0 stands for none checked and falls back to slot 1. The frequency is padded to
    // six places, hence the blank before 87.50 but none before 100.60.
    QTest::newRow("no button checked: slot 1")
        << 87.5f << 0 << 1 << "ONE" << "The current radio station ( 87.50 MHz) will be set to ...";
    QTest::newRow("checked button, long name whole")
        << 100.6f << 4 << 4 << kTwenty << "The current radio station (100.60 MHz) will be set to ...";
    QTest::newRow("last slot, no name")
        << 108.0f << 10 << 10 << "TEN" << "The current radio station (108.00 MHz) will be set to ...";
}

void TestMemorize::showsSlotNameAndFrequency()
{
    QFETCH(float, freq);
    QFETCH(int, checked);
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(QString, label);
    TFreqForm form;
    form.SetPresetPage(freq, int16_t(checked), pageNames());
    form.show();
    QCOMPARE(form.windowTitle(), QString("Store Preset Frequency and Station Name"));
    QCOMPARE(part<QGroupBox>(form, "GroupBox1")->title(), QString("Channel Number"));
    QCOMPARE(part<QSpinBox>(form, "SpinEdit1")->value(), slot);
    QCOMPARE(part<QLineEdit>(form, "AliasEdit")->text(), name);
    QCOMPARE(part<QLabel>(form, "Label1")->text(), label);
}

void TestMemorize::slotChoiceShowsItsName()
{
    TFreqForm form;
    form.SetPresetPage(90.0f, 1, pageNames());
    form.show();
    auto* spin = part<QSpinBox>(form, "SpinEdit1");
    auto* alias = part<QLineEdit>(form, "AliasEdit");
    spin->setValue(7);
    QCOMPARE(alias->text(), QString("SEVEN"));
    // Slot 2 has no name, so "SEVEN" must be cleared and not just left standing.
    spin->setValue(2);
    QCOMPARE(alias->text(), QString());
}

// Typing is limited to 8 characters; a name from the file is kept whole, and an emptied
// name comes back empty so that the caller can store the deletion.
void TestMemorize::okGivesSlotAndName_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("before"); // what the user does to the shown name first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("name kept") << 3 << "" << "" << "THREE";
    // The blank counts as well: "RADIO ON" is five letters, a blank and two letters.
    QTest::newRow("typing stops at 8") << 2 << "" << "RADIO ONE FM" << "RADIO ON";
    QTest::newRow("20 from the file kept") << 4 << "" << "" << kTwenty;
    QTest::newRow("typing onto 20 adds nothing") << 4 << "" << "XY" << kTwenty;
    // A long name may be shortened, but what is typed makes no name above 8.
    QTest::newRow("typing over a selected 20 stops at 8")
        << 4 << "select all" << "RADIO ONE FM EXTRA" << "RADIO ON";
    // 19 characters are still above 8, so the X finds no room and is dropped.
    QTest::newRow("a 20 shortened by one takes nothing typed")
        << 4 << "backspace" << "X" << kTwenty.left(19);
    QTest::newRow("emptied") << 1 << "clear" << "" << "";
    QTest::newRow("replaced") << 1 << "clear" << "KISS" << "KISS";
}

void TestMemorize::okGivesSlotAndName()
{
    QFETCH(int, slot);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TFreqForm form;
    form.SetPresetPage(95.5f, int16_t(slot), pageNames());
    form.show();
    auto* alias = part<QLineEdit>(form, "AliasEdit");
    alias->setFocus();
    // Puts the cursor behind the name with nothing selected: typing then adds to it, and Backspace
    // takes the last letter. It has to come before the step below, or it would undo "select all".
    alias->end(false);
    if (before == QLatin1String("clear"))
        alias->clear();
    else if (before == QLatin1String("select all"))
        alias->selectAll();
    else if (before == QLatin1String("backspace"))
        QTest::keyClick(alias, Qt::Key_Backspace);
    QTest::keyClicks(alias, typed);
    QTest::mouseClick(part<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
    // The form is hidden by now but still exists, and its answers must stay readable until the
    // caller is done with it.
    QCOMPARE(form.StoreChannel(), int16_t(slot));
    QCOMPARE(form.StoreAlias(), stored);
}

// What is pasted or typed over a selection keeps only what fits: the name may stay as long
// as it is after the selection went, or grow to 8, and the rest of it stays in place.
void TestMemorize::pasteIsCutToFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    // Two letters stay, which leaves room for six: A, 123456, B. The cursor ends behind the 6, at
    // 7.
    QTest::newRow("into the middle of a short name") << "AB" << 1 << 0 << "123456789" << "A123456B" << 7;
    QTest::newRow("over the whole of a 20") << kTwenty << 0 << 20 << "RADIO ONE FM EXTRA" << "RADIO ON" << 8;
    // The F goes and 19 letters are left, already above 8, so the X is not taken and the cursor
    // stays at 5.
    QTest::newRow("one over one of a 20: the selection goes, nothing comes")
        << kTwenty << 5 << 1 << "X" << "ABCDEGHIJKLMNOPQRST" << 5;
    // OPQRST stays, six letters, so only 12 of the inserted text fits before it.
    QTest::newRow("over 14 of a 20: what fits in 8") << kTwenty << 0 << 14 << "123456" << "12OPQRST" << 2;
}

void TestMemorize::pasteIsCutToFit()
{
    QFETCH(QString, name);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, inserted);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    TFreqForm form;
    std::array<QString, 10> names = pageNames();
    names[0] = name;
    form.SetPresetPage(95.5f, 1, names);
    form.show();
    auto* alias = part<QLineEdit>(form, "AliasEdit");
    // With length 0 nothing is selected and only the cursor moves to selStart.
    alias->setSelection(selStart, selLength);
    // Replaces the selection as a paste would, but without needing the clipboard.
    alias->insert(inserted);
    QCOMPARE(alias->text(), text);
    QCOMPARE(alias->cursorPosition(), cursor);
}

void TestMemorize::cancelGivesNothing()
{
    TFreqForm form;
    form.SetPresetPage(95.5f, 3, pageNames());
    form.show();
    QTest::keyClick(part<QLineEdit>(form, "AliasEdit"), Qt::Key_Escape);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    form.show();
    QTest::mouseClick(part<QPushButton>(form, "BitBtn2"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    // Rejected was already the result after Escape, so it is this check that shows the button
    // closed the form again.
    QVERIFY(!form.isVisible());
}

void TestMemorize::returnPressesTheFocusedButton_data()
{
    QTest::addColumn<QStringList>("tabbedTo"); // in turn, by Tab from the name field
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    const int accepted = QDialog::Accepted;
    const int rejected = QDialog::Rejected;
    QTest::newRow("in the name field: OK") << QStringList{} << int(Qt::Key_Return) << accepted;
    QTest::newRow("on OK") << QStringList{"BitBtn1"} << int(Qt::Key_Return) << accepted;
    QTest::newRow("on Cancel") << QStringList{"BitBtn2"} << int(Qt::Key_Return) << rejected;
    QTest::newRow("on Cancel, keypad Enter") << QStringList{"BitBtn2"} << int(Qt::Key_Enter) << rejected;
    // While Cancel has the focus it is the button Return presses; once the focus moves on to a
    // field that is no button, OK must take over again.
    QTest::newRow("past Cancel to the slot: OK again")
        << QStringList{"BitBtn2", "SpinEdit1"} << int(Qt::Key_Return) << accepted;
}

// Return as it reaches a window: the focused widget first, then the dialog.
void TestMemorize::returnPressesTheFocusedButton()
{
    QFETCH(QStringList, tabbedTo);
    QFETCH(int, key);
    QFETCH(int, result);
    TFreqForm form;
    form.SetPresetPage(95.5f, 3, pageNames());
    form.show();
    // Without an active window QApplication::focusWidget() is null, and the Tab loop below sends
    // its keys there.
    QApplication::setActiveWindow(&form);
    auto* alias = part<QLineEdit>(form, "AliasEdit");
    alias->setFocus(Qt::TabFocusReason);
    alias->selectAll();
    // Seven characters, so the whole name fits within 8 and can be compared in full after OK.
    QTest::keyClicks(alias, "XCANCEL");
    for (const QString& name : tabbedTo) {
        QWidget* target = part<QWidget>(form, qPrintable(name));
        // Goes on from where the last target left the focus. The limit of 10 ends the loop when
        // Tab never gets there, and the comparison after it then fails.
        for (int tabs = 0; QApplication::focusWidget() != target && tabs < 10; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), result);
    if (result == QDialog::Accepted)
        QCOMPARE(form.StoreAlias(), QStringLiteral("XCANCEL"));
}

// A slot typed outside 1 to 10 never reaches the caller.
void TestMemorize::slotStaysInRange()
{
    TFreqForm form;
    form.SetPresetPage(95.5f, 5, pageNames());
    form.show();
    auto* spin = part<QSpinBox>(form, "SpinEdit1");
    spin->setFocus();
    spin->selectAll();
    // After the 1 a 5 would make 15, above 10, so it is refused and the slot becomes 1. The start
    // value 5 differs from that, which shows the typing had an effect.
    QTest::keyClicks(spin, "15");
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(form.StoreChannel() >= 1 && form.StoreChannel() <= 10);
    QCOMPARE(form.StoreChannel(), int16_t(1));

    // A second form, as Return has closed the first. Here 0 is below the range and never becomes
    // the value, so OK gives back slot 5.
    TFreqForm zero;
    zero.SetPresetPage(95.5f, 5, pageNames());
    zero.show();
    auto* zeroSpin = part<QSpinBox>(zero, "SpinEdit1");
    zeroSpin->setFocus();
    zeroSpin->selectAll();
    QTest::keyClicks(zeroSpin, "0");
    QTest::mouseClick(part<QPushButton>(zero, "BitBtn1"), Qt::LeftButton);
    QCOMPARE(zero.StoreChannel(), int16_t(5));
}

// A common window manager's title font is its desktop font in bold, 10 points or so; the
// caption's text and the frame's icon and three buttons must fit the width.
void TestMemorize::captionFitsTheTitleBar()
{
    TFreqForm form;
    QFont title = QApplication::font();
    title.setBold(true);
    // pointSizeF() is -1 for a font sized in pixels; the lower bound gives such a font 10 points
    // as well.
    title.setPointSizeF(std::max<qreal>(title.pointSizeF(), 10));
    QCOMPARE(form.windowTitle(), QStringLiteral("Store Preset Frequency and Station Name"));
    // Allows 20 pixels each for the icon and the three buttons, 80 in all.
    QVERIFY(form.width() >= QFontMetrics(title).horizontalAdvance(form.windowTitle()) + 4 * 20);
    // The controls moved along: still as far from the right edge as from the left.
    const QRect buttons = part<QPushButton>(form, "BitBtn1")->geometry().united(part<QPushButton>(form, "BitBtn2")->geometry());
    // QRect::right() is the last pixel inside, hence the - 1: in a form 100 wide with right() at
    // 89, 10 pixels are free. A difference of 2 is let through for rounding.
    QVERIFY(qAbs(buttons.left() - (form.width() - 1 - buttons.right())) <= 2);
}

QTEST_MAIN(TestMemorize)
#include "tst_memorize.moc"

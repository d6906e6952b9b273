// The alarm dialog as the main window's Sleep and Wake buttons open it: what it shows for
// the stored time, how its spin boxes wrap, and what OK and Cancel leave in radio.ini.
#include "radiorig.h"

#include "radio/setalrm.h"
#include "ui_radiou.h"
#include "ui_setalrm.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace radio;

namespace {

// What the dialog shows: hour and minute boxes, then AM or PM in the 12-hour form.
QString shown(Ui::TSetAlarmForm* ui)
{
    // The text comes from the edit boxes, not from the spin boxes' values, so digits still being
    // typed appear as they are: minute 5 typed as one key gives "11:5", not "11:05".
    QString text = ui->MaskEdit1->text() + QLatin1Char(':') + ui->MaskEdit2->text();
    // isVisibleTo() asks whether the AM button is hidden within the dialog, whatever the state of
    // the dialog itself. A hidden button means the 24-hour form, which has no suffix.
    if (ui->RBAM->isVisibleTo(ui->RBAM->window()))
        text += ui->RBAM->isChecked() ? QStringLiteral(" AM") : QStringLiteral(" PM");
    return text;
}

// Opens the dialog with the button and runs act in it; returns when it has closed.
void inDialog(QPushButton* button, const std::function<void(TSetAlarmForm*)>& act)
{
    // The watch has to be set before the click, since the click does not return until the modal
    // dialog has closed.
    QPointer<QTimer> watch = whenModal<TSetAlarmForm>([&](TSetAlarmForm* dialog) { act(dialog); });
    QTest::mouseClick(button, Qt::LeftButton);
    // The pointer is null once the watch has done its work, and deleting null does nothing. If no
    // dialog came up, this ends the watch before the references it holds to act go stale.
    delete watch;
}

// Gives the whole file, so that any write shows, not just one to a known key. A file that cannot
// be opened gives the same empty array as an empty one.
QByteArray fileBytes(RadioRig& rig)
{
    QFile file(rig.box.inWindowsDir(QStringLiteral("radio.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. Each run builds its own RadioRig and
// radio.ini, so no stored time carries over from one row to the next.
class TestSetAlarm : public QObject
{
    Q_OBJECT
private slots:
    void spinBoxesWrap_data();
    void spinBoxesWrap();
    void cancelWritesNothing();
    void wakeUpVariant_data();
    void wakeUpVariant();
    void typedDigitsGoToTheClickedBox_data();
    void typedDigitsGoToTheClickedBox();
};

void TestSetAlarm::spinBoxesWrap_data()
{
    QTest::addColumn<bool>("format24");
    QTest::addColumn<int>("hour"); // stored, 24-hour form
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("opened");
    // "hour" picks the hour box; the test takes any other word as the minute box.
    QTest::addColumn<QString>("box"); // which spin box steps
    // The sign gives the direction and the size the number of steps. With 0 the dialog is opened
    // and confirmed untouched.
    QTest::addColumn<int>("steps");   // up when positive
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("storedHour");
    QTest::addColumn<int>("storedMin");

    QTest::newRow("24-hour, 23 up gives 00") << true << 23 << 10 << "23:10" << "hour" << 1 << "00:10" << 0 << 10;
    QTest::newRow("24-hour, 00 down gives 23") << true << 0 << 10 << "00:10" << "hour" << -1 << "23:10" << 23 << 10;
    // In the 12-hour form the half of the day changes between 12 and 1, not between 11 and 12.
    // From 12 PM one step up therefore shows 01 AM, stored as 1.
    QTest::newRow("12-hour, 12 PM up gives 1 AM") << false << 12 << 0 << "12:00 PM" << "hour" << 1 << "01:00 AM" << 1 << 0;
    QTest::newRow("12-hour, 1 PM down gives 12 AM")
        << false << 13 << 0 << "01:00 PM" << "hour" << -1 << "12:00 AM" << 0 << 0;
    // The first step goes from 11 to 12 and keeps AM; the second goes from 12 to 1 and swaps to
    // PM, so 13 is stored.
    QTest::newRow("12-hour, 11 AM up gives 12 AM, then 1 PM")
        << false << 11 << 0 << "11:00 AM" << "hour" << 2 << "01:00 PM" << 13 << 0;
    QTest::newRow("12 AM is stored as 0") << false << 11 << 5 << "11:05 AM" << "hour" << 1 << "12:05 AM" << 0 << 5;
    QTest::newRow("12 PM is stored as 12") << false << 12 << 5 << "12:05 PM" << "hour" << 0 << "12:05 PM" << 12 << 5;
    QTest::newRow("minute 59 up gives 00 and steps the hour")
        << true << 7 << 59 << "07:59" << "minute" << 1 << "08:00" << 8 << 0;
    QTest::newRow("minute 00 down gives 59 and steps the hour back")
        << true << 7 << 0 << "07:00" << "minute" << -1 << "06:59" << 6 << 59;
    // Both wraps at once: minute 59 goes to 00 and carries into hour 23, which goes to 00.
    QTest::newRow("minute up past 23:59") << true << 23 << 59 << "23:59" << "minute" << 1 << "00:00" << 0 << 0;
    // Minute 00 goes to 59 and takes the hour from 1 back to 12, which swaps PM to AM. 12:59 AM is
    // stored as hour 0, minute 59.
    QTest::newRow("12-hour minute down past 1:00 swaps AM and PM")
        << false << 13 << 0 << "01:00 PM" << "minute" << -1 << "12:59 AM" << 0 << 59;
    // A stored hour of 24 lies outside 0 to 23. OK without a step writes back what the dialog
    // shows, so the file changes from 24 to 0 here and to 12 in the next row.
    QTest::newRow("hour 24 shows as 00, OK stores 0") << true << 24 << 0 << "00:00" << "hour" << 0 << "00:00" << 0 << 0;
    QTest::newRow("hour 24 shows as 12 PM, OK stores 12")
        << false << 24 << 0 << "12:00 PM" << "hour" << 0 << "12:00 PM" << 12 << 0;
}

void TestSetAlarm::spinBoxesWrap()
{
    QFETCH(bool, format24);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, opened);
    QFETCH(QString, box);
    QFETCH(int, steps);
    QFETCH(QString, after);
    QFETCH(int, storedHour);
    QFETCH(int, storedMin);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[TimeZone]\nFormat24=%1\n[Sleep]\nHour=%2\nMin=%3\n")
                          .arg(int(format24))
                          .arg(hour)
                          .arg(minute));
    TMainForm& form = rig.start();

    // The texts are kept and compared after the dialog has closed. A QCOMPARE that fails inside
    // the lambda would leave only the lambda, before the click that closes the dialog.
    QString openedShown;
    QString afterShown;
    inDialog(form.Form()->SleepButton, [&](TSetAlarmForm* dialog) {
        Ui::TSetAlarmForm* ui = dialog->Form();
        openedShown = shown(ui);
        QSpinBox* spin = box == QLatin1String("hour") ? ui->SpinEdit1 : ui->SpinEdit2;
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? spin->stepUp() : spin->stepDown();
        afterShown = shown(ui);
        QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
    });
    QCOMPARE(openedShown, opened);
    QCOMPARE(afterShown, after);
    // OK has to reach both radio.ini and the running program, so the file and then the hour in
    // Radiou are checked.
    QCOMPARE(rig.radioIniValue("Sleep", "Hour"), QString::number(storedHour));
    QCOMPARE(rig.radioIniValue("Sleep", "Min"), QString::number(storedMin));
    QCOMPARE(form.Radiou.SleepHour, int16_t(storedHour));
}

void TestSetAlarm::cancelWritesNothing()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[Sleep]\nHour=22\nMin=15\n"));
    TMainForm& form = rig.start();
    // Read after the start, so that anything the start itself writes to the file does not count
    // against Cancel.
    const QByteArray before = fileBytes(rig);
    inDialog(form.Form()->SleepButton, [](TSetAlarmForm* dialog) {
        // Both boxes are moved off their stored values, 22 and 15, so that a Cancel that kept
        // either would be noticed.
        dialog->Form()->SpinEdit1->stepUp();
        dialog->Form()->SpinEdit2->stepUp();
        QTest::mouseClick(dialog->Form()->BitBtn2, Qt::LeftButton);
    });
    QCOMPARE(fileBytes(rig), before);
    QCOMPARE(form.Radiou.SleepHour, int16_t(22));
    QCOMPARE(form.Radiou.SleepMin, int16_t(15));
}

void TestSetAlarm::wakeUpVariant_data()
{
    QTest::addColumn<bool>("wakeUp");
    QTest::addColumn<QString>("caption");
    QTest::newRow("sleep") << false << "Set Sleep Time";
    QTest::newRow("wake up") << true << "Set Wake Up Time";
}

void TestSetAlarm::wakeUpVariant()
{
    QFETCH(bool, wakeUp);
    QFETCH(QString, caption);
    RadioRig rig;
    rig.adapter(2);
    // StartRecord begins as 1 and the test clears the box in both variants, so the value left at
    // the end tells whether the dialog handed its box back.
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\nWakeUpEnabled=1\n[TimeZone]\nFormat24=1\n"
                                     "[WakeUp]\nHour=6\nMin=45\nStartRecord=1\n"));
    TMainForm& form = rig.start();
    QString shownCaption;
    bool recordShown = false;
    bool recordChecked = false;
    inDialog(wakeUp ? form.Form()->WakeUpButton : form.Form()->SleepButton, [&](TSetAlarmForm* dialog) {
        shownCaption = dialog->windowTitle();
        QCheckBox* record = dialog->Form()->StartRecord;
        recordShown = record->isVisibleTo(dialog);
        recordChecked = record->isChecked();
        // Cleared in the sleep variant too, where the box is hidden: OK must then leave the flag
        // and the file at 1.
        record->setChecked(false);
        QTest::mouseClick(dialog->Form()->BitBtn1, Qt::LeftButton);
    });
    QCOMPARE(shownCaption, caption);
    QCOMPARE(recordShown, wakeUp);
    if (wakeUp)
        QVERIFY(recordChecked);
    // Only the wake-up dialog hands its box back to the flag.
    QCOMPARE(form.Radiou.StartRecordFlag, !wakeUp);
    QCOMPARE(rig.radioIniValue("WakeUp", "StartRecord"), wakeUp ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(rig.radioIniValue("WakeUp", "Hour"), QStringLiteral("6"));
}

// Typed digits are judged twice: as the boxes show them before the dialog is confirmed, and as
// they are stored afterwards.
void TestSetAlarm::typedDigitsGoToTheClickedBox_data()
{
    QTest::addColumn<bool>("format24");
    QTest::addColumn<int>("hour"); // stored, 24-hour form
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("hourKeys"); // typed after a click on the hour box
    QTest::addColumn<QString>("minuteKeys"); // typed after a click on the minute box
    // Holds a Qt::Key as a number; 0 stands for no key.
    QTest::addColumn<int>("minuteArrow");    // a key pressed in the minute box after typing
    QTest::addColumn<bool>("confirmByReturn");
    QTest::addColumn<QString>("shownBeforeOk"); // the box being typed in shows the keys as typed
    QTest::addColumn<int>("storedHour");
    QTest::addColumn<int>("storedMin");

    QTest::newRow("hour, then minute") << true << 23 << 45 << "08" << "00" << 0 << false << "08:00" << 8 << 0;
    // The hour typed as "7" already shows as "07", because the click on the minute box has left
    // the hour box by then.
    QTest::newRow("Return takes digits still being typed")
        << true << 23 << 45 << "7" << "30" << 0 << true << "07:30" << 7 << 30;
    // The stored 13:00 opens as 01:00 PM. Typing 11 leaves PM chosen, so 23 is stored; the minute
    // shows as a bare 5 while its box is still being typed in.
    QTest::newRow("12-hour keeps its half of the day")
        << false << 13 << 0 << "11" << "5" << 0 << false << "11:5 PM" << 23 << 5;
    // The 7 is accepted, but the 5 would make 75 and is refused, so the box stays at 7 and minute
    // 7 is stored.
    QTest::newRow("a minute past 60 is not taken") << true << 6 << 10 << "06" << "75" << 0 << false << "06:7" << 6 << 7;
    QTest::newRow("the arrow after typing wraps by the rule")
        << true << 6 << 10 << "22" << "59" << int(Qt::Key_Up) << false << "23:00" << 23 << 0;
    // No digits are typed in either box. One Backspace empties the minute box, and OK then stores
    // the 10 it held before.
    QTest::newRow("an emptied box keeps its value") << true << 6 << 10 << "" << "" << int(Qt::Key_Backspace) << false
                                                    << "06:" << 6 << 10;
}

void TestSetAlarm::typedDigitsGoToTheClickedBox()
{
    QFETCH(bool, format24);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, hourKeys);
    QFETCH(QString, minuteKeys);
    QFETCH(int, minuteArrow);
    QFETCH(bool, confirmByReturn);
    QFETCH(QString, shownBeforeOk);
    QFETCH(int, storedHour);
    QFETCH(int, storedMin);
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nSleepEnabled=1\n[TimeZone]\nFormat24=%1\n[Sleep]\nHour=%2\nMin=%3\n")
                          .arg(int(format24))
                          .arg(hour)
                          .arg(minute));
    TMainForm& form = rig.start();
    QString shownTyping;
    inDialog(form.Form()->SleepButton, [&](TSetAlarmForm* dialog) {
        Ui::TSetAlarmForm* ui = dialog->Form();
        // Keys go where the keyboard is, as typed keys do.
        const auto type = [dialog](const QString& keys) {
            // The focus widget is looked up at each call, so the same helper types into whichever
            // box was clicked last.
            QTest::keyClicks(dialog->focusWidget(), keys);
        };
        QTest::mouseClick(ui->MaskEdit1, Qt::LeftButton);
        type(hourKeys);
        QTest::mouseClick(ui->MaskEdit2, Qt::LeftButton);
        type(minuteKeys);
        if (minuteArrow != 0)
            QTest::keyClick(dialog->focusWidget(), Qt::Key(minuteArrow));
        // Taken before the confirmation, which closes the dialog.
        shownTyping = shown(ui);
        // Return is pressed with the keyboard still in the minute box, so the dialog has to take
        // digits that no change of focus has settled.
        if (confirmByReturn)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
    });
    QCOMPARE(shownTyping, shownBeforeOk);
    QCOMPARE(rig.radioIniValue("Sleep", "Hour"), QString::number(storedHour));
    QCOMPARE(rig.radioIniValue("Sleep", "Min"), QString::number(storedMin));
}

// The include below brings in the meta-object code of the test class, needed because a Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestSetAlarm)
#include "tst_setalrm.moc"

// Start-up, power and close of the radio program's main window against the adapter
// simulator on pseudo-terminals.
#include "radiorig.h"

#include "controls/animate.h"
#include "controls/ledlabel.h"
#include "controls/slideru.h"
#include "platform/vcl/cursor.h"
#include "platform/dos/drives.h"
#include "radio/small.h"
#include "radio/strings.h"
#include "ui_radiou.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace radio;

namespace {

QColor textColor(const QWidget* widget)
{
    // This reads the text role of labels, group boxes and radio buttons alike. The captions of
    // push buttons have a role of their own, ButtonText, which powerOffSavesTheChannelFirst()
    // checks apart from this.
    return widget->palette().color(QPalette::WindowText);
}

bool exists(const char* dosPath)
{
    // The path is written in DOS form and mapped to the rig's drive on the host before the
    // look-up.
    return QFile::exists(plat::ToHostPath(QLatin1String(dosPath)));
}

} // namespace

// Each test starts the main window in a rig of its own, with simulated adapters on the COM ports
// it names; a port without an adapter() call has none. Hooks, silence and files must be set before
// start(), because power-on and the port search run inside it.
class TestRadiouStart : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWritesOnlyTheNormalisedKeys();
    void logoPathIsShownAsData();
    void logoAndSettingsComeFromOneOfTwoSpellings();
    void picturesAndTextsFitTheirPlaces();
    void groupFrameRunsAboveItsControls_data();
    void groupFrameRunsAboveItsControls();
    void stationNameShowsWhole_data();
    void stationNameShowsWhole();
    void powerOnTunesTheSavedChannel_data();
    void powerOnTunesTheSavedChannel();
    void silentAdapterSearchesEveryPort();
    void adapterFoundOnAnotherPortIsKept();
    void adapterGoneDuringTheSearchCanBeSwitchedOnLater();
    void failedPowerOnEndsSwitchedOff_data();
    void failedPowerOnEndsSwitchedOff();
    void powerOffSavesTheChannelFirst();
    void powerOffWhilePlayingKeepsPowerOnDisabled();
    void closeWritesTheSessionAndKeepsTheTestFile();
    void savedChannelSurvivesARunWithoutTheAdapter_data();
    void savedChannelSurvivesARunWithoutTheAdapter();
    void turnOffRadioOnExitSwitchesOffTwice();
    void miniatureWindowFirst_data();
    void miniatureWindowFirst();
    void minimiseShowsTheMiniatureWindow_data();
    void minimiseShowsTheMiniatureWindow();
    void brokenSettingsFileStillStarts();
};

void TestRadiouStart::firstStartWritesOnlyTheNormalisedKeys()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    // Taken before the start, as the reference for the pause checked at the end.
    const uint32_t startTick = rig.clock.Ticks();
    rig.start();

    QCOMPARE(rig.messages.shown.size(), 1);
    // Without a Logo key the path is empty, so the message ends in the blank that stands before
    // it.
    QCOMPARE(rig.messages.shown[0].text, QStringLiteral("Cannot load the logo resource bitmap file "));
    QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtInformation);

    const QMap<QString, QString> expected{
        {"recorder/channel", "1"},          {"recorder/samplerate", "11025"},  {"recorder/samplebits", "8"},
        {"basic/showalias", "0"},           {"basic/sleepenabled", "0"},       {"basic/wakeupenabled", "0"},
        {"basic/volumeindicatorenabled", "0"}, {"basic/ampvolumeindicator", "0"}, {"basic/turnoffradioonexit", "0"},
        {"basic/port", "2"},                {"basic/cassette", "0"},           {"timezone/format24", "0"},
        {"wakeup/startrecord", "0"},
    };
    // The whole map is compared, so an extra key fails as well as a missing one. Init and PageNO,
    // for example, are not written by a start that found no file.
    QCOMPARE(rig.radioIni(), expected);

    // Channel 220 is 87.00 MHz, the lowest one, as nothing was saved. The adapter locks, so a
    // single tune is enough.
    QCOMPARE(com2.received(), PowerOnBytes() + TuneBytes(220));
    // The first command reaches the adapter no sooner than 500 ticks after the start began.
    QVERIFY(com2.log().first().tick - startTick >= 500);
    QVERIFY(rig.form().Radiou.RadioOn);
}

void TestRadiouStart::logoPathIsShownAsData()
{
    RadioRig rig;
    rig.adapter(2);
    // The name holds format directives and markup. If the message text went through a formatting
    // call after the path was put in, %s, %d and %n would be taken as directives; here they must
    // come out as typed.
    rig.writeRadioIni(QStringLiteral("[Basic]\nLogo=c:\\%s%d%n<b>x</b>.bmp\n"));
    rig.start();
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].text,
             QStringLiteral("Cannot load the logo resource bitmap file c:\\%s%d%n<b>x</b>.bmp"));
}

// The logo is read before the settings loader names the file again in another case; with
// both spellings on disk, both reads still take the same one.
void TestRadiouStart::logoAndSettingsComeFromOneOfTwoSpellings()
{
    RadioRig rig;
    rig.adapter(2);
    // Logo, title and page differ between the two files, so each value tells which spelling its
    // read took.
    rig.writeRadioIni(QStringLiteral("[Basic]\nLogo=c:\\lower.bmp\nTitle=Lower\nPageNO=3\n"));
    // This needs a host file system that tells upper from lower case; elsewhere both names would
    // be one file and the second write would replace the first.
    QFile other(rig.box.inWindowsDir(QStringLiteral("Radio.ini")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[Basic]\nLogo=c:\\upper.bmp\nTitle=Upper\nPageNO=7\n");
    other.close();
    TMainForm& form = rig.start();
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].text, QStringLiteral("Cannot load the logo resource bitmap file c:\\lower.bmp"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Lower"));
    QCOMPARE(form.Radiou.Page, int16_t(3));
}

void TestRadiouStart::picturesAndTextsFitTheirPlaces()
{
    RadioRig rig;
    rig.adapter(2);
    // The picture has the size expected of QelBmp3 below, so any scaling or added border shows as
    // another size. It must be on the drive before the start, which loads it.
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(rig.box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
    rig.writeRadioIni(QStringLiteral("[Basic]\nLogo=c:\\logo.bmp\n"));
    TMainForm& form = rig.start();
    // With the logo found, not even the usual logo message may appear.
    QVERIFY(rig.messages.shown.isEmpty());

    // Drawn flat, in the pictures' own sizes: a bevel would add 4 pixels and smear them.
    QCOMPARE(form.Form()->QelBmp2->size(), QSize(160, 25));
    QCOMPARE(form.Form()->QelBmp3->size(), QSize(124, 29));
    // The widest frequency fits the miniature window's frequency text.
    const QLabel* small = form.SmallForm->FreqLED;
    // The text is measured with the label's own font, and 108.00 is the upper end of the band.
    QVERIFY(small->fontMetrics().horizontalAdvance(QStringLiteral("108.00")) <= small->width());
}

void TestRadiouStart::groupFrameRunsAboveItsControls_data()
{
    QTest::addColumn<QString>("group");
    for (const char* group : {"PresetGroup", "StepBox", "ScanBox", "PowerBox", "SoundRecorder", "FreeResource"})
        QTest::newRow(group) << group;
}

void TestRadiouStart::groupFrameRunsAboveItsControls()
{
    QFETCH(QString, group);
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    auto* box = form.findChild<QGroupBox*>(group);
    QVERIFY(box);
    // The box is really painted and its pixels read, because the position of the frame line comes
    // from the style and cannot be asked from the widget.
    const QImage drawn = box->grab().toImage();
    // The frame's top line, looked for at the right end, where no caption or control is.
    const int x = box->width() - 4;
    // -1 means that no line was found. The loop stops at the first shadow pixel from above, so top
    // is the row of the upper line and not of the lower one.
    int top = -1;
    for (int y = 0; y < drawn.height() && top < 0; ++y) {
        if (drawn.pixelColor(x, y) == plat::ColorToQColor(plat::clBtnShadow))
            top = y;
    }
    QVERIFY(top >= 0);
    // The line may run no lower than the middle of the caption's height: with a font 16 pixels
    // high, row 8 at most.
    QVERIFY2(top <= box->fontMetrics().height() / 2, qPrintable(QString::number(top)));
    // The page buttons stand on the line by design; every other control lies below it.
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName() == QLatin1String("PPage") || child->objectName() == QLatin1String("NPage"))
            continue;
        QVERIFY2(child->y() > top, qPrintable(child->objectName()));
    }
    // The caption stands on the line, hiding it: no shadow pixel right behind its first letter.
    const int captionRow = top;
    bool lineUnderCaption = false;
    // Five columns, 9 to 13, are checked at the start of the caption. One shadow pixel in any of
    // them means that the line shows through the text.
    for (int cx = 9; cx < 14; ++cx)
        lineUnderCaption = lineUnderCaption || drawn.pixelColor(cx, captionRow) == plat::ColorToQColor(plat::clBtnShadow);
    QVERIFY(!lineUnderCaption);
}

void TestRadiouStart::stationNameShowsWhole_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("first column") << 1 << "ABCDEFGH";
    QTest::newRow("under the 10. label") << 5 << "ABCDEFGH";
    QTest::newRow("wide letters") << 5 << "WWWWWWWW";
    QTest::newRow("second column") << 10 << "MMMMMMMM";
}

void TestRadiouStart::stationNameShowsWhole()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    RadioRig rig;
    rig.adapter(2);
    // For button 1 the file then holds Alias1 twice, first with the long name and then with FM.
    // The first one counts, which is why the caption check below holds for that row too.
    rig.writeRadioIni(QStringLiteral("[Basic]\nShowAlias=1\n[Preset Channel]\nAlias%1=%2\nAlias1=FM\n").arg(button).arg(name));
    TMainForm& form = rig.start();
    auto* radio = form.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(button));
    QCOMPARE(radio->text(), name);
    // The caption's right end, in the group, is left of the button's end and of any label
    // that stands over it.
    QStyleOptionButton option;
    option.initFrom(radio);
    // The style tells where the caption begins, behind the round indicator, so the check does not
    // depend on the size of that indicator.
    const QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    const int captionEnd = radio->x() + contents.left() + radio->fontMetrics().horizontalAdvance(name);
    // right() of a QRect is the last column inside it, so adding 1 gives the first column outside.
    // The caption's end is counted in the same way.
    int limit = radio->geometry().right() + 1;
    for (const QLabel* label : radio->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Just labels that overlap the button and begin to its right narrow the limit; a label to
        // its left cannot cover the end of the caption.
        if (label->geometry().intersects(radio->geometry()) && label->x() > radio->x())
            limit = std::min(limit, label->x());
    }
    QVERIFY2(captionEnd <= limit, qPrintable(QStringLiteral("%1 > %2").arg(captionEnd).arg(limit)));
    // A short name keeps the caption's own size.
    QCOMPARE(form.Form()->RadioButton1->font().pixelSize(), button == 1 ? radio->font().pixelSize() : 12);
}

void TestRadiouStart::powerOnTunesTheSavedChannel_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<bool>("locks");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("tunes");
    QTest::addColumn<QString>("display");

    // Channels run from 220 to 640 in steps of 0.05 MHz from 87.00. Channel 450 is 87 + 230 * 0.05
    // = 98.50, and 640 is 87 + 420 * 0.05 = 108.00.
    QTest::newRow("missing key, lowest channel") << QString() << true << 220 << 1 << " 87.00";
    QTest::newRow("inside the band") << "450" << true << 450 << 1 << " 98.50";
    QTest::newRow("below the band is clamped") << "50" << true << 220 << 1 << " 87.00";
    QTest::newRow("above the band is clamped, not wrapped") << "9999" << true << 640 << 1 << "108.00";
    // 65856 is 65536 + 320. The number is cut to 16 bits before it is clamped, otherwise this row
    // would end at 640.
    QTest::newRow("low 16 bits of a large number") << "65856" << true << 320 << 1 << " 92.00";
    // An adapter that answers without a lock gets the same tune once more, and that answer is then
    // accepted: the radio is on, where a silent adapter would lead to the port search.
    QTest::newRow("unlock answer tunes twice and counts") << "450" << false << 450 << 2 << " 98.50";
}

void TestRadiouStart::powerOnTunesTheSavedChannel()
{
    QFETCH(QString, init);
    QFETCH(bool, locks);
    QFETCH(int, channel);
    QFETCH(int, tunes);
    QFETCH(QString, display);

    RadioRig rig;
    rig.adapter(2).model().setDefaultStation({locks, false});
    if (!init.isNull())
        rig.writeRadioIni(QStringLiteral("[Basic]\nInit=%1\n").arg(init));
    TMainForm& form = rig.start();

    QByteArray expected = PowerOnBytes();
    for (int i = 0; i < tunes; ++i)
        expected += TuneBytes(channel);
    QCOMPARE(rig.adapter(2).received(), expected);
    QVERIFY(form.Radiou.RadioOn);
    // The display is padded to six characters, so the point stays in place between 87.00 and
    // 108.00. The miniature window shows the same text without the blank.
    QCOMPARE(form.Form()->FreqLED->Caption(), display);
    QCOMPARE(form.SmallForm->FreqLED->text(), display.trimmed());
    // The slider works in channel numbers, not in MHz.
    QCOMPARE(form.Form()->SliderX1->Value(), channel);
    // The on state of the controls.
    QVERIFY(!form.Form()->PowerOnButton->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{form.Form()->PowerOffButton, form.Form()->BackButton,
                                                      form.Form()->ForwardScanButton, form.Form()->StoreButton,
                                                      form.Form()->PresetGroup, form.Form()->SliderX1, form.Form()->NPage})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(form.Form()->FreqLED->LitColor(), plat::clLime);
    QCOMPARE(textColor(form.Form()->FM), QColor(Qt::yellow));
    QCOMPARE(textColor(form.Form()->StepBox), QColor(Qt::blue));
    QCOMPARE(textColor(form.Form()->RadioButton1), QColor(0x80, 0x00, 0x80));
    QCOMPARE(textColor(form.SmallForm->FreqLED), QColor(Qt::blue));
    QCOMPARE(form.Form()->Light->Frame(), int16_t(1));
}

void TestRadiouStart::silentAdapterSearchesEveryPort()
{
    RadioRig rig;
    rig.adapter(1).setSilent(true);
    rig.adapter(2).setSilent(true);
    rig.adapter(3).setSilent(true);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPort=2\nInit=300\n"));
    TMainForm& form = rig.start();

    // What the search sends to a port that does not answer: power on, channel 250 twice and power
    // off again, so that no port is left switched on.
    const QByteArray probe = PowerOnBytes() + TuneBytes(250) + TuneBytes(250) + PowerOffBytes();
    // The configured port is tried first with the saved channel, and then gets the probe like any
    // other port, because the search does not leave it out.
    QCOMPARE(rig.adapter(2).received(), PowerOnBytes() + TuneBytes(300) + TuneBytes(300) + probe);
    QCOMPARE(rig.adapter(1).received(), probe);
    QCOMPARE(rig.adapter(3).received(), probe);

    QCOMPARE(rig.messages.shown.size(), 2); // the logo, then no adapter
    QCOMPARE(rig.messages.shown[1].type, plat::TMsgDlgType::mtError);
    QCOMPARE(rig.messages.shown[1].text,
             QStringLiteral("\nCannot detect the FM Radio adapter on all COM ports.\n\nSuggestion:\n"
                            "Check if the FM Radio adapter is correctly installed.\n"
                            "Or unplug it from computer and replug it."));
    QVERIFY(!form.Radiou.RadioOn);
    // After a search without success the configured port is set again, so the next power-on tries
    // port 2 and not the last port searched.
    QCOMPARE(form.VarnelRadio->Port(), uint8_t(2));
    QVERIFY(form.Form()->PowerOnButton->isEnabled());
    QVERIFY(!form.Form()->PowerOffButton->isEnabled());
    // The cursor must be back to the default after the search, also when the search fails.
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);

    // The adapter replugged as the message suggests: power on works from the button.
    rig.adapter(2).setSilent(false);
    QTest::mouseClick(form.Form()->PowerOnButton, Qt::LeftButton);
    QVERIFY(form.Radiou.RadioOn);
    // The saved channel 300 goes out, not the probe's 250, so the failed search has not replaced
    // it.
    QVERIFY(rig.adapter(2).received().endsWith(PowerOnBytes() + TuneBytes(300)));
}

void TestRadiouStart::adapterFoundOnAnotherPortIsKept()
{
    RadioRig rig;
    rig.adapter(3);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPort=2\nInit=300\n"));
    TMainForm& form = rig.start();

    // The search's probe, then the saved channel once more on the port that answered.
    QCOMPARE(rig.adapter(3).received(), PowerOnBytes() + TuneBytes(250) + PowerOnBytes() + TuneBytes(300));
    QVERIFY(form.Radiou.RadioOn);
    QCOMPARE(form.VarnelRadio->Port(), uint8_t(3));
    QVERIFY(rig.close());
    // The port that answered is the one the close saves, so the next start begins with it.
    QCOMPARE(rig.radioIniValue("Basic", "Port"), QStringLiteral("3"));
}

void TestRadiouStart::adapterGoneDuringTheSearchCanBeSwitchedOnLater()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    com2.setSilent(true);
    rig.writeRadioIni(QStringLiteral("[Basic]\nPort=2\nInit=300\n"));
    // The adapter is unplugged after the two unanswered tunes: the search then finds no
    // port that opens.
    rig.onTune = [&](int16_t) {
        if (rig.tunes(2).size() == 2)
            QTimer::singleShot(0, &com2, [&] { com2.hangUp(); });
    };
    TMainForm& form = rig.start();
    // Cleared so that no later tune can pull the adapter out again.
    rig.onTune = nullptr;
    QVERIFY(!form.Radiou.RadioOn);
    QCOMPARE(rig.messages.shown.size(), 2);
    QVERIFY(form.Form()->PowerOnButton->isEnabled());

    // Plugged in again: the power-on button must still switch it on.
    QVERIFY(com2.restart());
    com2.setSilent(false);
    // The port is pointed at the simulator's terminal again after the restart, since the path may
    // have changed.
    rig.box.setComPort(2, com2.slavePath());
    QTest::mouseClick(form.Form()->PowerOnButton, Qt::LeftButton);
    QVERIFY(form.Radiou.RadioOn);
    QVERIFY(com2.received().endsWith(PowerOnBytes() + TuneBytes(300)));
}

void TestRadiouStart::failedPowerOnEndsSwitchedOff_data()
{
    QTest::addColumn<QString>("fault");
    // Bytes in front of every reply shift its groups: no tune reports lock.
    QTest::newRow("garbled replies") << "garbage";
    // The search's probe is answered, the saved channel's tune after it is not.
    QTest::newRow("probe answered, tune not") << "probe only";
}

void TestRadiouStart::failedPowerOnEndsSwitchedOff()
{
    QFETCH(QString, fault);
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    if (fault == QLatin1String("garbage"))
        com2.setGarbage(QByteArray::fromHex("55AA"));
    else
        rig.onTune = [&](int16_t channel) { com2.setSilent(channel != 250); };
    rig.writeRadioIni(QStringLiteral("[Basic]\nPort=2\nInit=300\n"));
    TMainForm& form = rig.start();

    QCOMPARE(rig.messages.shown.size(), 2); // the logo, then no adapter
    QCOMPARE(rig.messages.shown[1].text, LoadStr(1));
    QVERIFY(!form.Radiou.RadioOn);
    // Both the form's flag and the receiver object must say off. If one stayed on, the window and
    // the device would disagree about the next click.
    QVERIFY(!form.VarnelRadio->Power());
    QCOMPARE(form.VarnelRadio->Port(), uint8_t(2));
    QVERIFY(form.Form()->PowerOnButton->isEnabled());
    QVERIFY(!form.Form()->PowerOffButton->isEnabled());

    // The adapter working again: one click switches it on.
    rig.onTune = nullptr;
    com2.setGarbage(QByteArray());
    com2.setSilent(false);
    // The log starts afresh, so the comparison below covers all that the click sent: one power-on
    // and one tune, without a search.
    com2.clearLog();
    QTest::mouseClick(form.Form()->PowerOnButton, Qt::LeftButton);
    QVERIFY(form.Radiou.RadioOn);
    QCOMPARE(com2.received(), PowerOnBytes() + TuneBytes(300));
    QVERIFY(form.Form()->PowerOffButton->isEnabled());
}

void TestRadiouStart::powerOffSavesTheChannelFirst()
{
    RadioRig rig;
    AdapterSimulator& com2 = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    // The channel differs from the saved 300, so finding 310 in the file proves that it was
    // written by the power-off.
    form.VarnelRadio->SetChannel(310);

    QString initWhenSwitchedOff;
    // The hook notes Init when the power-off command reaches the simulator, since looking at the
    // file at the end could not show the order. The wait after the click gives the simulator time
    // to handle the bytes.
    com2.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (exchange.command == AdapterModel::Command::PowerOff)
            initWhenSwitchedOff = rig.radioIniValue("Basic", "Init");
    };
    QTest::mouseClick(form.Form()->PowerOffButton, Qt::LeftButton);
    QTRY_COMPARE(initWhenSwitchedOff, QStringLiteral("310"));

    QVERIFY(com2.received().endsWith(PowerOffBytes()));
    QVERIFY(!form.Radiou.RadioOn);
    QCOMPARE(form.Form()->StereoLabel->text(), QStringLiteral("Power Off"));
    QCOMPARE(textColor(form.Form()->StereoLabel), QColor(Qt::white));
    QCOMPARE(form.SmallForm->StereoLabel->text(), QStringLiteral("Power Off"));
    QCOMPARE(textColor(form.SmallForm->FreqLED), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(form.Form()->FreqLED->LitColor(), plat::clTeal);
    for (QWidget* w : std::initializer_list<QWidget*>{form.Form()->BackButton, form.Form()->ForwardButton,
                                                      form.Form()->BackScanButton, form.Form()->SliderX1,
                                                      form.Form()->PresetGroup, form.Form()->PowerOffButton})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(form.Form()->PowerOnButton->isEnabled());
    // The dimmed teal is the groups' title; their disabled buttons grey out as usual.
    QCOMPARE(textColor(form.Form()->ScanBox), QColor(0x00, 0x80, 0x80));
    for (QWidget* w : std::initializer_list<QWidget*>{form.Form()->BackButton, form.Form()->BackScanButton})
        QCOMPARE(w->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
}

void TestRadiouStart::powerOffWhilePlayingKeepsPowerOnDisabled()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    // A playback switches the receiver off and wants it back only when it ends.
    form.Radiou.MediaState = btPlay;
    // The handler is called directly, with the state set by hand, so no recording or file is
    // needed to play the part of a running playback.
    form.PowerOffButtonClick(&form);
    QVERIFY(!form.Radiou.RadioOn);
    QVERIFY(!form.Form()->PowerOnButton->isEnabled());
    // Put back so that the rig is taken down with the player stopped.
    form.Radiou.MediaState = btStop;
}

void TestRadiouStart::closeWritesTheSessionAndKeepsTheTestFile()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\nPageNO=4\n[SmallForm]\nX=-20\nY=30\nTopMost=1\n"));
    TMainForm& form = rig.start();
    QVERIFY(exists("c:\\tolmar.~av"));
    QVERIFY(exists("c:\\temp.~av"));
    // This changes the channel of the receiver and leaves the file alone; the 333 below can come
    // from the close alone.
    form.VarnelRadio->SetChannel(333);
    QTest::mouseClick(form.Form()->NPage, Qt::LeftButton);
    // A copy of all bytes sent so far. Cutting that many from the front later leaves just what the
    // close sent.
    const QByteArray before = rig.adapter(2).received();

    QVERIFY(rig.close());

    QCOMPARE(rig.radioIniValue("Basic", "Init"), QStringLiteral("333"));
    QCOMPARE(rig.radioIniValue("Basic", "Port"), QStringLiteral("2"));
    QCOMPARE(rig.radioIniValue("Basic", "PageNO"), QStringLiteral("5"));
    QCOMPARE(rig.radioIniValue("SmallForm", "X"), QStringLiteral("-20"));
    QCOMPARE(rig.radioIniValue("SmallForm", "Y"), QStringLiteral("30"));
    QCOMPARE(rig.radioIniValue("SmallForm", "TopMost"), QStringLiteral("1"));
    // The fake card has the radio on the first speaker source and wave on the second.
    QCOMPARE(rig.radioIniValue("Basic", "RadioOut"), QStringLiteral("1"));
    QCOMPARE(rig.radioIniValue("Basic", "RadioIn"), QStringLiteral("1"));
    QCOMPARE(rig.radioIniValue("Basic", "WaveOut"), QStringLiteral("2"));
    QCOMPARE(rig.radioIniValue("Basic", "OnOffSwitch"), QStringLiteral("0"));
    // Both files were there after the start. The close deletes the first and leaves the second.
    QVERIFY(!exists("c:\\tolmar.~av"));
    QVERIFY(exists("c:\\temp.~av"));
    // Not ticked: the receiver keeps playing.
    QVERIFY(!rig.adapter(2).received().mid(before.size()).contains(PowerOffBytes()));
}

void TestRadiouStart::savedChannelSurvivesARunWithoutTheAdapter_data()
{
    QTest::addColumn<QString>("adapter");
    QTest::newRow("no port at all") << "none";
    QTest::newRow("port held by another program") << "held";
    // The port opens and the saved channel goes out; the search's probe is no station
    // of the user's.
    QTest::newRow("adapter silent") << "silent";
}

void TestRadiouStart::savedChannelSurvivesARunWithoutTheAdapter()
{
    QFETCH(QString, adapter);
    RadioRig rig;
    // -1 means that no terminal was opened here, so there is nothing to close at the end.
    int holder = -1;
    if (adapter == QLatin1String("held")) {
        // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
        holder = ::open(qPrintable(rig.adapter(2).slavePath()), O_RDWR | O_NOCTTY);
        QVERIFY(holder >= 0);
        // The lock belongs to this open of the device, so a second open in the same process meets
        // it just as one from another program would. LOCK_NB makes the call fail at once instead
        // of waiting.
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    } else if (adapter == QLatin1String("silent")) {
        rig.adapter(2).setSilent(true);
    }
    rig.writeRadioIni(QStringLiteral("[Basic]\nPort=2\nInit=492\n"));
    rig.start();
    QVERIFY(!rig.form().Radiou.RadioOn);
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList{LoadStr(1)});
    // The result is kept and checked later, so that the held terminal is closed even when the
    // window did not close.
    const bool closed = rig.close();
    if (holder >= 0)
        ::close(holder);
    QVERIFY(closed);
    // In the silent case the search has tuned to 250 in the meantime. Saving the last channel sent
    // would lose the user's 492.
    QCOMPARE(rig.radioIniValue("Basic", "Init"), QStringLiteral("492"));
}

void TestRadiouStart::turnOffRadioOnExitSwitchesOffTwice()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    form.Form()->TurnOffRadioOnExit1->trigger();
    // The menu item writes its setting at once, without waiting for the close.
    QCOMPARE(rig.radioIniValue("Basic", "TurnOffRadioOnExit"), QStringLiteral("1"));
    const int before = rig.adapter(2).received().size();

    QVERIFY(rig.close());
    // Exactly two power-off commands and nothing else may follow. The wait is there because bytes
    // can reach the simulator after the window has closed.
    QTRY_COMPARE(rig.adapter(2).received().mid(before), PowerOffBytes() + PowerOffBytes());
}

void TestRadiouStart::miniatureWindowFirst_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<bool>("miniatureFirst");
    QTest::newRow("/u") << "/u" << true;
    QTest::newRow("/U") << "/U" << true;
    QTest::newRow("/ux is no /u") << "/ux" << false;
    QTest::newRow("-u is no /u") << "-u" << false;
}

void TestRadiouStart::miniatureWindowFirst()
{
    QFETCH(QString, parameter);
    QFETCH(bool, miniatureFirst);
    RadioRig rig;
    rig.adapter(2);

    bool smallShown = false;
    bool radioWasOn = false;
    // The starting values are those that would fail the checks below, so a hook that never ran
    // cannot pass as a miniature window shown first.
    bool mainWasOnScreen = true;
    // The watch is set before start(), which with /u does not return until the miniature window is
    // closed; the hook's restore click closes it. For the same reason the hook asks the rig for
    // the form, as the reference below does not exist yet.
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        smallShown = rig.form().Radiou.SmallShown;
        radioWasOn = rig.form().Radiou.RadioOn;
        // The main window may have no native window at all at this point, so the handle is tested
        // first.
        mainWasOnScreen = rig.form().windowHandle() && rig.form().windowHandle()->isVisible();
        small->RestoreBtnClick();
    });
    TMainForm& form = rig.start({parameter});

    // Where no miniature window came, the timer is still waiting and is stopped here. The QPointer
    // is null if the timer is already gone, and deleting null does nothing.
    delete watch;
    QCOMPARE(smallShown, miniatureFirst);
    if (miniatureFirst) {
        QVERIFY(radioWasOn);
        QVERIFY(!mainWasOnScreen);
    }
    QVERIFY(!form.Radiou.SmallShown);
    QVERIFY(form.isVisible());
}

void TestRadiouStart::minimiseShowsTheMiniatureWindow_data()
{
    QTest::addColumn<bool>("byWindowManager");
    QTest::newRow("minimise command") << false;
    // What a window manager's minimise delivers: a change of the window state.
    QTest::newRow("window state change") << true;
}

void TestRadiouStart::minimiseShowsTheMiniatureWindow()
{
    QFETCH(bool, byWindowManager);
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();

    bool mainHidden = false;
    bool restored = false;
    QPointer<QTimer> watch = whenModal<TSmallForm>([&](TSmallForm* small) {
        // Taken while the miniature window is open, the one moment when the main window must be
        // hidden and the flag set.
        mainHidden = !form.isVisible() && form.Radiou.SmallShown;
        restored = true;
        small->RestoreBtnClick();
    });
    if (byWindowManager)
        form.setWindowState(form.windowState() | Qt::WindowMinimized);
    else
        form.WMSysCommand(SC_MINIMIZE);
    // The main window is visible before it is minimised too, so visibility alone could end the
    // wait at once; the flag shows that the miniature window has come and gone.
    QVERIFY(spinUntil([&] { return restored && form.isVisible(); }));
    delete watch;

    QVERIFY(mainHidden);
    QVERIFY(!form.Radiou.SmallShown);
    QVERIFY(!form.isMinimized()); // never iconised
}

void TestRadiouStart::brokenSettingsFileStillStarts()
{
    RadioRig rig;
    rig.adapter(2);
    QFile file(rig.box.inWindowsDir(QStringLiteral("radio.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The damage is of several kinds: bytes outside ASCII, a port too large for 32 bits, a header
    // without its closing bracket, a preset too large for a double and a negative rate. Sound
    // lines stand between them, to show that one bad line does not spoil the rest.
    file.write("\x01\x02garbage\xff\xfe\n[Basic]\nPort=99999999999\nPageNO=65537\nInit=\x7f\x80\n"
               "ShowAlias=TRUE\nUnrelated=keep me\n[Preset Channel\nChannel1=1e400\nAlias1=\x01\x02\n"
               "[Recorder]\nSampleRate=-44100\n[Mystery]\nKey=value\n");
    file.close();

    TMainForm& form = rig.start();
    QVERIFY(form.Radiou.RadioOn);
    QCOMPARE(form.VarnelRadio->Port(), uint8_t(2));
    // 65537 is 65536 + 1, so the low 16 bits give page 1.
    QCOMPARE(form.Radiou.Page, int16_t(1));
    QVERIFY(form.Radiou.ShowAliasFlag);
    // An Init that is no number acts like a missing one and leads to the lowest channel, 220.
    QCOMPARE(rig.adapter(2).received(), PowerOnBytes() + TuneBytes(220));
    // The start rewrites keys in this file, as the sample rate below shows. Keys and sections the
    // program does not know must come through that unchanged.
    QCOMPARE(rig.radioIniValue("Basic", "Unrelated"), QStringLiteral("keep me"));
    QCOMPARE(rig.radioIniValue("Mystery", "Key"), QStringLiteral("value"));
    QCOMPARE(rig.radioIniValue("Recorder", "SampleRate"), QStringLiteral("11025"));
    QVERIFY(rig.close());
}

QTEST_MAIN(TestRadiouStart)
#include "tst_radiou_start.moc"

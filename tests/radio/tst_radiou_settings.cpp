// How the main window reads radio.ini at start: clamps, normalisation and write-back,
// preset defaults, the WIN.INI decimal separator and the mixer line numbers.
#include "radiorig.h"

#include "platform/core/intl.h"
#include "radio/formtexts.h"
#include "radio/longtime.h"
#include "radio/small.h"
#include "ui_radiou.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QFile>
#include <QTest>
#include <QTime>

using namespace radio;

namespace {

// What a row reads after the start, by name.
QString probe(RadioRig& rig, const QString& what)
{
    // Each table row names one value as a string, and this function turns it into text, so that a
    // single expected column serves flags, captions, file keys and mixer lines alike. Several
    // values go into one string, separated by blanks, to be checked together.
    TMainForm& form = rig.form();
    if (what.startsWith(QLatin1String("file:"))) {
        // The name after "file:" must hold a section and a key with a slash between them:
        // "file:Basic/Port" gives the parts "Basic" and "Port". The value is the text in
        // radio.ini, so it shows whether the start rewrote a key, where the other probes show what
        // the program made of it.
        const QStringList parts = what.mid(5).split(QLatin1Char('/'));
        return rig.radioIniValue(parts[0], parts[1]);
    }
    if (what == QLatin1String("page"))
        return QString::number(form.Radiou.Page);
    if (what == QLatin1String("port"))
        return QString::number(form.Radiou.ConfiguredPort);
    if (what == QLatin1String("sampleRate"))
        return QString::number(form.Wave1->VSampleRate());
    // Two digits, the flag in the state and the tick of the control, so "11" means that both agree
    // on yes and a start that set just one of them would read "10" or "01".
    if (what == QLatin1String("showAlias"))
        return QString::number(form.Radiou.ShowAliasFlag) + QString::number(form.Form()->ShowStationName->isChecked());
    // The number after the six letters is the index into the table: "preset5" reads PresetFreq[5],
    // the value of the key Channel5. Three decimals show more than the two on the button captions.
    if (what.startsWith(QLatin1String("preset")))
        return QString::number(form.Radiou.PresetFreq[what.mid(6).toInt()], 'f', 3);
    // "button10" looks up the widget RadioButton10. The number is the place on the page shown, not
    // the preset number, so the caption depends on PageNO as well.
    if (what.startsWith(QLatin1String("button")))
        return form.findChild<QRadioButton*>(QStringLiteral("RadioButton") + what.mid(6))->text();
    if (what == QLatin1String("recorder"))
        return QStringLiteral("%1 %2 %3")
            .arg(form.Wave1->Vchannel())
            .arg(form.Wave1->VSampleRate())
            .arg(form.Wave1->VSampleBits());
    // Each option's flag, its menu tick and, for the alarms, whether its button is enabled.
    if (what == QLatin1String("options")) {
        // The groups are sleep (flag, tick, button), wake-up (flag, tick, button), volume
        // indicator (flag, tick), amplifier view, switch off on exit (flag, tick), 24-hour clock
        // (flag, tick) and the time format. A row that expects "10" in the third group wants the
        // flag set and the tick gone.
        Ui::TMainForm* ui = form.Form();
        auto bit = [](bool b) { return QString::number(int(b)); };
        return bit(form.Radiou.SleepEnabledFlag) + bit(ui->SleepEnabled->isChecked()) + bit(ui->SleepButton->isEnabled())
            + QLatin1Char(' ') + bit(form.Radiou.WakeUpEnabledFlag) + bit(ui->WakeUpEnabled->isChecked())
            + bit(ui->WakeUpButton->isEnabled()) + QLatin1Char(' ') + bit(form.Radiou.VolumeIndicatorEnabledFlag)
            + bit(ui->VolumeIndicator->isChecked()) + QLatin1Char(' ') + bit(form.Radiou.AmpView) + QLatin1Char(' ')
            + bit(form.Radiou.TurnOffRadioOnExitFlag) + bit(ui->TurnOffRadioOnExit1->isChecked()) + QLatin1Char(' ')
            + bit(form.Radiou.Format24Flag) + bit(ui->N24HourFormat1->isChecked()) + QLatin1Char(' ')
            + form.Radiou.LongTimeFormat;
    }
    if (what == QLatin1String("ledWarning"))
        return QString::number(form.Radiou.ShowLEDWarningFlag);
    if (what == QLatin1String("texts"))
        return QStringList{form.Radiou.TitleText, form.Radiou.VersionText, form.Radiou.CopyRightText,
                           form.Radiou.CompanyText}
            .join(QLatin1Char('|'));
    if (what == QLatin1String("small"))
        return QStringLiteral("%1 %2 %3")
            .arg(form.SmallForm->SmallX)
            .arg(form.SmallForm->SmallY)
            .arg(form.SmallForm->TopMostFlag);
    if (what == QLatin1String("onOffSwitch"))
        return QString::number(form.MixerIn->OnOffSwitch());
    // The order is master, radio out, radio in, wave out, wave input, and the expected strings of
    // the rows depend on it. 100 stands for the destination itself, a small number for a source
    // counted from 1, and 0 for no line number.
    if (what == QLatin1String("lines"))
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(form.MasterVolumeMixer->ControlNo())
            .arg(form.RadioOutVolumeMixer->ControlNo())
            .arg(form.RadioInVolumeMixer->ControlNo())
            .arg(form.WaveOutVolumeMixer->ControlNo())
            .arg(form.MixerIn->ControlNo());
    // A misspelt probe name in a row ends here, and the text that comes back then fails the
    // comparison and names the culprit.
    return QStringLiteral("unknown probe ") + what;
}

// Speakers with Line (1), Wave (2), CD (3), Aux (4); wave input with Line (1), CD (2),
// Aux (3), Mic (4).
void addCdAuxAndMic(plat::MixerTopology& card)
{
    // Sources are numbered in the order they are added, so CD must come before Aux to become 3 and
    // 4 on destination 0, behind Line and Wave. Rows that expect "3 4 2" rely on this order.
    for (const char* name : {"CD", "Aux"}) {
        const uint32_t s = card.addSource(0, plat::MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, QLatin1String(name), 2);
        card.addControl(plat::MixerTopology::sourceLineID(0, s), plat::MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0,
                        QLatin1String(name));
    }
    // Destination 1 is the wave input, where one source is already present, so the same names get
    // other numbers than on the speakers: CD is 3 there and 2 here. All the added sources share
    // one component type, which leaves the name to tell them apart.
    for (const char* name : {"CD", "Aux", "Mic"}) {
        const uint32_t s = card.addSource(1, plat::MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, QLatin1String(name), 2);
        card.addControl(plat::MixerTopology::sourceLineID(1, s), plat::MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0,
                        QLatin1String(name));
    }
}

} // namespace

// QtTest runs the private slots in the order declared and calls a test once for each row that the
// slot of the same name with _data has added. Every test builds its own rig or sandbox, so files
// written for one row are not there for the next.
class TestRadiouSettings : public QObject
{
    Q_OBJECT
private slots:
    void readingRules_data();
    void readingRules();
    void noSoundCardReadsNoNamelessSection();
    void alarmTimes_data();
    void alarmTimes();
    void longTimeFormat_data();
    void longTimeFormat();
    void windowTexts_data();
    void windowTexts();
    void settingsSurviveAStartAndClose_data();
    void settingsSurviveAStartAndClose();
};

void TestRadiouSettings::readingRules_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("winIni");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // A null string, not an empty one: readingRules() writes no radio.ini at all when the first
    // column is null. In the second column it gives a WIN.INI without settings.
    const QString none;
    // The page is clamped to 1 to 20 in memory, while the key in the file stays as it was through
    // the start. Each case therefore has two rows, one for the page and one for the file.
    QTest::newRow("PageNO 0 opens page 1") << "[Basic]\nPageNO=0\n" << none << "page" << "1";
    QTest::newRow("PageNO 0 stays in the file") << "[Basic]\nPageNO=0\n" << none << "file:Basic/PageNO" << "0";
    QTest::newRow("PageNO 25 opens page 20") << "[Basic]\nPageNO=25\n" << none << "page" << "20";
    QTest::newRow("PageNO 25 stays in the file") << "[Basic]\nPageNO=25\n" << none << "file:Basic/PageNO" << "25";
    // 65539 is 65536 + 3, so the low 16 bits give page 3. Cutting comes before clamping: the other
    // way round the page would be 20.
    QTest::newRow("PageNO keeps its low 16 bits") << "[Basic]\nPageNO=65539\n" << none << "page" << "3";
    // Unlike the page number, a port out of range is not moved to the nearest end but replaced by
    // 2, and the replacement goes back to the file.
    QTest::newRow("Port 7 becomes 2") << "[Basic]\nPort=7\n" << none << "port" << "2";
    QTest::newRow("Port 7 is rewritten") << "[Basic]\nPort=7\n" << none << "file:Basic/Port" << "2";
    QTest::newRow("Port 4 is kept") << "[Basic]\nPort=4\n" << none << "port" << "4";
    QTest::newRow("SampleRate out of the set") << "[Recorder]\nSampleRate=12000\n" << none << "sampleRate" << "11025";
    QTest::newRow("SampleRate out of the set is rewritten")
        << "[Recorder]\nSampleRate=12000\n" << none << "file:Recorder/SampleRate" << "11025";
    // The dollar sign marks a hexadecimal number: $5622 is 22050, one of the accepted rates.
    QTest::newRow("SampleRate in hexadecimal") << "[Recorder]\nSampleRate=$5622\n" << none << "sampleRate" << "22050";
    // $2B11 is 11025, which is in the set. The key is rewritten for a wrong value, not for an
    // unusual spelling, so the text must stay as the user typed it.
    QTest::newRow("SampleRate $2B11 is not rewritten")
        << "[Recorder]\nSampleRate=$2B11\n" << none << "file:Recorder/SampleRate" << "$2B11";
    QTest::newRow("ShowAlias yes") << "[Basic]\nShowAlias=yes\n" << none << "showAlias" << "11";
    QTest::newRow("ShowAlias yes is rewritten as 1") << "[Basic]\nShowAlias=yes\n" << none << "file:Basic/ShowAlias" << "1";
    QTest::newRow("ShowAlias 2") << "[Basic]\nShowAlias=2\n" << none << "showAlias" << "11";
    QTest::newRow("ShowAlias 2 is rewritten as 1") << "[Basic]\nShowAlias=2\n" << none << "file:Basic/ShowAlias" << "1";
    // The word "on" does not count as yes, unlike "yes" and "TRUE" in the other rows, so the flag
    // and the tick both stay off.
    QTest::newRow("ShowAlias off") << "[Basic]\nShowAlias=on\n" << none << "showAlias" << "00";
    QTest::newRow("recording format in its sets") << "[Recorder]\nChannel=2\nSampleRate=44100\nSampleBits=16\n" << none
                                                  << "recorder" << "2 44100 16";
    // Each of the three settings falls back by itself to its own default: one channel, 11025 and 8
    // bits.
    QTest::newRow("recording format out of its sets")
        << "[Recorder]\nChannel=3\nSampleRate=0\nSampleBits=12\n" << none << "recorder" << "1 11025 8";
    QTest::newRow("Channel out of its set is rewritten") << "[Recorder]\nChannel=0\n" << none
                                                        << "file:Recorder/Channel" << "1";
    QTest::newRow("SampleBits out of its set is rewritten") << "[Recorder]\nSampleBits=24\n" << none
                                                           << "file:Recorder/SampleBits" << "8";
    // Channel and SampleBits are 16-bit settings; the rate is a 32-bit one.
    QTest::newRow("Channel and SampleBits keep their low 16 bits")
        << "[Recorder]\nChannel=65538\nSampleBits=65552\nSampleRate=65536\n" << none << "recorder"
        << "2 11025 16";
    // 65538 is 65536 + 2, so the value in use is 2 and passes the check. The check looks at the
    // cut value, which is why the long number stays in the file.
    QTest::newRow("Channel in its set by its low bits is not rewritten")
        << "[Recorder]\nChannel=65538\n" << none << "file:Recorder/Channel" << "65538";
    QTest::newRow("options missing: all off, 12-hour clock") << none << none << "options"
                                                            << "000 000 00 0 00 00 hh:mm:ss AMPM";
    // The meter is switched on at power on and finds no wave input here: it loses its tick.
    QTest::newRow("options on: any number but 0, TRUE, yes")
        << "[Basic]\nSleepEnabled=7\nWakeUpEnabled=-1\nVolumeIndicatorEnabled=TRUE\nAmpVolumeIndicator=yes\n"
           "TurnOffRadioOnExit=$10\n[TimeZone]\nFormat24=1\n"
        << none << "options" << "111 111 10 1 11 11 hh:mm:ss";
    QTest::newRow("SleepEnabled 7 is rewritten as 1") << "[Basic]\nSleepEnabled=7\n" << none
                                                     << "file:Basic/SleepEnabled" << "1";
    QTest::newRow("WakeUpEnabled -1 is rewritten as 1") << "[Basic]\nWakeUpEnabled=-1\n" << none
                                                       << "file:Basic/WakeUpEnabled" << "1";
    QTest::newRow("VolumeIndicatorEnabled TRUE is rewritten as 1")
        << "[Basic]\nVolumeIndicatorEnabled=TRUE\n" << none << "file:Basic/VolumeIndicatorEnabled" << "1";
    QTest::newRow("AmpVolumeIndicator yes is rewritten as 1") << "[Basic]\nAmpVolumeIndicator=yes\n" << none
                                                             << "file:Basic/AmpVolumeIndicator" << "1";
    // $10 is 16, not 0, so it counts as yes. The rewrite turns every accepted spelling of yes into
    // a plain 1.
    QTest::newRow("TurnOffRadioOnExit $10 is rewritten as 1") << "[Basic]\nTurnOffRadioOnExit=$10\n" << none
                                                             << "file:Basic/TurnOffRadioOnExit" << "1";
    // Text that is neither a number nor a known word for yes reads as 0, and here the 0 is written
    // over it.
    QTest::newRow("Format24 garbage is rewritten as 0") << "[TimeZone]\nFormat24=always\n" << none
                                                       << "file:TimeZone/Format24" << "0";
    QTest::newRow("ShowLEDWarning as read") << "[Basic]\nShowLEDWarning=yes\n" << none << "ledWarning" << "1";
    QTest::newRow("ShowLEDWarning is not rewritten") << "[Basic]\nShowLEDWarning=yes\n" << none
                                                    << "file:Basic/ShowLEDWarning" << "yes";
    // 65536 has no bit set in its low 16, so a number that is not 0 still reads as off.
    QTest::newRow("ShowLEDWarning keeps its low 16 bits") << "[Basic]\nShowLEDWarning=65536\n" << none
                                                         << "ledWarning" << "0";
    QTest::newRow("About texts as read, the setup program's key names")
        << "[basic]\ntitle=T\nVersion=V 3\nCopyright=(C) us\nCompany=Co\n" << none << "texts"
        << "T|V 3|(C) us|Co";
    // 65516 taken as a signed 16-bit number is 65516 - 65536 = -20, the same place as X. Negative
    // places must survive, as a window may stand left of or above the screen's origin.
    QTest::newRow("miniature window place as read, signed")
        << "[SmallForm]\nX=-20\nY=65516\nTopMost=1\n" << none << "small" << "-20 -20 1";
    QTest::newRow("miniature window keys are not written at start")
        << "[SmallForm]\nX=-20\n" << none << "file:SmallForm/Y" << "";
    // RadioOut, RadioIn and WaveOut are all given, so the [Basic] section is used as a whole and
    // its OnOffSwitch=2 wins over the 1 in the card's section.
    QTest::newRow("OnOffSwitch from the saved line numbers")
        << "[Basic]\nRadioOut=3\nRadioIn=4\nWaveOut=2\nOnOffSwitch=2\n[M2P104]\nName=X\nMixerOnOffSwitch=1\n"
        << none << "onOffSwitch" << "2";
    // Without the three line numbers the [Basic] section is passed over, its OnOffSwitch included.
    // M2P104 is built from the manufacturer and product ids that readingRules() gives the card.
    QTest::newRow("the card's section gives OnOffSwitch")
        << "[Basic]\nOnOffSwitch=2\n[M2P104]\nName=X\nMixerOnOffSwitch=1\n" << none << "onOffSwitch" << "1";
    // Once the card's section is chosen, a key it lacks reads as 0; there is no falling back to
    // the 2 in [Basic].
    QTest::newRow("the card's section without MixerOnOffSwitch gives 0")
        << "[Basic]\nOnOffSwitch=2\n[M2P104]\nName=X\n" << none << "onOffSwitch" << "0";
    QTest::newRow("section names in any case") << "[BASIC]\nPORT=3\n" << none << "port" << "3";
    // The defaults spread 200 presets evenly from 87 MHz in steps of 21 / 200 = 0.105. Preset 5 is
    // 87 + 4 * 0.105 = 87.420.
    QTest::newRow("Channel5 not a number: default spread")
        << "[Preset Channel]\nChannel5=abc\n" << none << "preset5" << "87.420";
    QTest::newRow("Channel5 above the band") << "[Preset Channel]\nChannel5=120\n" << none << "preset5" << "108.000";
    QTest::newRow("Channel5 below the band") << "[Preset Channel]\nChannel5=50\n" << none << "preset5" << "87.000";
    QTest::newRow("Channel5 with blanks and an exponent")
        << "[Preset Channel]\nChannel5= 9.95e1 \n" << none << "preset5" << "99.500";
    // The separator from WIN.INI replaces the point instead of joining it, so "99.50" is no number
    // under a comma setting and the preset gets its default.
    QTest::newRow("comma separator: a point is no number")
        << "[Preset Channel]\nChannel5=99.50\n" << "[intl]\nsDecimal=,\n" << "preset5" << "87.420";
    QTest::newRow("comma separator: a comma is") << "[Preset Channel]\nChannel5=99,50\n" << "[intl]\nsDecimal=,\n"
                                                 << "preset5" << "99.500";
    // Preset 2 is 87.105 and shows as 87.11, while preset 200 in the next row is 107.895 and shows
    // as 107.89. Both lie halfway between two captions, so a change in the number type or in the
    // order of the calculation can turn either one.
    QTest::newRow("default preset 2") << none << none << "button2" << "87.11 ";
    // Each page holds ten presets, so button 10 of page 20 is preset 19 * 10 + 10 = 200.
    QTest::newRow("default preset 200")
        << "[Basic]\nPageNO=20\n" << none << "button10" << "107.89";
    QTest::newRow("a 30-character alias shows 20")
        << "[Basic]\nShowAlias=1\n[Preset Channel]\nAlias7=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n" << none << "button7"
        << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("an empty alias shows the frequency")
        << "[Basic]\nShowAlias=1\n[Preset Channel]\nChannel7=99.5\nAlias7=\n" << none << "button7" << "99.50 ";
    // The fake card: speakers with Line (1), Wave (2), CD (3), Aux (4); wave input with
    // Line (1), CD (2), Aux (3), Mic (4).
    QTest::newRow("all three line numbers are used")
        << "[Basic]\nRadioOut=3\nRadioIn=4\nWaveOut=2\n" << none << "lines" << "100 3 4 2 100";
    // The three numbers count just as a set. WaveOut=0 makes RadioOut=3 and RadioIn=4 void too,
    // and the names lead to Line (1) on both sides and to Wave (2).
    QTest::newRow("one missing: found by name")
        << "[Basic]\nRadioOut=3\nRadioIn=4\nWaveOut=0\n" << none << "lines" << "100 1 1 2 100";
    // Lines the section leaves out are still found by name, as radio in (1) and wave out (2) are
    // here. The wave input is the exception and reads 0 instead of the destination's 100.
    QTest::newRow("the card's own section")
        << "[M2P104]\nName=X\nMasterOutControl=100\nRadioOutControl=3\n" << none << "lines" << "100 3 1 2 0";
    QTest::newRow("the section named after the mixer")
        << "[Fake Mixer]\nMasterOutControl=100\nRadioOutControl=4\nWaveOutControl=2\n" << none << "lines"
        << "100 4 1 2 0";
    QTest::newRow("the card's section gives every line")
        << "[M2P104]\nName=X\nMasterOutControl=100\nRadioOutControl=3\nRadioInControl=2\nWaveOutControl=4\n"
           "MixerInControl=100\n"
        << none << "lines" << "100 3 2 4 100";
    QTest::newRow("the card's section is chosen before the mixer's name")
        << "[M2P104]\nName=X\nMasterOutControl=100\nRadioOutControl=3\n[Fake Mixer]\nMasterOutControl=100\n"
           "RadioOutControl=4\n"
        << none << "lines" << "100 3 1 2 0";
    // MasterOutControl decides whether a section counts as present. With 0 there, the 4 and the 3
    // below it are ignored and the result is that of a start without any such section.
    QTest::newRow("the mixer's name section without MasterOutControl is not used")
        << "[Fake Mixer]\nMasterOutControl=0\nRadioOutControl=4\nMixerInControl=3\n" << none << "lines"
        << "100 1 1 2 100";
}

void TestRadiouSettings::readingRules()
{
    QFETCH(QString, ini);
    QFETCH(QString, winIni);
    QFETCH(QString, what);
    QFETCH(QString, expected);

    RadioRig rig;
    rig.adapter(2);
    plat::MixerTopology& card = rig.mixer.script();
    // These ids make the section name M2P104 that the rows use. They, the added sources and both
    // files must be in place before start(), which reads them.
    card.caps.wMid = 2;
    card.caps.wPid = 104;
    addCdAuxAndMic(card);
    rig.writeWinIni(winIni);
    if (!ini.isNull())
        rig.writeRadioIni(ini);
    rig.start();

    // The window is still open here, so a "file:" row sees what the start wrote and nothing of
    // what a close would add, such as the page number.
    QCOMPARE(probe(rig, what), expected);
    // The decimal separator of this row is taken back, so that a comma does not stay in force
    // after it.
    rig.writeWinIni(QString());
}

// Without a sound card the ids are 0 and the mixer has no name: the lookup ends at the
// empty section name, and keys in front of every section header are no such section. The
// mixers keep the numbers of the form: the destination for the master and the wave input,
// find by name for the others.
void TestRadiouSettings::noSoundCardReadsNoNamelessSection()
{
    RadioRig rig;
    rig.adapter(2);
    rig.mixer.setPresent(false);
    rig.mixer.script().caps.wMid = 0;
    rig.mixer.script().caps.wPid = 0;
    // The five keys in front of the first header would give 3 for every line if an empty section
    // name matched them. [M0P0], the section for ids of 0, has no MasterOutControl, so its 4 must
    // not show up either.
    rig.writeRadioIni(QStringLiteral("MasterOutControl=3\nRadioOutControl=3\nRadioInControl=3\nWaveOutControl=3\n"
                                     "MixerInControl=3\n[M0P0]\nRadioOutControl=4\n[Basic]\n"));
    rig.start();
    // A missing mixer must not keep the receiver from being switched on.
    QVERIFY(rig.form().Radiou.RadioOn);
    QCOMPARE(probe(rig, QStringLiteral("lines")), QStringLiteral("100 0 0 0 100"));
    QVERIFY(rig.close());
}

void TestRadiouSettings::alarmTimes_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("sleepHour");
    QTest::addColumn<int>("sleepMin");
    QTest::addColumn<int>("wakeHour");
    QTest::addColumn<int>("wakeMin");
    QTest::addColumn<QString>("startRecord");
    QTest::newRow("missing") << QString() << 0 << 0 << 0 << 0 << "0";
    // StartRecord is a yes or no setting: the 5 counts as yes and is written back as 1.
    QTest::newRow("in range") << "[Sleep]\nHour=23\nMin=59\n[WakeUp]\nHour=6\nMin=30\nStartRecord=5\n"
                              << 23 << 59 << 6 << 30 << "1";
    // Hour 24 is let through, 30 wraps to 30 - 24 = 6, and minutes are held within 0 to 59, so 75
    // gives 59 and -4 gives 0.
    QTest::newRow("24 stays, above wraps, minutes clamp")
        << "[Sleep]\nHour=24\nMin=75\n[WakeUp]\nHour=30\nMin=-4\n" << 24 << 59 << 6 << 0 << "0";
    // A negative hour becomes 0 instead of wrapping to 21. 65541 is 65536 + 5, so its low 16 bits
    // give minute 5.
    QTest::newRow("negative hour, low 16 bits") << "[Sleep]\nHour=-3\nMin=65541\n" << 0 << 5 << 0 << 0 << "0";
    // A word for yes reads as 1 even where a number is meant, so "yes" gives minute 1, while
    // "noon" is no such word and gives 0.
    QTest::newRow("not numbers") << "[Sleep]\nHour=noon\nMin=yes\n[WakeUp]\nStartRecord=TRUE\n"
                                 << 0 << 1 << 0 << 0 << "1";
}

void TestRadiouSettings::alarmTimes()
{
    QFETCH(QString, ini);
    QFETCH(int, sleepHour);
    QFETCH(int, sleepMin);
    QFETCH(int, wakeHour);
    QFETCH(int, wakeMin);
    QFETCH(QString, startRecord);
    RadioRig rig;
    rig.adapter(2);
    if (!ini.isNull())
        rig.writeRadioIni(ini);
    rig.start();
    // The casts are needed because QCOMPARE takes two values of the same type and the fields are
    // 16 bits wide.
    QCOMPARE(rig.form().Radiou.SleepHour, int16_t(sleepHour));
    QCOMPARE(rig.form().Radiou.SleepMin, int16_t(sleepMin));
    QCOMPARE(rig.form().Radiou.WakeHour, int16_t(wakeHour));
    QCOMPARE(rig.form().Radiou.WakeMin, int16_t(wakeMin));
    QCOMPARE(rig.radioIniValue("WakeUp", "StartRecord"), startRecord);
    // The clamped times are not written back.
    QCOMPARE(rig.radioIni().contains("sleep/hour"), ini.contains(QLatin1String("[Sleep]")));
}

void TestRadiouSettings::longTimeFormat_data()
{
    QTest::addColumn<QString>("winIni");
    QTest::addColumn<bool>("format24");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("24-hour") << QString() << true << QTime(13, 5, 9) << "13:05:09";
    // On the 12-hour clock hour 0 shows as 12 am, and hour 12 in the next row as 12 pm.
    QTest::newRow("midnight, 12-hour") << QString() << false << QTime(0, 0, 1) << "12:00:01 am";
    QTest::newRow("noon, 12-hour") << QString() << false << QTime(12, 30, 0) << "12:30:00 pm";
    QTest::newRow("afternoon, 12-hour") << QString() << false << QTime(23, 59, 59) << "11:59:59 pm";
    // Designators are cut to seven characters: "morning!!" loses its two marks, and "afternoon!"
    // further down becomes "afterno".
    QTest::newRow("WIN.INI separator and designators")
        << "[intl]\nsTime=.\ns1159=morning!!\ns2359=PM\n" << false << QTime(9, 8, 7) << "09.08.07 morning";
    // An empty separator falls back to the colon, so the digits do not run together.
    QTest::newRow("empty separator") << "[intl]\nsTime=\n" << true << QTime(13, 5, 9) << "13:05:09";
    QTest::newRow("separator of three characters is its first")
        << "[intl]\nsTime=.:x\n" << true << QTime(13, 5, 9) << "13.05.09";
    QTest::newRow("designator of 10 characters") << "[intl]\ns2359=afternoon!\n" << false << QTime(13, 5, 9)
                                                  << "01:05:09 afterno";
}

void TestRadiouSettings::longTimeFormat()
{
    QFETCH(QString, winIni);
    QFETCH(bool, format24);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    // Declared outside the block so that the comparison can wait until the settings are reloaded.
    // A failing QCOMPARE leaves the method at once and would skip a reload that came after it.
    QString shown;
    {
        TestSandbox box;
        QFile file(box.inWindowsDir(QStringLiteral("win.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(winIni.toUtf8());
        file.close();
        // The settings are read from the sandbox's WIN.INI at this call, so the file must be
        // written and closed before it, and the sandbox must live until the time has been
        // formatted.
        plat::ReloadIntl();
        TRadiouState radiou;
        SetLongTimeFormat(radiou, format24);
        shown = TimeToStr(radiou, time);
    }
    plat::ReloadIntl(); // back to the settings of the test's own drive
    QCOMPARE(shown, expected);
}

void TestRadiouSettings::windowTexts_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("title");
    QTest::newRow("no title in the file") << QString() << "FM Radio";
    QTest::newRow("the file's title") << "[Basic]\nTitle=Kitchen Radio\n" << "Kitchen Radio";
}

void TestRadiouSettings::windowTexts()
{
    QFETCH(QString, ini);
    QFETCH(QString, title);
    RadioRig rig;
    rig.adapter(2);
    if (!ini.isNull())
        rig.writeRadioIni(ini);
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();

    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(ui->StepBox->title(), QStringLiteral("Tune"));
    // The doubled ampersand is how a group box title shows a single one; one alone would mark a
    // shortcut letter.
    QCOMPARE(ui->SoundRecorder->title(), QStringLiteral("Sound Recorder && Player"));
    QCOMPARE(ui->StoreButton->text(), QStringLiteral("Store"));
    QCOMPARE(ui->StoreButton->toolTip(), QStringLiteral("Store Frequency"));
    QCOMPARE(ui->BackButton->toolTip(), QStringLiteral("Backward Tune"));
    QCOMPARE(ui->RadioVolumeMute->text(), QStringLiteral("Mute"));
    QCOMPARE(ui->Label20->text(), QStringLiteral("Max"));
    QCOMPARE(ui->Exit1->text(), QStringLiteral("E&xit"));
    QCOMPARE(ui->Options1->title(), QStringLiteral("&WaveFile"));
    // Preset buttons keep the captions the presets give them; speed buttons keep theirs.
    QCOMPARE(ui->RadioButton1->text(), QStringLiteral("87.00 "));
    // A button with no text of its own must not be given one when the window's texts are set; its
    // name appears as the tool tip.
    QCOMPARE(ui->PPage->text(), QString());
    QCOMPARE(ui->PPage->toolTip(), QStringLiteral("Previous Page"));
    QCOMPARE(ui->Label9->text(), QStringLiteral("1."));
}

void TestRadiouSettings::settingsSurviveAStartAndClose_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::newRow("LF") << QByteArray("\n") << false;
    QTest::newRow("CR LF") << QByteArray("\r\n") << false;
    QTest::newRow("CR") << QByteArray("\r") << false;
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << false;
    QTest::newRow("byte-order mark, LF") << QByteArray("\n") << true;
    QTest::newRow("byte-order mark, CR LF") << QByteArray("\r\n") << true;
    QTest::newRow("byte-order mark, CR CR LF") << QByteArray("\r\r\n") << true;
}

// A file holding every setting the close writes, none of them at its default, and
// nothing the start normalises: a start and a close leave it as it was, whatever its
// line ends, and the start has read it.
void TestRadiouSettings::settingsSurviveAStartAndClose()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, byteOrderMark);
    // The macro is a string literal set by the build, joined here with the rest of the path.
    QFile fixture(QStringLiteral(TUNORA_FIXTURES "/radio/settings.ini"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    // The fixture must have bare line feeds. With a CR already in it, the replacement below would
    // give mixed line ends and the row would not test what its name says.
    QVERIFY(!bytes.contains('\r'));
    bytes.replace("\n", lineEnd);
    if (byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");

    RadioRig rig;
    rig.adapter(2);
    // The fixture's line numbers 3 and 4 need the added sources.
    addCdAuxAndMic(rig.mixer.script());
    const QString path = rig.box.inWindowsDir(QStringLiteral("radio.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    rig.start();
    QCOMPARE(rig.form().windowTitle(), QStringLiteral("Kitchen Radio"));
    QCOMPARE(probe(rig, QStringLiteral("page")), QStringLiteral("7"));
    QCOMPARE(probe(rig, QStringLiteral("recorder")), QStringLiteral("2 44100 16"));
    QCOMPARE(probe(rig, QStringLiteral("lines")), QStringLiteral("100 3 4 2 100"));
    QCOMPARE(probe(rig, QStringLiteral("small")), QStringLiteral("120 -40 1"));
    // The first tune sent must be the saved channel. If nothing was tuned, value() gives -1, so
    // the test fails instead of reading past the end of an empty list.
    QCOMPARE(rig.tunes(2).value(0, -1), int16_t(492));
    QVERIFY(rig.close());

    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are compared, so a changed line end, a lost byte-order mark, a moved key or
    // another spelling of a number would each fail.
    QCOMPARE(file.readAll(), bytes);
}

QTEST_MAIN(TestRadiouSettings)
#include "tst_radiou_settings.moc"

// The main window's volume groups and the mixer-line dialog: on the rig's fake sound card,
// on cards of other shapes, and on the test sound card through alsa-lib, changed by amixer
// in another process.
#include "radiorig.h"

#include "controls/rotary.h"
#include "platform/audio/mixeralsa.h"
#include "radio/mixermap.h"
#include "testcard.h"
#include "ui_radiou.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <utility>

using namespace radio;
using namespace plat;

namespace {

// The test sound card through alsa-lib, counting what the program writes to each control.
class CountingAlsaMixer : public AlsaMixer
{
public:
    std::map<uint32_t, int> writes;
    int mostWritesToOneControl() const
    {
        int most = 0;
        for (const auto& [control, count] : writes)
            most = std::max(most, count);
        return most;
    }

protected:
    MMRESULT writeControl(const MIXERCONTROL& control, const MIXERLINE& line,
                          const std::vector<int32_t>& values) override
    {
        ++writes[control.dwControlID];
        return AlsaMixer::writeControl(control, line, values);
    }
};

// The main window on the test sound card. The card comes first, since it points alsa-lib
// at itself; the window goes first, since its mixers use the card's.
struct CardRig
{
    TestCard card;
    CountingAlsaMixer alsa;
    RadioRig rig;
    Service<MixerManager>::Override useAlsa{alsa};

    explicit CardRig(TestCard::Headphone headphone = TestCard::Headphone::Absent)
        : card(TestCard::Capture::SourceList, TestCard::Master::Present, headphone)
    {
    }
};

// Every playback control of the test card as amixer, another process, reads it: name →
// values.
QMap<QString, QString> playbackControls()
{
    QString text;
    QMap<QString, QString> controls;
    if (TestCard::amixer({QStringLiteral("contents")}, &text) != 0)
        return controls;
    static const QRegularExpression nameLine(QStringLiteral("^numid=\\d+,iface=MIXER,name='(.* Playback .*)'$"));
    // Each control's name line is followed by its description and its values.
    QString name;
    for (const QString& line : text.split(u'\n')) {
        const QRegularExpressionMatch match = nameLine.match(line);
        const QString trimmed = line.trimmed();
        if (match.hasMatch())
            name = match.captured(1);
        else if (!name.isEmpty() && trimmed.startsWith(QStringLiteral(": values=")))
            controls.insert(std::exchange(name, QString()), trimmed.mid(9));
    }
    return controls;
}

// What act changed on the card's playback controls, as "name=values" in name order.
QString playbackChanges(const std::function<void()>& act)
{
    const QMap<QString, QString> before = playbackControls();
    act();
    const QMap<QString, QString> after = playbackControls();
    QStringList changes;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            changes << it.key() + QLatin1Char('=') + it.value();
    return changes.join(QStringLiteral("; "));
}

// A card whose speakers have a radio source of the given name and type, then "Wave"; the
// wave input records from its "Line".
void BuildCard(FakeMixer& card, const QString& radioName, uint32_t radioType)
{
    MixerTopology& t = card.script();
    const uint32_t speakers = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, QStringLiteral("Master"), 2);
    t.addControl(MixerTopology::destinationLineID(speakers), MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, "Master Volume");
    for (const auto& [name, type] : {std::pair{radioName, radioType},
                                     std::pair{QStringLiteral("Wave"), MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT}}) {
        const uint32_t id = MixerTopology::sourceLineID(speakers, t.addSource(speakers, type, name, 2));
        t.addControl(id, MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, name + " Volume");
        t.addControl(id, MIXERCONTROL_CONTROLTYPE_MUTE, 0, 0, name + " Mute");
    }
    const uint32_t waveIn = t.addDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, QStringLiteral("Capture"), 2);
    const uint32_t line = t.addSource(waveIn, MIXERLINE_COMPONENTTYPE_SRC_LINE, QStringLiteral("Line"), 2);
    t.addControl(MixerTopology::sourceLineID(waveIn, line), MIXERCONTROL_CONTROLTYPE_VOLUME, 0, 0, "Line Capture");
}

QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

QColor qcolor(TColor color)
{
    return QColor::fromRgb(ColorToQRgb(color));
}

QString items(const QComboBox* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names.join(u',');
}

// What the dialog shows: each list's items and its selected position, "|" between lists.
QString dialogState(TMixerMapFm* dialog)
{
    QStringList lists;
    for (const char* name : {"RadioOutCombo", "RadioINComBo", "WaveOutCombo"}) {
        auto* list = dialog->findChild<QComboBox*>(QLatin1String(name));
        lists << items(list) + QLatin1Char('@') + QString::number(list->currentIndex());
    }
    return lists.join(u'|');
}

// Opens the line dialog from the menu, notes what it shows and closes it with OK or Cancel.
QString runDialog(TMainForm& form, bool ok)
{
    QString shown;
    whenModal<TMixerMapFm>([&shown, ok](TMixerMapFm* dialog) {
        shown = dialogState(dialog);
        dialog->findChild<QPushButton*>(ok ? "BitBtn1" : "BitBtn2")->click();
    });
    form.Form()->VolumeControllersSetting1->trigger();
    return shown;
}

QString savedLines(RadioRig& rig)
{
    return rig.radioIniValue("Basic", "RadioOut") + QLatin1Char(' ') + rig.radioIniValue("Basic", "RadioIn")
        + QLatin1Char(' ') + rig.radioIniValue("Basic", "WaveOut");
}

} // namespace

class TestRadiouMixers : public QObject
{
    Q_OBJECT
private slots:
    void groupLooks_data();
    void groupLooks();
    void bindingOnTheTestCard();
    void radioRecordingLineThatFailsSelectsTheFirstSource();
    void radioKnobSetsListeningAndRecording();
    void changesByAnotherProgram_data();
    void changesByAnotherProgram();
    void knobsAndBoxesReachTheCard_data();
    void knobsAndBoxesReachTheCard();
    void everyOpeningUnmutesTheRadio();
    void rampIsNotFollowed();
    void dialog_data();
    void dialog();
    void lineFoundByItsTypeKeepsItsNumber_data();
    void lineFoundByItsTypeKeepsItsNumber();
    void dialogCancelChangesNothing();
};

void TestRadiouMixers::groupLooks_data()
{
    QTest::addColumn<QString>("card"); // "rig", "absent", "unreadable name"
    QTest::addColumn<bool>("enabled");

    QTest::newRow("the rig's card: every group bound") << "rig" << true;
    QTest::newRow("no mixer device: every group dimmed") << "absent" << false;
    QTest::newRow("a mixer name with no number in its brackets: every group dimmed") << "unreadable name"
                                                                                    << false;
}

void TestRadiouMixers::groupLooks()
{
    QFETCH(QString, card);
    QFETCH(bool, enabled);

    RadioRig rig;
    rig.adapter(2);
    rig.mixer.setValues(rig.masterVolume, {1000, 1000});
    rig.mixer.setValues(rig.waveMute, {1, 1});
    if (card == "absent")
        rig.mixer.setPresent(false);
    else if (card == "unreadable name")
        rig.mixer.script().caps.szPname = QStringLiteral("Fake Mixer (port A)");
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();

    struct Group
    {
        TRotary* knob;
        QCheckBox* mute;
        std::array<QLabel*, 3> labels;
        TColor face;
    };
    const Group groups[] = {
        {ui->MasterVolumeKnob, ui->MasterVolumeMute, {ui->Label6, ui->Label7, ui->Label8}, clBlue},
        {ui->RadioVolumeKnob, ui->RadioVolumeMute, {ui->Label3, ui->Label19, ui->Label20}, clLime},
        {ui->WaveOutVolumeKnob, ui->WaveOutVolumeMute, {ui->Label21, ui->Label22, ui->Label23}, clYellow},
    };
    for (const Group& g : groups) {
        QCOMPARE(g.knob->isEnabled(), enabled);
        QCOMPARE(g.mute->isEnabled(), enabled);
        QCOMPARE(g.knob->FaceColor(), enabled ? g.face : clTeal);
        QCOMPARE(textColor(g.labels[0]), qcolor(enabled ? clBlue : clTeal));
        QCOMPARE(textColor(g.labels[1]), qcolor(enabled ? clPurple : clTeal));
        QCOMPARE(textColor(g.labels[2]), qcolor(enabled ? clPurple : clTeal));
        QCOMPARE(textColor(g.mute), qcolor(clPurple));
    }
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
    if (enabled) {
        // Each group shows its line as it was found.
        QCOMPARE(ui->MasterVolumeKnob->Position(), 1000);
        QCOMPARE(ui->RadioVolumeKnob->Position(), 40000);
        QVERIFY(ui->WaveOutVolumeMute->isChecked());
        QVERIFY(!ui->RadioVolumeMute->isChecked());
    }
}

void TestRadiouMixers::bindingOnTheTestCard()
{
    CardRig c;
    QVERIFY2(c.card.isValid(), qPrintable(c.card.error()));
    // The card's playback sources are PCM, Line, CD, Mic; its recording sources Mic, CD,
    // Line, chosen by a single-choice list.
    QCOMPARE(TestCard::amixer({"-q", "sset", "Line", "mute"}), 0);
    QCOMPARE(TestCard::amixer({"-q", "sset", "CD", "cap"}), 0);
    c.rig.adapter(2);
    TMainForm& form = c.rig.start();

    QCOMPARE(TestCard::values("Line Playback Switch"), QList<long>({1, 1}));
    QCOMPARE(int(form.MixerIn->MixerSelect()), 4);
    QCOMPARE(TestCard::capturing(), QStringList{"Line"});
    QVERIFY(c.rig.close());
    // PCM is found by its type and keeps its number.
    QCOMPARE(savedLines(c.rig), QString("2 3 1"));
}

void TestRadiouMixers::radioRecordingLineThatFailsSelectsTheFirstSource()
{
    RadioRig rig;
    rig.adapter(2);
    rig.mixer.failLineQuery(MixerTopology::sourceLineID(1, 0));
    TMainForm& form = rig.start();
    QVERIFY(!form.RadioInVolumeMixer->IsOpen());
    QCOMPARE(int(form.MixerIn->MixerSelect()), 1);
    QVERIFY(rig.close());
    QCOMPARE(savedLines(rig), QString("1 0 2"));
}

void TestRadiouMixers::radioKnobSetsListeningAndRecording()
{
    {
        RadioRig rig;
        rig.adapter(2);
        TMainForm& form = rig.start();
        form.Form()->RadioVolumeKnob->SetPosition(30000);
        QCOMPARE(rig.mixer.values(rig.lineVolume), std::vector<int32_t>({30000, 30000}));
        QCOMPARE(rig.mixer.values(rig.lineCapture), std::vector<int32_t>({30000, 30000}));
    }
    CardRig c;
    QVERIFY2(c.card.isValid(), qPrintable(c.card.error()));
    c.rig.adapter(2);
    TMainForm& form = c.rig.start();
    form.Form()->RadioVolumeKnob->SetPosition(30000);
    // Each element holds the value in its own range: 5..36 and 0..15.
    QCOMPARE(TestCard::values("Line Playback Volume"), QList<long>({19, 19}));
    QCOMPARE(TestCard::values("Line Capture Volume"), QList<long>({7, 7}));
}

void TestRadiouMixers::changesByAnotherProgram_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<long>("max");
    QTest::addColumn<QString>("knob");
    QTest::addColumn<QString>("box");

    QTest::newRow("master") << "Master" << 31L << "MasterVolumeKnob" << "MasterVolumeMute";
    QTest::newRow("radio") << "Line" << 36L << "RadioVolumeKnob" << "RadioVolumeMute";
    QTest::newRow("wave") << "PCM" << 255L << "WaveOutVolumeKnob" << "WaveOutVolumeMute";
}

void TestRadiouMixers::changesByAnotherProgram()
{
    QFETCH(QString, element);
    QFETCH(long, max);
    QFETCH(QString, knob);
    QFETCH(QString, box);

    CardRig c;
    QVERIFY2(c.card.isValid(), qPrintable(c.card.error()));
    c.rig.adapter(2);
    c.rig.start();
    auto* knobControl = c.rig.control<TRotary>(qPrintable(knob));
    auto* boxControl = c.rig.control<QCheckBox>(qPrintable(box));
    QVERIFY(knobControl->Position() != 65535);
    QVERIFY(!boxControl->isChecked());
    spin(200);
    c.alsa.writes.clear();

    QVERIFY(TestCard::setValues(element + " Playback Volume", {max, max}));
    QTRY_COMPARE(knobControl->Position(), 65535);
    spin(300);
    QVERIFY(c.alsa.mostWritesToOneControl() <= 1);
    if (element == "Line") // the radio's recording level follows its listening volume
        QCOMPARE(TestCard::values("Line Capture Volume"), QList<long>({15, 15}));

    c.alsa.writes.clear();
    QCOMPARE(TestCard::amixer({"-q", "sset", element, "mute"}), 0);
    QTRY_VERIFY(boxControl->isChecked());
    spin(300);
    QVERIFY(c.alsa.mostWritesToOneControl() <= 1);
    QCOMPARE(TestCard::values(element + " Playback Switch"), QList<long>({0, 0}));
}

void TestRadiouMixers::knobsAndBoxesReachTheCard_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");
    QTest::addColumn<QString>("knob");
    QTest::addColumn<QString>("box");

    QTest::newRow("master") << "Master" << 0L << 31L << "MasterVolumeKnob" << "MasterVolumeMute";
    QTest::newRow("radio") << "Line" << 5L << 36L << "RadioVolumeKnob" << "RadioVolumeMute";
    QTest::newRow("wave") << "PCM" << 0L << 255L << "WaveOutVolumeKnob" << "WaveOutVolumeMute";
}

// The user's knob turns and box clicks reach the card as another program reads it, and
// only the group's own line changes.
void TestRadiouMixers::knobsAndBoxesReachTheCard()
{
    QFETCH(QString, element);
    QFETCH(long, min);
    QFETCH(long, max);
    QFETCH(QString, knob);
    QFETCH(QString, box);

    CardRig c;
    QVERIFY2(c.card.isValid(), qPrintable(c.card.error()));
    c.rig.adapter(2);
    c.rig.start();
    auto* knobControl = c.rig.control<TRotary>(qPrintable(knob));
    auto* boxControl = c.rig.control<QCheckBox>(qPrintable(box));
    spin(200);
    const QString volume = element + QStringLiteral(" Playback Volume=%1,%1");
    const QString onOff = element + QStringLiteral(" Playback Switch=%1,%1");

    QCOMPARE(playbackChanges([&] { knobControl->SetPosition(65535); }), volume.arg(max));
    QCOMPARE(playbackChanges([&] { knobControl->SetPosition(0); }), volume.arg(min));
    QCOMPARE(playbackChanges([&] { boxControl->click(); }), onOff.arg("off"));
    QCOMPARE(playbackChanges([&] { boxControl->click(); }), onOff.arg("on"));
}

void TestRadiouMixers::everyOpeningUnmutesTheRadio()
{
    RadioRig rig;
    rig.adapter(2);
    rig.mixer.setValues(rig.lineMute, {1, 1});
    TMainForm& form = rig.start();
    QCOMPARE(rig.mixer.values(rig.lineMute), std::vector<int32_t>({0, 0}));
    QTRY_VERIFY(!form.Form()->RadioVolumeMute->isChecked());

    rig.mixer.changeByOtherProgram(rig.lineMute, {1, 1});
    QTRY_VERIFY(form.Form()->RadioVolumeMute->isChecked());
    runDialog(form, true);
    QCOMPARE(rig.mixer.values(rig.lineMute), std::vector<int32_t>({0, 0}));
    QTRY_VERIFY(!form.Form()->RadioVolumeMute->isChecked());
}

void TestRadiouMixers::rampIsNotFollowed()
{
    RadioRig rig;
    rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=300\n"));
    TMainForm& form = rig.start();
    TRotary* knob = form.Form()->RadioVolumeKnob;
    QList<int32_t> positions;
    const auto follow = knob->OnPositionChange;
    knob->OnPositionChange = [&](QObject* sender) {
        positions << knob->Position();
        follow(sender);
    };
    QSignalSpy box(form.Form()->RadioVolumeMute, &QCheckBox::toggled);
    spin(100);
    rig.mixer.writes.clear();

    form.ForStep();
    spin(200);

    QVERIFY(!rig.mixer.writes.empty());
    for (const auto& w : rig.mixer.writes) // only the ramp's own writes, none from the panel
        QVERIFY(w.eventsMuted);
    QVERIFY(positions.isEmpty());
    QCOMPARE(box.count(), 0);
    QCOMPARE(knob->Position(), 40000);
}

void TestRadiouMixers::dialog_data()
{
    QTest::addColumn<QString>("card"); // "rig", "absent", or a radio source "name:type"
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("radioEnabledBefore");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("saved"); // after OK, at close

    const QString rigLists = "Line,Wave@0|Line@0|Line,Wave@1";
    QTest::newRow("rig's card: found by name, the lines bound show") << "rig" << "" << true << rigLists << "1 1 2";
    // Numbers that name no source are searched for by name: the dialog shows the found ones.
    for (const char* n : {"-5", "9", "70000"})
        QTest::addRow("rig's card, lines %s", n)
            << "rig" << QStringLiteral("[Basic]\nRadioOut=%1\nRadioIn=%1\nWaveOut=%1\n").arg(n) << true << rigLists
            << "1 1 2";
    // A line found by its type gets the number of the source bound, which the dialog shows.
    QTest::newRow("radio source found by its type") << "Aux:line" << "[Basic]\nRadioOut=9\nRadioIn=9\nWaveOut=9\n"
                                                    << true << "Aux,Wave@0|Line@0|Aux,Wave@1" << "1 1 2";
    // Not found at all: the group is dimmed, the dialog selects the first source, and OK
    // binds it by number, which enables the group again.
    QTest::newRow("radio source found neither by name nor by type")
        << "Aux:undefined" << "" << false << "Aux,Wave@0|Line@0|Aux,Wave@1" << "1 1 2";
    QTest::newRow("no mixer: empty lists, nothing chosen") << "absent" << "" << false << "@-1|@-1|@-1" << "0 0 0";
}

void TestRadiouMixers::dialog()
{
    QFETCH(QString, card);
    QFETCH(QString, ini);
    QFETCH(bool, radioEnabledBefore);
    QFETCH(QString, shown);
    QFETCH(QString, saved);

    FakeMixer other;
    RadioRig rig;
    std::optional<Service<MixerManager>::Override> useOther;
    rig.adapter(2);
    if (card == "absent") {
        rig.mixer.setPresent(false);
    } else if (card != "rig") {
        const QStringList source = card.split(u':');
        BuildCard(other, source[0],
                  source[1] == "line" ? MIXERLINE_COMPONENTTYPE_SRC_LINE : MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
        useOther.emplace(other);
    }
    if (!ini.isEmpty())
        rig.writeRadioIni(ini);
    TMainForm& form = rig.start();
    TRotary* knob = form.Form()->RadioVolumeKnob;
    QCOMPARE(knob->isEnabled(), radioEnabledBefore);

    QCOMPARE(runDialog(form, true), shown);
    if (card != "absent") {
        QVERIFY(knob->isEnabled());
        QVERIFY(form.Form()->RadioVolumeMute->isEnabled());
        // A group that was dimmed stays teal once it works again.
        QCOMPARE(knob->FaceColor(), radioEnabledBefore ? clLime : clTeal);
    }
    QVERIFY(rig.close());
    QCOMPARE(savedLines(rig), saved);
    QCOMPARE(rig.messagesBesidesTheLogo(), QStringList());
}

void TestRadiouMixers::lineFoundByItsTypeKeepsItsNumber_data()
{
    QTest::addColumn<bool>("headphone");
    QTest::addColumn<QString>("waveList"); // the dialog's wave list and its selection
    QTest::addColumn<QString>("saved");

    // The card calls its wave line "PCM", which no name search finds: it is bound by its
    // type, and its number is the one that the dialog shows and the close saves.
    QTest::newRow("wave source first") << false << "PCM,Line,CD,Mic@0" << "2 3 1";
    QTest::newRow("wave source after Headphone") << true << "Headphone,PCM,Line,CD,Mic@1" << "3 3 2";
}

void TestRadiouMixers::lineFoundByItsTypeKeepsItsNumber()
{
    QFETCH(bool, headphone);
    QFETCH(QString, waveList);
    QFETCH(QString, saved);

    CardRig c(headphone ? TestCard::Headphone::Present : TestCard::Headphone::Absent);
    QVERIFY2(c.card.isValid(), qPrintable(c.card.error()));
    c.rig.adapter(2);
    TMainForm& form = c.rig.start();
    TRotary* knob = form.Form()->WaveOutVolumeKnob;

    QCOMPARE(runDialog(form, true).section(u'|', 2), waveList);
    // OK with nothing changed kept the binding: the dialog shows it again, the knob moves
    // PCM and nothing else.
    QCOMPARE(runDialog(form, false).section(u'|', 2), waveList);
    spin(200);
    QCOMPARE(playbackChanges([&] { knob->SetPosition(65535); }), QString("PCM Playback Volume=255,255"));
    QCOMPARE(playbackChanges([&] { knob->SetPosition(0); }), QString("PCM Playback Volume=0,0"));
    QVERIFY(c.rig.close());
    QCOMPARE(savedLines(c.rig), saved);
}

void TestRadiouMixers::dialogCancelChangesNothing()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    spin(100);
    rig.mixer.writes.clear();
    whenModal<TMixerMapFm>([](TMixerMapFm* dialog) {
        dialog->findChild<QComboBox*>("RadioOutCombo")->setCurrentIndex(1);
        dialog->findChild<QComboBox*>("WaveOutCombo")->setCurrentIndex(0);
        dialog->findChild<QPushButton*>("BitBtn2")->click();
    });
    form.Form()->VolumeControllersSetting1->trigger();
    spin(100);

    QVERIFY(rig.mixer.writes.empty());
    QCOMPARE(form.RadioOutVolumeMixer->ControlNo(), int16_t(1));
    QCOMPARE(form.WaveOutVolumeMixer->ControlNo(), int16_t(2));
    QVERIFY(form.RadioOutVolumeMixer->IsOpen());
    QCOMPARE(form.Form()->RadioVolumeKnob->Position(), 40000);
    QVERIFY(rig.close());
    QCOMPARE(savedLines(rig), QString("1 1 2"));
}

QTEST_MAIN(TestRadiouMixers)
#include "tst_radiou_mixers.moc"

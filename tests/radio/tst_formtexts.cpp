/*
 * Builds small widget trees by hand, gives widgets numeric tags, runs LoadFormTexts over the top
 * widget and compares the captions, texts and hints that come out. The tags have to be set before
 * the load, since they decide which texts a widget gets. One TRadiouState carries the basic texts
 * into the load and is shared by the tests, so it is emptied before each of them. The title also
 * travels the other way: a main window load leaves it in the state and in the application title,
 * where an About box loaded later finds it.
 */
#include "platform/vcl/application.h"
#include "platform/vcl/tags.h"
#include "radio/formtexts.h"
#include "radio/radiou.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using plat::Hint;
using plat::SetTag;
using namespace radio;

namespace {

// The parent owns the new widget and deletes it, so tests keep plain pointers that are good only
// as long as the parent lives.
template<class T>
T* tagged(QWidget* parent, const char* name, int tag)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    SetTag(w, tag);
    return w;
}

void setBasicTexts(TRadiouState& radiou, const QString& title, const QString& version = {},
                   const QString& copyright = {}, const QString& company = {})
{
    radiou.TitleText = title;
    radiou.VersionText = version;
    radiou.CopyRightText = copyright;
    radiou.CompanyText = company;
}

// The About box's four labels with their own tags.
struct AboutBox
{
    // Has to stay the first member: the label initialisers below take its address as their parent,
    // and members are built in order of declaration.
    QWidget form;
    QLabel* product = tagged<QLabel>(&form, "ProductName", 1301);
    QLabel* version = tagged<QLabel>(&form, "Version", 1302);
    QLabel* copyright = tagged<QLabel>(&form, "Copyright", 1303);
    QLabel* comments = tagged<QLabel>(&form, "Comments", 1304);
    AboutBox() { SetTag(&form, 1300); }
};

} // namespace

class TestFormTexts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row too, so the "X" left by one row is gone when the
    // next starts.
    void init() { setBasicTexts(mRadiou, {}); }
    void mainWindowTitle_data();
    void mainWindowTitle();
    void mainWindowComponents();
    void dialogCaptionFromItsTag();
    void aboutBoxShowsBasicTexts_data();
    void aboutBoxShowsBasicTexts();

private:
    TRadiouState mRadiou;
};

void TestFormTexts::mainWindowTitle_data()
{
    QTest::addColumn<QString>("basicTitle");
    QTest::addColumn<QString>("title");
    // An empty title is filled in by the load; the other rows must come through unchanged.
    QTest::newRow("Title unset") << QString() << "FM Radio";
    QTest::newRow("Title set") << "X" << "X";
    QTest::newRow("markup is only text") << "<b>My radio</b>" << "<b>My radio</b>";
}

void TestFormTexts::mainWindowTitle()
{
    QFETCH(QString, basicTitle);
    QFETCH(QString, title);
    setBasicTexts(mRadiou, basicTitle);
    QWidget main;
    // A caption that no row expects, so the comparison below shows that the load replaced it.
    main.setWindowTitle("Tunora");
    SetTag(&main, 1250);
    LoadFormTexts(&main, FormTextRule::MainWindow, mRadiou);
    QCOMPARE(main.windowTitle(), title);
    QCOMPARE(plat::ApplicationTitle(), title);
    // For the unset row the state went in empty and holds "FM Radio" now, which the About box
    // below relies on.
    QCOMPARE(mRadiou.TitleText, title);

    AboutBox about;
    LoadFormTexts(&about.form, FormTextRule::AboutBox, mRadiou);
    QCOMPARE(about.product->text(), title);
    // text() returns the same string in either format, so only this check shows that "<b>My
    // radio</b>" is not drawn as bold type.
    QCOMPARE(about.product->textFormat(), Qt::PlainText);
}

void TestFormTexts::mainWindowComponents()
{
    QWidget main;
    SetTag(&main, 1250);
    auto* bar = new QMenuBar(&main);
    auto* waveFile = tagged<QMenu>(bar, "Options1", 1000);
    auto* exit = new QAction(waveFile);
    SetTag(exit, 1005);
    // Having the menu as parent settles ownership only; this puts the action among the menu's
    // entries.
    waveFile->addAction(exit);
    auto* presets = tagged<QGroupBox>(&main, "PresetGroup", 1030);
    auto* preset = tagged<QRadioButton>(presets, "RadioButton3", 3);
    // This text and the "00:00.00" below are set before the load, to show that it leaves them
    // alone.
    preset->setText("ST 3");
    auto* previous = tagged<QToolButton>(presets, "PPage", 1965);
    auto* recorder = tagged<QGroupBox>(&main, "SoundRecorder", 1110);
    auto* store = tagged<QPushButton>(&main, "StoreButton", 1060);
    auto* scan = tagged<QToolButton>(&main, "ForwardScanButton", 1052);
    auto* mute = tagged<QCheckBox>(&main, "RadioVolumeMute", 1954);
    auto* knob = tagged<QWidget>(&main, "RadioVolumeKnob", 1958);
    auto* len = tagged<QLabel>(&main, "MediaLen", 1111);
    len->setText("00:00.00");

    LoadFormTexts(&main, FormTextRule::MainWindow, mRadiou);

    QCOMPARE(waveFile->title(), QString("&WaveFile"));
    QCOMPARE(exit->text(), QString("E&xit"));
    QCOMPARE(presets->title(), QString("Preset Channel"));
    QCOMPARE(preset->text(), QString("ST 3"));
    QCOMPARE(Hint(preset), QString());
    // Tool buttons get their words as a hint and keep an empty text, while the push button and the
    // check box below get both.
    QCOMPARE(previous->text(), QString());
    QCOMPARE(Hint(previous), QString("Previous Page"));
    // In a title a single & marks the shortcut letter, so && is needed to show one ampersand.
    QCOMPARE(recorder->title(), QString("Sound Recorder && Player"));
    QCOMPARE(store->text(), QString("Store"));
    QCOMPARE(store->toolTip(), QString("Store Frequency"));
    QCOMPARE(scan->text(), QString());
    QCOMPARE(Hint(scan), QString("Forward Scan"));
    QCOMPARE(mute->text(), QString("Mute"));
    QCOMPARE(Hint(mute), QString("Check it to mute"));
    QCOMPARE(Hint(knob), QString("Drag the knob to\nadjust Radio Volume\nand Recording Level"));
    QCOMPARE(len->text(), QString("00:00.00"));
    QCOMPARE(Hint(len), QString("Total Length (Min:Sec.00)"));
}

// The miniature window has tag 0: its caption becomes empty. Dialogs never touch the
// application title.
void TestFormTexts::dialogCaptionFromItsTag()
{
    // A known start value: the last comparison can then tell whether either dialog load changed
    // the title, even when this test runs alone.
    QGuiApplication::setApplicationDisplayName("FM Radio");
    QWidget small;
    small.setWindowTitle("SmallForm");
    LoadFormTexts(&small);
    QCOMPARE(small.windowTitle(), QString());

    QWidget edit;
    SetTag(&edit, 1700);
    auto* head = tagged<QLabel>(&edit, "Label12", 1702);
    LoadFormTexts(&edit);
    QCOMPARE(edit.windowTitle(), QString("Edit Preset Frequency and Station Name"));
    QCOMPARE(head->text(), QString("Frequency"));
    QCOMPARE(plat::ApplicationTitle(), QString("FM Radio"));
}

void TestFormTexts::aboutBoxShowsBasicTexts_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("shownVersion");
    // True where the setting is empty and the label must fall back on a text of its own, whose
    // wording is not checked.
    QTest::addColumn<bool>("ownCopyright");
    QTest::addColumn<bool>("ownCompany");
    QTest::newRow("nothing in [Basic]") << "" << "" << "" << "Version 2.0" << true << true;
    QTest::newRow("Version set") << "Version 3.1" << "" << "" << "Version 3.1" << true << true;
    // "v9" is shown as it stands, with no "Version" put before it.
    QTest::newRow("all set") << "v9" << "(c) someone" << "A maker" << "v9" << false << false;
}

void TestFormTexts::aboutBoxShowsBasicTexts()
{
    QFETCH(QString, version);
    QFETCH(QString, copyright);
    QFETCH(QString, company);
    QFETCH(QString, shownVersion);
    QFETCH(bool, ownCopyright);
    QFETCH(bool, ownCompany);
    setBasicTexts(mRadiou, "FM Radio", version, copyright, company);
    AboutBox about;
    LoadFormTexts(&about.form, FormTextRule::AboutBox, mRadiou);
    QCOMPARE(about.form.windowTitle(), QString("About FM Radio"));
    QCOMPARE(about.product->text(), QString("FM Radio"));
    QCOMPARE(about.version->text(), shownVersion);
    QVERIFY(!about.copyright->text().isEmpty());
    QCOMPARE(about.copyright->text() == copyright, !ownCopyright);
    QVERIFY(!about.comments->text().isEmpty());
    QCOMPARE(about.comments->text() == company, !ownCompany);
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"

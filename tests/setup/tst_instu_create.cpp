// The setup dialog's creation: the removal start, the texts from the string table and the
// install list, the pictures and the logo, and lists that are broken or hostile.
#include "setuprig.h"

#include "controls/qelbmp.h"
#include "platform/vcl/application.h"
#include "platform/gdi/color.h"
#include "platform/vcl/tags.h"
#include "setup/instu.h"
#include "ui_instu.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

namespace {

// Ends inside [General], so lines appended to it join that section unless they bring a header of
// their own, as logo() does with [Bitmap]. The trailing backslash of DefaultDir is kept: logo()
// expects InstallDir to be exactly C:\RADIO\.
const QStringList kList = {
    QStringLiteral("[General]"), QStringLiteral("Program=FM Radio"), QStringLiteral("Version=2.1"),
    QStringLiteral("PMGroup=Radio"), QStringLiteral("DefaultDir=C:\\RADIO\\"),
};

// A bitmap file of w x h whose top-left pixel is key and the rest white.
QByteArray bitmapFile(int w, int h, QRgb key)
{
    // A fresh QImage holds undefined pixels, so the fill has to come first, and the key pixel
    // after it or the white would cover it. Painting one corner only lets a test tell which pixel
    // the transparent colour was read from.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, key);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to derive it from. The buffer
    // writes straight into bytes, which therefore holds the whole file on return.
    image.save(&buffer, "BMP");
    return bytes;
}

// A bitmap header that claims a picture of 100000 x 100000 and brings no pixels.
QByteArray hugeBitmapHeader()
{
    // In a BMP file the 14-byte file header and the 40-byte info header make 54 bytes, so the cut
    // keeps both headers and drops the pixels of a valid 2 x 2 picture.
    QByteArray bytes = bitmapFile(2, 2, qRgb(0, 0, 0)).left(54);
    // Writes a value in the little-endian order BMP uses, lowest byte first: 100000 is 0x000186A0
    // and becomes A0 86 01 00. It overwrites in place, so the header keeps its length of 54.
    auto put32 = [&bytes](int at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // Offsets 18 and 22 are the width and height fields of the info header. All the other fields
    // still describe the 2 x 2 picture.
    put32(18, 100000);
    put32(22, 100000);
    return bytes;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. The tests that open
// the dialog build a rig of their own, write the list, call create() and then read the widgets and
// the global setup::Instu. The list has to be written first, because create() already turns it
// into texts, folder and logo.
class TestInstuCreate : public QObject
{
    Q_OBJECT
private slots:
    void removalStart();
    void textsFromTableAndList();
    void taggedControlsShowTheirTexts_data();
    void taggedControlsShowTheirTexts();
    void defaultDirCaption_data();
    void defaultDirCaption();
    void emptyProgramLeavesABlank();
    void reportFormByBase_data();
    void reportFormByBase();
    void logo_data();
    void logo();
    void badInput_data();
    void badInput();
};

// Passing true to create() starts the dialog as a removal. It opens directly on UninstallPage, and
// Next on that page is what starts the work.
void TestInstuCreate::removalStart()
{
    SetupRig rig;
    rig.writeList(kList);
    // An old log is planted before the dialog exists, so its absence afterwards shows that
    // creation removed it. With no file there to begin with, the check below would prove nothing.
    rig.writeDriveCFile(QStringLiteral("radio.log"), "Opening COM1\r\n");
    ProbeForm& form = rig.create(true);
    QVERIFY(!rig.logExists());
    // The crash marker is the only write, and no log line is written.
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(rig.page(), QStringLiteral("UninstallPage"));
    QCOMPARE(setup::Instu.PageNo, int16_t(6));
    // isHidden() reads the widget's own state and not that of its parents, so a label is judged by
    // itself, whatever page is in front. Label16 and Label25 are the texts of the finished removal
    // and must wait for it.
    QVERIFY(rig.ui().BackBtn->isHidden());
    QVERIFY(rig.ui().Label16->isHidden());
    QVERIFY(rig.ui().Label25->isHidden());
    QVERIFY(!rig.ui().Label14->isHidden());
    QCOMPARE(rig.ui().NextBtn->pos(), QPoint(30, 341));
    QCOMPARE(rig.ui().CancelBtn->pos(), QPoint(125, 341));
    QVERIFY(rig.ui().NextBtn->isEnabled());
    QVERIFY(rig.ui().CancelBtn->isEnabled());
    // The raw list of boxes has to be empty here. The installation tests go through
    // BoxesAfterAnnouncement() instead.
    QVERIFY(rig.messages.shown.isEmpty());
    QVERIFY(form.isVisible());
}

// Checks how values of the list are worked into the table's texts: Program fills the name, Version
// the angle brackets of the title, and PMGroup the group. "FM Radio" and "2.1" give "FM Radio
// Setup<2.1>".
void TestInstuCreate::textsFromTableAndList()
{
    SetupRig rig;
    rig.writeList(kList);
    ProbeForm& form = rig.create();
    QCOMPARE(form.windowTitle(), QStringLiteral("FM Radio Setup<2.1>"));
    QCOMPARE(plat::ApplicationTitle(), QStringLiteral("FM Radio Setup<2.1>"));
    QCOMPARE(rig.ui().Label1->text(), QStringLiteral("Welcome to FM Radio"));
    // The name occurs twice in this text, so both places have to be filled and not just the first.
    QCOMPARE(rig.ui().Label2->text(),
             QStringLiteral("Welcome to FM Radio Setup for Windows. Setup will help you get FM Radio driver for "
                            "Windows running on your computer."));
    QCOMPARE(rig.ui().Label3->text(),
             QStringLiteral("You will be able to choose where you would like FM Radio utility to be installed."));
    QCOMPARE(rig.ui().Label5->text(),
             QStringLiteral("FM Radio driver can be copied to the location below. If you want to copy the programs "
                            "to another location, click Other Location."));
    QCOMPARE(rig.ui().Label7->text(), QStringLiteral("FM Radio Setup is ready to install the files to destination drive."));
    QCOMPARE(rig.ui().Label12->text(), QStringLiteral("FM Radio drivers have been successfully installed in the Radio group !"));
    QCOMPARE(setup::Instu.ProgramName, QStringLiteral("FM Radio"));
    QCOMPARE(setup::Instu.ProgramVersion, QStringLiteral("2.1"));
    QCOMPARE(setup::Instu.PMGroupName, QStringLiteral("Radio"));
    // The caption is fetched at creation, long before it is needed: CancelBtn shows it only once
    // the work has finished.
    QCOMPARE(setup::Instu.FinishCaption, QStringLiteral("&Finish"));
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QVERIFY(!rig.ui().BackBtn->isEnabled());
    QVERIFY(rig.ui().NextBtn->isEnabled());
    QVERIFY(rig.ui().CancelBtn->isEnabled());
    // No text exists at tag + 1000: no hint anywhere.
    for (QObject* object : form.findChildren<QObject*>())
        QVERIFY2(plat::Hint(object).isEmpty(), qPrintable(object->objectName()));
    // The install mode's start deletes an earlier log and writes the marker.
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QVERIFY(BoxesAfterAnnouncement(rig.messages).isEmpty());
}

// These texts contain no value from the list, so they must appear exactly as the table has them,
// ampersands for the accelerators included.
void TestInstuCreate::taggedControlsShowTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label4") << "Label4" << "To proceed, click Next.";
    QTest::newRow("Label19") << "Label19" << "Hardware Installation";
    QTest::newRow("Label20") << "Label20" << "Firstly, make sure you have correctly plugged the Radio Adapter in any of the RS-232C ports.(see: right Fig.)";
    QTest::newRow("Label23") << "Label23" << "Setup program will automatically check where the Radio adapter is installed.";
    QTest::newRow("Label6") << "Label6" << "Program Location";
    QTest::newRow("OtherDir") << "OtherDir" << "&Other Location";
    QTest::newRow("StartUpCheck") << "StartUpCheck" << "Add Radio Program to Startup group!";
    // The port is not known at creation, so the placeholder %1d is still in the text and must come
    // through untouched.
    QTest::newRow("PortLabel") << "PortLabel" << "Radio Adapter is found on COM%1d port";
    QTest::newRow("Label10") << "Label10" << "To proceed, click Install";
    QTest::newRow("Label17") << "Label17" << "Source:";
    QTest::newRow("Label18") << "Label18" << "Destination:";
    QTest::newRow("Label13") << "Label13" << "Congratulations !";
    // Label14 and Label25 speak of a removal although create() starts an installation here. The
    // texts are filled in for both modes, whether or not the label will be shown.
    QTest::newRow("Label14") << "Label14" << "This will completely remove all the components that previously installed by Setup program!";
    QTest::newRow("Label25") << "Label25" << "All the components have been removed successfully!";
    QTest::newRow("Label16") << "Label16" << "To proceed, click Finish";
    QTest::newRow("BackBtn") << "BackBtn" << "&Back";
    QTest::newRow("NextBtn") << "NextBtn" << "&Next";
    QTest::newRow("CancelBtn") << "CancelBtn" << "&Cancel";
    QTest::newRow("untagged label stays empty") << "SourceFile" << "";
}

void TestInstuCreate::taggedControlsShowTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    SetupRig rig;
    rig.writeList(kList);
    ProbeForm& form = rig.create();
    // Looking up by object name as a plain QObject lets one test serve labels and buttons alike.
    // The check that follows turns a misspelt name in a row into a failure.
    QObject* control = form.findChild<QObject*>(name);
    QVERIFY(control);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        // QLabel guesses the format by default and would render a text that looks like HTML. Plain
        // text is what keeps a name such as <b>x</b> from the list visible as written, which
        // badInput() relies on.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else {
        // A row may name only a QLabel or a class derived from QAbstractButton, since whatever is
        // no label is read as a button.
        QCOMPARE(qobject_cast<QAbstractButton*>(control)->text(), text);
    }
}

void TestInstuCreate::defaultDirCaption_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("from the list") << "DefaultDir=D:\\Programs\\Radio" << "D:\\Programs\\Radio";
    QTest::newRow("missing key") << "" << "C:\\";
    // In a button's text a single ampersand marks the accelerator and is not drawn. C:\R&D
    // therefore has to become C:\R&&D in the caption.
    QTest::newRow("an ampersand is shown, not an accelerator") << "DefaultDir=C:\\R&D" << "C:\\R&&D";
}

void TestInstuCreate::defaultDirCaption()
{
    QFETCH(QString, line);
    QFETCH(QString, caption);
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), line});
    rig.create();
    QCOMPARE(rig.ui().DefaultDir->text(), caption);
    // Turns the expected caption back into the folder: C:\R&&D gives C:\R&D. The doubling belongs
    // to the display and must not reach InstallDir, or the files would go to another folder. The
    // replacement works on a copy, so caption itself stays as fetched.
    QCOMPARE(setup::Instu.InstallDir, QString(caption).replace(QLatin1String("&&"), QLatin1String("&")));
    QVERIFY(rig.ui().DefaultDir->isChecked());
    QVERIFY(rig.ui().CustomDir->isHidden());
}

// The list lacks Program and PMGroup. Both are replaced by nothing while the spaces around them
// stay, hence the leading space in the title and the two spaces in "the  group".
void TestInstuCreate::emptyProgramLeavesABlank()
{
    SetupRig rig;
    rig.writeList({QStringLiteral("[General]"), QStringLiteral("Version=2.1")});
    ProbeForm& form = rig.create();
    QCOMPARE(form.windowTitle(), QStringLiteral(" Setup<2.1>"));
    QCOMPARE(rig.ui().Label1->text(), QStringLiteral("Welcome to "));
    QCOMPARE(rig.ui().Label12->text(), QStringLiteral(" drivers have been successfully installed in the  group !"));
}

void TestInstuCreate::reportFormByBase_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("adapter-search report, base 0")
        << 0
        << QStringList{"Cannot locate the Radio adapter on all COM ports", "COM Ports Checking Log File:",
                       "Situations and Suggestions:", "Continue to next setup step ?"};
    QTest::newRow("crash report, base 100")
        << 100
        << QStringList{"Abnormal Terminate Report of Radio Setup", "Log File of unsuccessful setup:",
                       "Suggestion:", "Continue to next setup step ?"};
}

// Builds a small form by hand, with tag 1600 on the window and 1601 to 1603 on its labels. The
// tags are the same in both rows, so the base alone has to select the other set of four texts.
void TestInstuCreate::reportFormByBase()
{
    QFETCH(int, base);
    QFETCH(QStringList, texts);
    // The application title is shared by the whole process and earlier tests have changed it. A
    // known value is set so that the last line can show that loading a report's texts leaves it
    // alone, unlike the creation of the dialog.
    plat::SetApplicationTitle(QStringLiteral("Radio Setup"));
    QWidget report;
    plat::SetTag(&report, 1600);
    QList<QLabel*> labels;
    for (int i = 1; i <= 3; ++i) {
        // The word "design" occurs in no expected text, so a label that was skipped fails the
        // comparison. The labels belong to report, which deletes them when it goes out of scope.
        auto* label = new QLabel(QStringLiteral("design"), &report);
        plat::SetTag(label, 1600 + i);
        labels.append(label);
    }
    setup::LoadFormStrings(&report, int16_t(base));
    QCOMPARE(report.windowTitle(), texts.at(0));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(labels.at(i)->text(), texts.at(i + 1));
    QCOMPARE(plat::ApplicationTitle(), QStringLiteral("Radio Setup"));
}

void TestInstuCreate::logo_data()
{
    QTest::addColumn<QString>("logoLine");
    QTest::addColumn<QByteArray>("file"); // written to the disk as LOGO.BMP; empty for none
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QSize>("size");      // of QelBmp2 afterwards
    // 124 x 32 is the control's size when no picture was loaded. An empty or absent key means no
    // logo was wanted and passes silently; a named file that cannot be loaded is reported once.
    QTest::newRow("empty Logo: no logo and no box") << "Logo=" << QByteArray() << 0 << QSize(124, 32);
    QTest::newRow("no Logo key") << "" << QByteArray() << 0 << QSize(124, 32);
    QTest::newRow("missing file: one box") << "Logo=LOGO.BMP" << QByteArray() << 1 << QSize(124, 32);
    // The list says logo.bmp while the disk holds LOGO.BMP, so this row also needs a lookup that
    // ignores case, even on a file system that does not.
    QTest::newRow("relative name from the setup folder")
        << "Logo=logo.bmp" << bitmapFile(40, 20, qRgb(255, 0, 0)) << 0 << QSize(40, 20);
    QTest::newRow("name with the setup's drive") << "Logo=A:\\LOGO.BMP" << bitmapFile(30, 10, qRgb(0, 0, 255)) << 0
                                                 << QSize(30, 10);
}

void TestInstuCreate::logo()
{
    QFETCH(QString, logoLine);
    QFETCH(QByteArray, file);
    QFETCH(int, boxes);
    QFETCH(QSize, size);
    SetupRig rig;
    // With an empty logoLine the list still gets its [Bitmap] header, so that row tests a section
    // without the key and not a missing section.
    rig.writeList(kList + QStringList{QStringLiteral("[Bitmap]"), logoLine});
    if (!file.isEmpty())
        rig.writeDiskFile(QStringLiteral("LOGO.BMP"), file);
    rig.create();
    QCOMPARE(BoxesAfterAnnouncement(rig.messages).size(), boxes);
    TQelBmp* logo = rig.ui().QelBmp2;
    QCOMPARE(logo->size(), size);
    if (!file.isEmpty()) {
        QImage image;
        QVERIFY(image.loadFromData(file));
        // The expected colour is decoded from the file's pixel 0,0. In a picture from bitmapFile()
        // just that pixel differs from white, so reading any other corner would fail.
        QCOMPARE(logo->TransparentColor(), plat::QRgbToColor(image.pixel(0, 0)));
        QCOMPARE(logo->Color(), plat::clBtnFace);
    } else {
        QVERIFY(logo->BitMap().Empty());
    }
    // The steps after the logo still run.
    QCOMPARE(rig.ui().QelBmp1->size(), QSize(322, 294));
    // The picture is 309 wide while its control stays 322, so QelBmp1 does not shrink to its
    // picture the way QelBmp2 takes the size of the logo.
    QCOMPARE(rig.ui().QelBmp1->BitMap().Width(), 309);
    QCOMPARE(rig.ui().QelBmp1->TransparentColor(), plat::clAqua);
    for (QLabel* image : {rig.ui().ImageDsp, rig.ui().Image3, rig.ui().Image4, rig.ui().Image5})
        QVERIFY2(!image->pixmap().isNull(), qPrintable(image->objectName()));
    QCOMPARE(rig.ui().Image3->pixmap().size(), QSize(213, 256));
    QCOMPARE(rig.ui().Image4->pixmap().size(), QSize(195, 195));
    QCOMPARE(rig.ui().Image6->size(), QSize(139, 266));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(setup::Instu.InstallDir, QStringLiteral("C:\\RADIO\\"));
}

void TestInstuCreate::badInput_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("logoKind"); // what LOGO.BMP is on the disk
    QTest::addColumn<QString>("program");  // Instu.ProgramName afterwards
    QTest::addColumn<QString>("defaultDir");
    QTest::addColumn<int>("boxes");

    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    QRandomGenerator noise(15);
    QByteArray binary(4096, '\0');
    for (char& c : binary)
        c = char(noise.bounded(256));
    // With the newlines taken out, no stretch of noise can start a fresh line that might pass for
    // a section or a key. Program has to stay empty and the folder falls back to C:\.
    binary.replace('\n', '\x01');
    QTest::newRow("binary list") << binary << "" << "" << "C:\\" << 0;
    QByteArray huge = "[General]\r\nProgram=FM Radio\r\n";
    // The header line and a valid Program line come on top of the 4 MiB, which puts the list just
    // over that size. The expected name is empty, so such a list is dropped as a whole and not
    // read up to the limit.
    huge.append(QByteArray(4 * 1024 * 1024, 'x'));
    QTest::newRow("list over 4 MiB") << huge << "" << "" << "C:\\" << 0;
    QTest::newRow("markup and format in the name")
        << QByteArray("[General]\r\nProgram=%s%d<b>x</b>\r\n") << "" << "%s%d<b>x</b>" << "C:\\" << 0;
    const QByteArray longValue(300, 'N');
    QTest::newRow("300-character values") << ("[General]\r\nProgram=" + longValue + "\r\nDefaultDir=C:\\" + longValue + "\r\n")
                                          << "" << QString(255, QLatin1Char('N'))
                                          << QStringLiteral("C:\\") + QString(252, QLatin1Char('N')) << 0;
    QTest::newRow("logo is a folder") << QByteArray("[Bitmap]\r\nLogo=LOGO.BMP\r\n") << "folder" << "" << "C:\\" << 1;
    // Opening a FIFO for plain reading waits until somebody writes to it, and nobody does here.
    // Creation has to notice the file's kind first, or the test would hang instead of failing.
    QTest::newRow("logo is a FIFO") << QByteArray("[Bitmap]\r\nLogo=LOGO.BMP\r\n") << "fifo" << "" << "C:\\" << 1;
    QTest::newRow("logo cut off") << QByteArray("[Bitmap]\r\nLogo=LOGO.BMP\r\n") << "cut" << "" << "C:\\" << 1;
    // The header alone would ask for ten thousand million pixels. The size has to be turned down
    // before memory is reserved for it.
    QTest::newRow("logo header of 100000 x 100000") << QByteArray("[Bitmap]\r\nLogo=LOGO.BMP\r\n") << "huge" << ""
                                                    << "C:\\" << 1;
    QTest::newRow("logo is text") << QByteArray("[Bitmap]\r\nLogo=SETUP.LST\r\n") << "" << "" << "C:\\" << 1;
}

void TestInstuCreate::badInput()
{
    QFETCH(QByteArray, list);
    QFETCH(QString, logoKind);
    QFETCH(QString, program);
    QFETCH(QString, defaultDir);
    QFETCH(int, boxes);
    SetupRig rig;
    // The list goes to the disk as raw bytes, because these rows need content that is not a clean
    // series of text lines.
    rig.writeDiskFile(QStringLiteral("SETUP.LST"), list);
    const QString logo = rig.disk() + QStringLiteral("/LOGO.BMP");
    if (logoKind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(logo));
    else if (logoKind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(logo).constData(), 0600), 0);
    else if (logoKind == QLatin1String("cut"))
        rig.writeDiskFile(QStringLiteral("LOGO.BMP"), bitmapFile(64, 64, qRgb(1, 2, 3)).left(600));
    else if (logoKind == QLatin1String("huge"))
        rig.writeDiskFile(QStringLiteral("LOGO.BMP"), hugeBitmapHeader());

    ProbeForm& form = rig.create();
    QCOMPARE(BoxesAfterAnnouncement(rig.messages).size(), boxes);
    QCOMPARE(setup::Instu.ProgramName, program);
    // The name is joined on by plain concatenation, so %s%d must appear literally. Had it been
    // used as a format string, this comparison would fail.
    QCOMPARE(rig.ui().Label1->text(), QStringLiteral("Welcome to ") + program);
    QCOMPARE(rig.ui().Label1->textFormat(), Qt::PlainText);
    QCOMPARE(form.windowTitle(), program + QStringLiteral(" Setup<>"));
    QCOMPARE(rig.ui().DefaultDir->text(), defaultDir);
    QVERIFY(rig.ui().QelBmp2->BitMap().Empty());
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
}

SETUP_TEST_MAIN(TestInstuCreate)
#include "tst_instu_create.moc"

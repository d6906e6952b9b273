// The radio program's frame: the About box, the start-up picture, the help and the main
// window's balloon hints, against the adapter simulator.
#include "radiorig.h"

#include "controls/animate.h"
#include "controls/qelbmp.h"
#include "controls/vumhint.h"
#include "devices/profile.h"
#include "platform/audio/wavfile.h"
#include "platform/gdi/registry.h"
#include "platform/shell/helpviewer.h"
#include "radio/aboutu.h"
#include "radio/spu.h"
#include "ui_aboutu.h"
#include "tests/platform/audio/wavbytes.h"
#include "ui_radiou.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

using namespace radio;

namespace {

// A picture file on drive C: of the given kind; the table's rows name them.
void writePicture(const QString& path, const QString& kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The format is passed by name because the path may end in .pic, from which Qt could not tell
    // it.
    if (kind == "bmp" || kind == "png") {
        QVERIFY(image.save(path, kind == "bmp" ? "BMP" : "PNG"));
        return;
    }
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
        return;
    }
    // The remaining kinds gather their bytes here and are written at the end. The kind "empty"
    // matches no branch, so its file is made with no bytes.
    QByteArray bytes;
    if (kind == "cut" || kind == "huge") {
        QVERIFY(image.save(path, "BMP"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
        if (kind == "cut") {
            // The header stays whole and still promises 320 × 200, but half of the bytes are gone.
            bytes.truncate(bytes.size() / 2);
        } else {
            // Width and height in the info header: 100000 × 100000.
            const char side[] = {'\xA0', '\x86', '\x01', '\x00'};
            // A BMP file has a 14-byte file header and a 4-byte size field before the width, hence
            // offsets 18 and 22. The bytes A0 86 01 00, lowest first, make 0x186A0 = 100000. The
            // pixels stay those of the small picture.
            bytes.replace(18, 4, side, 4);
            bytes.replace(22, 4, side, 4);
        }
    } else if (kind == "text") {
        bytes = "[Basic]\nnot a picture\n";
    }
    // The parent folder has been made by now, so only the file itself is missing.
    if (kind == "missing")
        return;
    QFile file(path);
    // Truncate drops the whole bitmap that "cut" and "huge" saved under this name to get their
    // bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QImage shownPicture(const Tspform& form)
{
    // One fixed format makes a comparison depend on the pixels and not on how the pixmap stores
    // them.
    return form.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Records the size the start-up picture's window has when it is shown.
class ShowWatch : public QObject
{
public:
    // The filter sits on the application, so it also sees windows made later. The watch must
    // therefore exist before the start.
    ShowWatch() { qApp->installEventFilter(this); }
    QList<QSize> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The name is checked before the cast, since events of objects that are not widgets pass
        // through here too.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("spform"))
            shown << static_cast<QWidget*>(watched)->size();
        // The event goes on to its window; this only looks on.
        return false;
    }
};

// The help file beside this test program, as the build puts it beside the radio program.
QString helpFileHere()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("radio.htm"));
}

} // namespace

class TestRadiouHelp : public QObject
{
    Q_OBJECT
private slots:
    void aboutBoxTexts_data();
    void aboutBoxTexts();
    void aboutBoxAnimation_data();
    void aboutBoxAnimation();
    void startUpPicture_data();
    void startUpPicture();
    void startUpPictureFromTheMainWindowsSettings();
    void contentsOpensTheHelp();
    void missingHelpFileIsNamed();
    void helpExplainsTheWaveRefusals_data();
    void helpExplainsTheWaveRefusals();
    void storeButtonHintIsABalloon();
};

void TestRadiouHelp::aboutBoxTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("productName");
    // A null title means that no radio.ini is written at all, and the product name falls back to
    // the program's own.
    QTest::newRow("no [Basic] Title") << QString() << "FM Radio";
    QTest::newRow("markup in Title is only text")
        << "<b>x</b><img src=a.png>" << "<b>x</b><img src=a.png>";
}

void TestRadiouHelp::aboutBoxTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, productName);
    RadioRig rig;
    rig.adapter(2);
    if (!title.isNull())
        rig.writeRadioIni(QStringLiteral("[Basic]\nTitle=%1\n").arg(title));
    TMainForm& form = rig.start();

    // Read while the box is shown, compared once it has closed.
    QString caption, product, version;
    // The starting values here and below differ from the expected ones, so the test fails if the
    // callback never runs.
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
    bool pictureEmpty = false, okFocused = false;
    plat::TColor pictureColour = 0;
    // The callback runs while the box is modal and must end by clicking OK, or trigger() below
    // would not return. A failing check inside it would leave only the callback, before that
    // click.
    QPointer<QTimer> watch = whenModal<TAboutBox>([&](TAboutBox* box) {
        caption = box->windowTitle();
        product = box->Form()->ProductName->text();
        format = box->Form()->ProductName->textFormat();
        version = box->Form()->Version->text();
        size = box->size();
        pictureEmpty = box->Form()->QelBmp1->BitMap().Empty();
        pictureColour = box->Form()->QelBmp1->Color();
        okFocused = box->focusWidget() == box->Form()->OKButton;
        box->Form()->OKButton->click();
    });
    form.Form()->About1->trigger();
    // The QPointer is null if the timer is already gone, and deleting null does nothing.
    delete watch;
    // The caption stays the same in both rows: Title changes only the product name.
    QCOMPARE(caption, QStringLiteral("About FM Radio"));
    QCOMPARE(product, productName);
    // Plain text is what keeps the label from drawing the tags in Title as markup.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(version, QStringLiteral("Version 2.0"));
    QCOMPARE(size, QSize(389, 287));
    QVERIFY(pictureEmpty);
    QCOMPARE(pictureColour, plat::clScrollBar);
    QVERIFY(okFocused);
}

void TestRadiouHelp::aboutBoxAnimation_data()
{
    QTest::addColumn<bool>("receiverOn");
    QTest::addColumn<QList<int>>("frames"); // after each further 200 ms
    QTest::newRow("receiver off: stands on frame 6") << false << QList<int>{6, 6, 6, 6};
    // Frame 7 is followed by 0, so the row also covers the wrap to the beginning.
    QTest::newRow("receiver on: a frame every 200 ms") << true << QList<int>{6, 7, 0, 1};
}

void TestRadiouHelp::aboutBoxAnimation()
{
    QFETCH(bool, receiverOn);
    QFETCH(QList<int>, frames);
    RadioRig rig;
    // Without an adapter the program finds no receiver, and the power stays off.
    if (receiverOn)
        rig.adapter(2);
    TMainForm& form = rig.start();
    QCOMPARE(form.VarnelRadio->Power(), receiverOn);

    QList<int> shown;
    QSize size;
    bool playsAfterClose = true;
    QPointer<QTimer> watch = whenModal<TAboutBox>([&](TAboutBox* box) {
        TAnimated* wave = box->Form()->WavePlay;
        size = wave->size();
        // The first frame is read before the clock moves, so four readings span 3 × 200 = 600 ms.
        // It is the rig's clock, so the test does not wait for real time to pass.
        for (int i = 0; i < frames.size(); ++i) {
            if (i > 0)
                rig.clock.Advance(200);
            shown << wave->Frame();
        }
        box->Form()->OKButton->click();
        // Read after the click but still inside the callback, while the box and its animation
        // exist. Closing must stop the animation.
        playsAfterClose = wave->Play();
    });
    form.Form()->About1->trigger();
    delete watch;
    QCOMPARE(size, QSize(84, 72));
    QCOMPARE(shown, frames);
    QVERIFY(!playsAfterClose);
}

void TestRadiouHelp::startUpPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    // The size tells the two outcomes apart: 240 × 180 is the stored picture, 320 × 200 the one
    // made by writePicture().
    QTest::newRow("no Splash: the stored picture") << "none" << QSize(240, 180);
    QTest::newRow("320 x 200 bitmap") << "bmp" << QSize(320, 200);
    QTest::newRow("320 x 200 PNG, shown at its size") << "png" << QSize(320, 200);
    QTest::newRow("missing file keeps the stored picture") << "missing" << QSize(240, 180);
    QTest::newRow("text file keeps the stored picture") << "text" << QSize(240, 180);
    QTest::newRow("cut-off bitmap keeps the stored picture") << "cut" << QSize(240, 180);
    QTest::newRow("a folder keeps the stored picture") << "folder" << QSize(240, 180);
    QTest::newRow("an empty file keeps the stored picture") << "empty" << QSize(240, 180);
    QTest::newRow("100000 x 100000 header keeps the stored picture") << "huge" << QSize(240, 180);
}

void TestRadiouHelp::startUpPicture()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    RadioRig rig;
    if (kind != "none") {
        writePicture(rig.box.driveC() + QStringLiteral("/pictures/splash.pic"), kind);
        // The entry is in capitals with backslashes while the file on disk is in small letters, so
        // the path must be found without regard to case.
        rig.writeRadioIni(QStringLiteral("[Basic]\nSplash=C:\\PICTURES\\SPLASH.PIC\n"));
    }
    TProfile radioIni;
    radioIni.SetFileName(QStringLiteral("Radio.ini"));
    // The form is made directly from a settings object, without starting the main window.
    Tspform form(radioIni);
    QCOMPARE(form.size(), size);
    QVERIFY(!(form.windowFlags() & Qt::WindowTitleHint));
    QCOMPARE(form.Image1->pos(), QPoint(1, 1));
    // The stored picture is compared pixel by pixel. The other is red all over, so one pixel is
    // enough.
    if (size == QSize(240, 180))
        QCOMPARE(shownPicture(form), plat::LoadBitmap(QStringLiteral("StartUp")).Image());
    else
        QCOMPARE(QColor(shownPicture(form).pixel(10, 10)), QColor(Qt::red));
    // A Splash file that cannot be used is passed over without a box.
    QVERIFY(rig.messages.shown.isEmpty());
}

// The main window hands its settings file to the picture it shows while it starts.
void TestRadiouHelp::startUpPictureFromTheMainWindowsSettings()
{
    RadioRig rig;
    rig.adapter(2);
    writePicture(rig.box.driveC() + QStringLiteral("/splash.png"), "png");
    rig.writeRadioIni(QStringLiteral("[Basic]\nSplash=c:\\splash.png\n"));
    ShowWatch watch;
    TMainForm& form = rig.start();
    // Exactly one showing, already at the picture's size: the form must be sized before it is
    // shown.
    QCOMPARE(watch.shown, QList<QSize>{QSize(320, 200)});
    // The picture is gone once the start is over, which is why its size had to be caught by the
    // watch.
    QVERIFY(!form.spform);
}

void TestRadiouHelp::contentsOpensTheHelp()
{
    // QFile::copy() does not overwrite, and a copy may be left from an earlier run.
    QFile::remove(helpFileHere());
    QVERIFY(QFile::copy(QStringLiteral(TUNORA_BIN_DIR "/radio.htm"), helpFileHere()));
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    // The start may show boxes of its own, so only the change in their number counts.
    const int boxes = int(rig.messages.shown.size());
    form.Form()->Contents1->trigger();

    plat::HelpViewer* viewer = plat::OpenHelpViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->Source(), QUrl::fromLocalFile(helpFileHere()));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("FM Radio Help"));
    QVERIFY(viewer->Browser()->toPlainText().contains(QStringLiteral("Choose a topic")));
    QCOMPARE(viewer->Browser()->verticalScrollBar()->value(), 0);
    QCOMPARE(int(rig.messages.shown.size()), boxes);

    // A topic, then Contents again, which brings the one viewer back to the start.
    viewer->Browser()->setSource(QUrl::fromLocalFile(helpFileHere()).resolved(QUrl(QStringLiteral("#presets"))));
    // The viewer now stands at #presets. The second call must reuse the same object and drop the
    // fragment from its address.
    form.Form()->Contents1->trigger();
    QCOMPARE(plat::OpenHelpViewer(), viewer);
    QCOMPARE(viewer->Source(), QUrl::fromLocalFile(helpFileHere()));
    // Closed here because missingHelpFileIsNamed() expects no viewer to be open.
    viewer->close();
}

void TestRadiouHelp::missingHelpFileIsNamed()
{
    // Removed here as well, so the test does not depend on whether contentsOpensTheHelp() ran
    // before it and left its copy.
    QFile::remove(helpFileHere());
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    const int boxes = int(rig.messages.shown.size());
    form.Form()->Contents1->trigger();
    QCOMPARE(int(rig.messages.shown.size()), boxes + 1);
    QVERIFY(rig.messages.shown.last().text.contains(helpFileHere()));
    QVERIFY(!plat::OpenHelpViewer());
}

void TestRadiouHelp::helpExplainsTheWaveRefusals_data()
{
    using namespace wavbytes;
    // Sound data shared by the rows whose fault lies in the format, so that the format is the only
    // thing to refuse.
    const QByteArray data = chunk("data", QByteArray(8, '\x40'));
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("a few bytes") << QByteArray("RIFF");
    QTest::newRow("a settings file") << QByteArray("[Basic]\nPort=2\n");
    // Format 3 is floating point. The other figures agree with each other: 2 channels × 4 bytes =
    // 8 a frame, and 44100 × 8 = 352800 a second.
    QTest::newRow("floating-point samples") << riff(fmt(3, 2, 44100, 352800, 8, 32) + data);
    // 0xFFFE marks the extensible format. The rest reads like ordinary 16-bit stereo, 44100 × 4 =
    // 176400, so the tag alone is the cause.
    QTest::newRow("an extended header") << riff(fmt(0xFFFE, 2, 44100, 176400, 4, 16) + data);
    QTest::newRow("24-bit samples") << riff(pcm(2, 44100, 24) + data);
    QTest::newRow("six channels") << riff(pcm(6, 44100, 16) + data);
    QTest::newRow("no sample rate") << riff(pcm(1, 0, 8) + data);
    // The chunk claims 1000 bytes but holds 8. The next row does the same outside the sound data,
    // with 100 claimed and 2 there.
    QTest::newRow("cut off in the data") << riff(pcm(1, 11025, 8) + chunk("data", QByteArray(8, '\x40'), 1000));
    QTest::newRow("cut off in another chunk") << riff(pcm(1, 11025, 8) + chunk("LIST", "ab", 100));
}

// What a refused wave file's message says, the help explains in the same words: a number
// in it stands as n there.
void TestRadiouHelp::helpExplainsTheWaveRefusals()
{
    QFETCH(QByteArray, file);
    // Read from the build's folder and not through helpFileHere(), whose file other tests remove.
    QFile help(QStringLiteral(TUNORA_BIN_DIR "/radio.htm"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(help.readAll()));
    // Tags are gone and each run of spaces and line breaks becomes one space, so a sentence
    // wrapped in the source still matches.
    const QString helpText = document.toPlainText().simplified();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    if (!file.isEmpty()) {
        QFile wave(path);
        QVERIFY(wave.open(QIODevice::WriteOnly));
        wave.write(file);
    }
    plat::PcmWaveFormat format;
    // The callback accepts all the data it is given, so a failure can come only from the reader.
    const plat::Result read = plat::ReadWavFile(path, format, [](const uint8_t*, size_t) { return true; });
    QVERIFY(!read);
    QString problem = read.Text();
    // The path differs from run to run and is not in the help, so it is cut off together with the
    // colon and space after it.
    if (problem.startsWith(path + QStringLiteral(": ")))
        problem = problem.mid(path.size() + 2);
    // Only digits right after "format ", "has " or "rate " are replaced: "has 6" becomes "has n".
    // Other numbers must stand in the help as they are.
    problem.replace(QRegularExpression(QStringLiteral("(?<=format |has |rate )\\d+")), QStringLiteral("n"));
    QVERIFY2(helpText.contains(problem), qPrintable(problem));
}

// Resting on the Store button shows its hint as the main window's lime balloon, below and
// right of the pointer.
void TestRadiouHelp::storeButtonHintIsABalloon()
{
    RadioRig rig;
    rig.adapter(2);
    TMainForm& form = rig.start();
    // The button's place on the screen is reliable only once the window is shown there.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QPushButton* store = form.Form()->StoreButton;
    const QPoint pointer = store->mapToGlobal(store->rect().center());
    QCursor::setPos(pointer);
    // Lets the pointer's move reach the button before the clock is advanced, since the delay
    // counts from it.
    QCoreApplication::processEvents();
    // The delay is 600 ms: nothing may show at 599, and the next millisecond brings the hint.
    rig.clock.Advance(599);
    QVERIFY(!plat::HintWindow()->isVisible());
    rig.clock.Advance(1);

    // The cast gives null for a plain hint window, so it also checks that the balloon class is in
    // use.
    auto* balloon = qobject_cast<TNewHint*>(plat::HintWindow());
    QVERIFY(balloon);
    QVERIFY(balloon->isVisible());
    QCOMPARE(balloon->Caption(), QStringLiteral("Store Frequency"));
    QCOMPARE(balloon->PlacedDirection(), hdDownRight);
    QCOMPARE(balloon->pos(), pointer + QPoint(0, 15));
    const QImage image = balloon->renderToImage();
    // A point 9 pixels in from the right edge and 20 down lies in the balloon's body, clear of its
    // border.
    QCOMPARE(plat::QRgbToColor(image.pixel(image.width() - 9, 20)), plat::clLime);
    QCOMPARE(FindVumHint(), form.VumHint1);
}

QTEST_MAIN(TestRadiouHelp)
#include "tst_radiou_help.moc"

// The main window with settings and logo files that are not what they should be: not
// writable, too large, a FIFO or a device in their place, reached through a link, or a
// drive C: without its Windows directory.
#include "radiorig.h"

#include "platform/profile/privateprofile.h"
#include "testfiles.h"
#include "ui_radiou.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <sys/stat.h>

using namespace radio;

namespace {

// A bitmap of the logo's size whose rows stop after its first few.
QByteArray cutOffBitmap()
{
    QImage image(124, 29, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // Even at three bytes a pixel the 29 rows need 29 × 124 × 3 = 10788 bytes, so 600 bytes keep
    // the header but leave most of the picture out.
    return buffer.data().left(600);
}

// The leading space joins the sentence to the one before it; settingsBoxes() looks for the same
// sentence without that space.
QString notKept(const QString& what)
{
    return what + QStringLiteral(" Your settings will not be kept.");
}

// The boxes shown that tell of settings not kept.
QStringList settingsBoxes(const RadioRig& rig)
{
    QStringList texts;
    for (const plat::MessageRequest& box : rig.messages.shown) {
        // Picks by the closing sentence, so that other boxes, such as the one about the logo, do
        // not upset the counts.
        if (box.text.endsWith(QLatin1String("Your settings will not be kept.")))
            texts.append(box.text);
    }
    return texts;
}

// Drive C: mapped to another folder for the life of the object.
class DriveCMapping
{
public:
    // The old value is read in the initialiser, before the body overwrites it. A mapping declared
    // after the RadioRig is destroyed before it, so the earlier value is back when the rig is
    // taken down.
    explicit DriveCMapping(const QString& folder) : mSaved(qgetenv("TUNORA_DRIVE_C"))
    {
        qputenv("TUNORA_DRIVE_C", QFile::encodeName(folder));
    }
    ~DriveCMapping() { qputenv("TUNORA_DRIVE_C", mSaved); }

private:
    QByteArray mSaved;
};

} // namespace

// QTest runs each slot as a test, and one with a _data partner once for each of its rows. Every
// test makes its own RadioRig.
class TestRadiouFiles : public QObject
{
    Q_OBJECT
private slots:
    void unwritableSettingsAreToldOnce_data();
    void unwritableSettingsAreToldOnce();
    void oddFileInPlaceOfSettingsOrLogo_data();
    void oddFileInPlaceOfSettingsOrLogo();
    void settingsReachedThroughALink();
    void driveCWithoutWindowsDirectory();
    void driveCThatCannotHoldIt();
};

void TestRadiouFiles::unwritableSettingsAreToldOnce_data()
{
    // The reason is the system's own text for the error, and the box must carry it word for word.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << "read-only" << "Permission denied";
    QTest::newRow("over the size limit") << "oversized" << "File too large";
}

void TestRadiouFiles::unwritableSettingsAreToldOnce()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    RadioRig rig;
    rig.adapter(2);
    QByteArray before("[Basic]\nPageNO=3\nInit=300\n");
    // The padding brings the file to 26 + 4194304 = 4194330 bytes. A semicolon starts a comment in
    // an INI file, so the settings before it keep their meaning.
    if (fault == QLatin1String("oversized"))
        before += QByteArray(4 * 1024 * 1024, ';');
    const QString path = rig.box.inWindowsDir(QStringLiteral("radio.ini"));
    rig.writeRadioIni(QString::fromLatin1(before));
    if (fault == QLatin1String("read-only"))
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    TMainForm& form = rig.start();
    // At the first write, during the start.
    QCOMPARE(settingsBoxes(rig), QStringList{notKept(path + QStringLiteral(" cannot be written: ") + reason + '.')});
    // Settings that cannot be written must not keep the radio from coming on.
    QVERIFY(form.Radiou.RadioOn);

    // Every later write fails as silently as it may.
    QTest::mouseClick(form.Form()->NPage, Qt::LeftButton);
    QVERIFY(rig.close());
    QCOMPARE(settingsBoxes(rig).size(), 1);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    // Equal to the last byte: the failed writes must neither shorten the file nor replace a part
    // of it.
    QCOMPARE(ReadFileBytes(path), before);
}

void TestRadiouFiles::oddFileInPlaceOfSettingsOrLogo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // Three files in three odd kinds give nine rows. The two rows after them, for the logo alone,
    // have ordinary files whose bytes are not a whole picture.
    for (const char* file : {"radio.ini", "win.ini", "logo"}) {
        QTest::addRow("%s as a FIFO", file) << file << "fifo";
        QTest::addRow("%s as a folder", file) << file << "folder";
        QTest::addRow("%s linked to /dev/zero", file) << file << "device";
    }
    QTest::newRow("logo cut off") << "logo" << "cut";
    QTest::newRow("logo a text file") << "logo" << "text";
}

void TestRadiouFiles::oddFileInPlaceOfSettingsOrLogo()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    RadioRig rig;
    rig.adapter(2);
    const bool logo = file == QLatin1String("logo");
    if (logo)
        rig.writeRadioIni(QStringLiteral("[Basic]\nLogo=c:\\logo.bmp\nInit=300\n"));
    const QString path = logo ? rig.box.driveC() + QStringLiteral("/logo.bmp") : rig.box.inWindowsDir(file);
    // A FIFO, a folder or a link cannot be made under a name that is already taken.
    QFile::remove(path);
    if (kind == QLatin1String("cut") || kind == QLatin1String("text"))
        QVERIFY(WriteFileBytes(path, kind == QLatin1String("text") ? QByteArray("not a picture\n") : cutOffBitmap()));
    else
        QVERIFY(MakeOddFile(path, kind));

    // Opening a FIFO to read normally waits for a writer, and /dev/zero has no end, so a start
    // that read either like an ordinary file would not be done within the second.
    QElapsedTimer timer;
    timer.start();
    rig.start();
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(rig.form().Radiou.RadioOn);
    // The power-on bytes come before the tuning, so only the last seven are compared. Only the
    // logo rows have a readable radio.ini with Init=300; in the others the default of 220 holds.
    QCOMPARE(rig.adapter(2).received().right(7), TuneBytes(logo ? 300 : 220));
    // If no box was shown, value(0) gives an empty request, and the comparison fails instead of
    // reading past the list's end. Without a Logo entry the message ends with no file name.
    QCOMPARE(rig.messages.shown.value(0).text,
             QStringLiteral("Cannot load the logo resource bitmap file ") + (logo ? QStringLiteral("c:\\logo.bmp") : QString()));
}

void TestRadiouFiles::settingsReachedThroughALink()
{
    RadioRig rig;
    rig.adapter(2);
    // The target lies outside the Windows folder, so both folders can be checked for stray files
    // at the end.
    const QString target = rig.box.root() + QStringLiteral("/dotfiles/tunora/radio.ini");
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Basic]\nPageNO=5\nInit=300\n");
    file.close();
    const QString link = rig.box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(QFile::link(target, link));

    TMainForm& form = rig.start();
    QCOMPARE(form.Radiou.Page, int16_t(5));
    // All bytes received are compared: power on, then a single tuning to the 300 that stands only
    // in the linked file.
    QCOMPARE(rig.adapter(2).received(), PowerOnBytes() + TuneBytes(300));
    QTest::mouseClick(form.Form()->NPage, Qt::LeftButton);
    QVERIFY(rig.close());

    // Saving by renaming a new file over this name would put a plain file in the link's place and
    // leave the target as it was.
    QVERIFY(QFileInfo(link).isSymLink());
    const QByteArray written = ReadFileBytes(target);
    QVERIFY(written.contains("PageNO=6"));
    QVERIFY(written.contains("Port=2"));
    // Hidden and System widen the listing, so a temporary file left behind by the save would show
    // up too.
    QCOMPARE(QDir(rig.box.windowsDir()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("radio.ini")});
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("radio.ini")});
}

void TestRadiouFiles::driveCWithoutWindowsDirectory()
{
    RadioRig rig;
    rig.adapter(2);
    const QString drive = rig.box.root() + QStringLiteral("/empty-drive");
    QVERIFY(QDir().mkpath(drive));
    // Must stand before the start, which is when the program first looks for its settings.
    DriveCMapping mapping(drive);
    rig.start();
    QVERIFY(rig.close());
    QVERIFY(settingsBoxes(rig).isEmpty());
    const QByteArray ini = ReadFileBytes(drive + QStringLiteral("/WINDOWS/radio.ini"));
    // With no file to read, the defaults are written out. QVERIFY2 names the key that is missing.
    for (const char* key : {"Port=2", "PageNO=1", "Init=220", "SampleRate=11025"})
        QVERIFY2(ini.contains(key), key);
    QVERIFY(QFileInfo(drive + QStringLiteral("/WINDOWS/SYSTEM")).isDir());
}

void TestRadiouFiles::driveCThatCannotHoldIt()
{
    RadioRig rig;
    rig.adapter(2);
    const QString drive = rig.box.root() + QStringLiteral("/read-only-drive");
    QVERIFY(QDir().mkpath(drive));
    // The folder can be listed and entered, but nothing can be made in it. Root is not held by
    // these bits, so the test needs an ordinary user.
    QVERIFY(QFile::setPermissions(drive, QFile::ReadOwner | QFile::ExeOwner));
    DriveCMapping mapping(drive);
    rig.start();
    // QCOMPARE leaves the test when it fails, so the results are kept here and compared only once
    // the folder is writable again.
    const QStringList told = settingsBoxes(rig);
    const bool on = rig.form().Radiou.RadioOn;
    QVERIFY(rig.close());
    QFile::setPermissions(drive, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(told, QStringList{notKept(QStringLiteral("The folder %1/WINDOWS cannot be created: Permission denied.")
                                           .arg(drive))});
    QVERIFY(on);
    QVERIFY(!QFileInfo::exists(drive + QStringLiteral("/WINDOWS")));
}

// Makes a QApplication, which the widgets need. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRadiouFiles)
#include "tst_radiou_files.moc"

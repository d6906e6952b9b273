// The first-start helper of scripts/run: the product's logo for a radio.ini without one.
#include "platform/gdi/bitmap.h"
#include "platform/profile/privateprofile.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QProcess>
#include <QTest>

class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void givesTheLogoOnlyWhereNoneIsNamed();
};

namespace {

int runTool()
{
    QProcess tool;
    tool.start(QStringLiteral(TUNORA_BIN_DIR "/radio-first-start"), {});
    // A tool that cannot start, runs past ten seconds or crashes gives -1, so the callers'
    // comparison with 0 fails for these as well as for an error exit code.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

void TestFirstStart::givesTheLogoOnlyWhereNoneIsNamed()
{
    TestSandbox box;
    // The section exists but has no Logo entry, which is the case where one must be added. Port is
    // there to show that the other entries survive.
    QVERIFY(WriteFileBytes(box.inWindowsDir(QStringLiteral("radio.ini")), "[Basic]\r\nPort=3\r\n"));
    QCOMPARE(runTool(), 0);
    QCOMPARE(plat::GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Logo"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("C:\\RADIO\\LOGO.BMP"));
    QCOMPARE(plat::GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("3"));
    // The entry alone is not enough: the bitmap must lie at the matching place on the sandbox's
    // drive C and load.
    plat::Bitmap logo;
    QVERIFY(logo.LoadFromFile(box.driveC() + QStringLiteral("/RADIO/LOGO.BMP")));
    QCOMPARE(logo.Width(), 124);

    // A logo of the user's own stays.
    QVERIFY(plat::WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Logo"), QStringLiteral("c:\\mine.bmp"),
                                            QStringLiteral("radio.ini")));
    // With nothing to add, the tool must still exit with 0.
    QCOMPARE(runTool(), 0);
    QCOMPARE(plat::GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Logo"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("c:\\mine.bmp"));
}

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_first_start.moc"

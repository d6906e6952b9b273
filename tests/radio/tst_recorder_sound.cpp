// The recorder on real sound: the private PulseAudio that scripts/test starts, through
// ALSA's pulse plugin, a tone played into its null sink and recorded from the sink's
// monitor; the saved file judged by soxi and sox.
#include "recordertest.h"

#include "alsatestconfig.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace radio;
using namespace recordertest;

namespace {
constexpr int16_t kInit = 300;

// sox's RMS amplitude of a file, 0 to 1; -1 when sox cannot tell.
double rmsAmplitude(const QString& path)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    sox.waitForFinished(10000);
    const QString report = QString::fromUtf8(sox.readAllStandardError());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("RMS\\s+amplitude:\\s+([0-9.]+)")).match(report);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
}
} // namespace

class TestRecorderSound : public QObject
{
    Q_OBJECT
private slots:
    void recordTheSinkThenPlayItBack();

private:
    AlsaTestConfig mAlsa;
};

void TestRecorderSound::recordTheSinkThenPlayItBack()
{
    RadioRig rig;
    // After the rig, which points the sound at no device.
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    // The null sink's monitor carries what is played into the sink.
    qputenv("PULSE_SINK", "tunora_null");
    qputenv("PULSE_SOURCE", "tunora_null.monitor");
    rig.useRealSound();
    AdapterSimulator& sim = rig.adapter(2);
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=%1\n").arg(kInit));
    TMainForm& form = rig.start();

    const QString tone = rig.box.root() + QStringLiteral("/tone.wav");
    QProcess synth;
    synth.start(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("11025"),
                                        QStringLiteral("-c"), QStringLiteral("1"), tone, QStringLiteral("synth"),
                                        QStringLiteral("6"), QStringLiteral("sine"), QStringLiteral("440")});
    QVERIFY(synth.waitForFinished(10000) && synth.exitCode() == 0);
    QProcess player;
    player.start(QStringLiteral("paplay"), {tone});
    QVERIFY(player.waitForStarted(5000));
    const auto stopPlayer = qScopeGuard([&] {
        player.kill();
        player.waitForFinished(2000);
    });
    spin(500);

    press(form, btRecord);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    spin(2000);
    press(form, btStop);
    QVERIFY(rig.messages.shown.size() <= 1); // the missing logo's notice at most

    const QString saved = rig.box.root() + QStringLiteral("/radio.wav");
    rig.fileDialogs.answers << saved;
    form.Files().SaveAs1Click();
    const double seconds = soxi(QStringLiteral("-D"), saved).toDouble();
    QVERIFY2(seconds > 1.8 && seconds < 2.2, qPrintable(QString::number(seconds)));
    const double rms = rmsAmplitude(saved);
    QVERIFY2(rms > 0.01, qPrintable(QString::number(rms)));

    // Played back, the receiver goes off and comes back on at the end.
    sim.clearLog();
    press(form, btPlay);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QCOMPARE(sim.received(), PowerOffBytes());
    QVERIFY(spinUntil([&form] { return form.Radiou.MediaState == btStop; }, 6000));
    QCOMPARE(sim.received(), PowerOffBytes() + PowerOnBytes() + TuneBytes(kInit));
}

QTEST_MAIN(TestRecorderSound)
#include "tst_recorder_sound.moc"

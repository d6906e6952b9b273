// TMixer on real mixers through alsa-lib: the test sound card (changed by amixer in
// another process), a private PulseAudio server, and no card at all.
#include "devices/mixer.h"
#include "platform/audio/mixeralsa.h"
#include "testcard.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace plat;

namespace {

// Sets environment variables for a scope and restores them.
class EnvScope
{
public:
    // Goes from the last saved value to the first, so a variable changed twice in one scope ends
    // with the value from before the scope. A null value stands for a variable that was not set;
    // it is removed again, not left behind as an empty one.
    ~EnvScope()
    {
        for (auto it = mSaved.crbegin(); it != mSaved.crend(); ++it)
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
    }
    void set(const char* name, const QByteArray& value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char* name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    // Has to run before the change, as it records what the variable holds now.
    void save(const char* name)
    {
        mSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> mSaved;
};

// Everything written to standard error (by alsa-lib, by us) while it lives.
class StderrCapture
{
public:
    // Redirects the file descriptor itself, so text that a C library prints is caught as well. The
    // flush comes first: text still buffered from before would otherwise land in the file.
    StderrCapture()
    {
        mFile.open();
        fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        dup2(mFile.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    // Ends the capture, so later output is not in the result. The duplicated descriptor shares its
    // file position with mFile, which therefore stands behind the captured text and has to go back
    // to 0 before reading.
    QString text()
    {
        restore();
        mFile.seek(0);
        return QString::fromUtf8(mFile.readAll());
    }

private:
    // Called by both text() and the destructor; mSaved at -1 makes the second call do nothing. The
    // flush has to come before dup2, while buffered text still goes to the file.
    void restore()
    {
        if (mSaved < 0)
            return;
        fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
        mSaved = -1;
    }
    QTemporaryFile mFile;
    int mSaved = -1;
};

struct Line
{
    TMixerDstType dst;
    TMixerSrcType src;
    int16_t controlNo;
    const char* name;
};

void Configure(TMixer& m, const Line& line)
{
    m.SetDeviceDstType(line.dst);
    m.SetDeviceSrcType(line.src);
    m.SetControlNo(line.controlNo);
    m.SetComponentShortName(line.name);
    m.SetComponentLongName(line.name);
}

// The lines the radio binds, as its main window sets them up.
const Line kRadioOut{PLAYBACK, LINE_IN_SRC, 0, "LINE"};
const Line kRecordingDestination{RECORDING, MASTER_VOLUME_SRC, 100, ""};

} // namespace

// The tests create the AlsaMixer, then the override that makes it the current service, then the
// TMixer. Destruction runs the other way, so the TMixer goes while the service it was opened on
// still exists.
class TestMixerAlsa : public QObject
{
    Q_OBJECT

private slots:
    void radioLines_data();
    void radioLines();
    void writingBackWhatWasRead();
    void changesByAmixer();
    void recordingSelect_data();
    void recordingSelect();
    void listSources();
    void pulseAudioMaster();
    void noCard_data();
    void noCard();
};

// A row bound by name expects ControlNo() to be rewritten to the line found, for instance from 0
// to 2. A row bound by type expects it to stay 0 while BoundLineNo() gives the line. Rows with
// control number 100 expect 100 from both. min and max are the card's own steps, which need not
// start at 0: Line playback runs from 5 to 36.
void TestMixerAlsa::radioLines_data()
{
    QTest::addColumn<bool>("headphone"); // the card lists Headphone before PCM
    QTest::addColumn<int>("dst");
    QTest::addColumn<int>("src");
    QTest::addColumn<int>("controlNo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("controlNoAfter");
    QTest::addColumn<int>("boundLineNo");
    QTest::addColumn<QString>("element");
    QTest::addColumn<long>("min");
    QTest::addColumn<long>("max");

    QTest::newRow("master volume") << false << int(PLAYBACK) << int(MASTER_VOLUME_SRC) << 100 << "" << 100 << 100
                                   << "Master Playback Volume" << 0L << 31L;
    QTest::newRow("radio playback, by name") << false << int(PLAYBACK) << int(LINE_IN_SRC) << 0 << "LINE" << 2 << 2
                                             << "Line Playback Volume" << 5L << 36L;
    QTest::newRow("wave playback, by type") << false << int(PLAYBACK) << int(WAVE_OUT_SRC) << 0 << "WAVE" << 0 << 1
                                            << "PCM Playback Volume" << 0L << 255L;
    QTest::newRow("radio recording, by name") << false << int(RECORDING) << int(LINE_IN_SRC) << 0 << "LINE" << 3 << 3
                                              << "Line Capture Volume" << 0L << 15L;
    QTest::newRow("recording destination") << false << int(RECORDING) << int(MASTER_VOLUME_SRC) << 100 << "" << 100
                                           << 100 << "Capture Volume" << 0L << 63L;
    // Headphone pushes the later playback lines down by one: Line from 2 to 3, and PCM in the next
    // row from 1 to 2.
    QTest::newRow("radio playback after Headphone, by name") << true << int(PLAYBACK) << int(LINE_IN_SRC) << 0
                                                             << "LINE" << 3 << 3 << "Line Playback Volume" << 5L << 36L;
    QTest::newRow("wave playback after Headphone, by type") << true << int(PLAYBACK) << int(WAVE_OUT_SRC) << 0
                                                            << "WAVE" << 0 << 2 << "PCM Playback Volume" << 0L << 255L;
}

void TestMixerAlsa::radioLines()
{
    QFETCH(bool, headphone);
    QFETCH(int, dst);
    QFETCH(int, src);
    QFETCH(int, controlNo);
    QFETCH(QString, name);
    QFETCH(int, controlNoAfter);
    QFETCH(int, boundLineNo);
    QFETCH(QString, element);
    QFETCH(long, min);
    QFETCH(long, max);

    TestCard card(TestCard::Capture::SourceList, TestCard::Master::Present,
                  headphone ? TestCard::Headphone::Present : TestCard::Headphone::Absent);
    QVERIFY2(card.isValid(), qPrintable(card.error()));
    AlsaMixer mixer;
    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer m;
    QCOMPARE(m.MixerName(), QString("Tunora Test Mixer"));
    QCOMPARE(m.IOAddress(), int16_t(0x220));
    // qPrintable() points into a temporary that lives until the end of this statement, which
    // covers the whole call.
    Configure(m, Line{TMixerDstType(dst), TMixerSrcType(src), int16_t(controlNo), qPrintable(name)});
    QVERIFY(m.Open());
    QCOMPARE(int(m.ControlNo()), controlNoAfter);
    QCOMPARE(int(m.BoundLineNo()), boundLineNo);

    // The channel count comes from the card, so every channel of the element is compared. At 65535
    // and 0 each has to reach the end of its own range, for Line playback 36 and 5.
    const int channels = int(TestCard::values(element).size());
    m.SetVolume(65535);
    QCOMPARE(TestCard::values(element), QList<long>(channels, max));
    QCOMPARE(m.GetVolume(), 65535);
    m.SetVolume(0);
    QCOMPARE(TestCard::values(element), QList<long>(channels, min));
    QCOMPARE(m.GetVolume(), 0);
}

void TestMixerAlsa::writingBackWhatWasRead()
{
    TestCard card;
    QVERIFY2(card.isValid(), qPrintable(card.error()));
    AlsaMixer mixer;
    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer wave;
    Configure(wave, Line{PLAYBACK, WAVE_OUT_SRC, 0, "WAVE"});
    QVERIFY(wave.Open());
    QVERIFY(TestCard::setValues("PCM Playback Volume", {17, 17}));
    // The change is made outside the mixer object, so the value is polled with the event loop
    // running. 17 of 255 reads as 4369, and writing 4369 has to give 17 again.
    QTRY_COMPARE(wave.GetVolume(), 17 * 257); // 0..255 has steps of 257
    wave.SetVolume(wave.GetVolume());
    QCOMPARE(TestCard::values("PCM Playback Volume"), QList<long>({17, 17}));

    // Channels that differ read as the louder; written back, both take it.
    TMixer master;
    Configure(master, Line{PLAYBACK, MASTER_VOLUME_SRC, 100, ""});
    QVERIFY(master.Open());
    QVERIFY(TestCard::setValues("Master Playback Volume", {10, 31}));
    QTRY_COMPARE(master.GetVolume(), 65535);
    master.SetVolume(master.GetVolume());
    QCOMPARE(TestCard::values("Master Playback Volume"), QList<long>({31, 31}));
}

void TestMixerAlsa::changesByAmixer()
{
    TestCard card;
    QVERIFY2(card.isValid(), qPrintable(card.error()));
    AlsaMixer mixer;
    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer radio;
    Configure(radio, kRadioOut);
    QStringList log;
    radio.OnVolumeChange = [&](int32_t v) { log << QStringLiteral("volume %1").arg(v); };
    radio.OnMuteChange = [&](bool b) { log << QStringLiteral("mute %1").arg(b ? "on" : "off"); };
    QVERIFY(radio.Open());
    // Open() itself reports the starting state, volume first: (20 - 5) * 65535 / 31 is 31710.48,
    // which gives 31710.
    QCOMPARE(log, QStringList({"volume 31710", "mute off"})); // Line starts at 20 of 5..36
    log.clear();

    QCOMPARE(TestCard::amixer({"-q", "sset", "Line", "100%"}), 0);
    // The command has finished, but no event may arrive before the event loop runs, as it does in
    // QTRY_COMPARE.
    QVERIFY(log.isEmpty());
    QTRY_COMPARE(log, QStringList({"volume 65535"}));
    QTest::qWait(150);
    QCOMPARE(log.size(), 1);

    // Other controls of the card, the line's recording side included, fire nothing.
    QCOMPARE(TestCard::amixer({"-q", "sset", "CD", "50%", "unmute"}), 0);
    QCOMPARE(TestCard::amixer({"-q", "sset", "Line", "cap"}), 0);
    QVERIFY(TestCard::setValues("Line Capture Volume", {1, 1}));
    QTest::qWait(300);
    QCOMPARE(log, QStringList({"volume 65535"}));

    QCOMPARE(TestCard::amixer({"-q", "sset", "Line", "mute"}), 0);
    QTRY_COMPARE(log, QStringList({"volume 65535", "mute on"}));
}

// The mask picks a source by its bit: 4 is bit 2, the third source, and 2 is bit 1, the second.
// The switch starts at {1, 0} in each row. Value 2 expects {1, 1} and value 1 expects {0, 1}: the
// second channel ends up on in both, and only the first tells them apart. Value 0 leaves the pair
// as it was.
void TestMixerAlsa::recordingSelect_data()
{
    QTest::addColumn<TestCard::Capture>("capture");
    QTest::addColumn<int>("mixerSelect");
    QTest::addColumn<int>("onOffSwitch");
    QTest::addColumn<QStringList>("capturing");
    QTest::addColumn<QList<long>>("captureSwitch");

    // With a capture-source list the recording sources are Mic, CD, Line, in its order.
    const auto list = TestCard::Capture::SourceList;
    QTest::newRow("third source, switch on") << list << 4 << 2 << QStringList{"Line"} << QList<long>{1, 1};
    QTest::newRow("second source, switch off") << list << 2 << 1 << QStringList{"CD"} << QList<long>{0, 1};
    QTest::newRow("every source written: the first, switch untouched")
        << list << 0 << 0 << QStringList{"Mic"} << QList<long>{1, 0};
    QTest::newRow("plain capture switches: every source on, whatever the mask")
        << TestCard::Capture::Switches << 4 << 2 << QStringList{"Mic", "CD", "Line"} << QList<long>{1, 1};
}

void TestMixerAlsa::recordingSelect()
{
    QFETCH(TestCard::Capture, capture);
    QFETCH(int, mixerSelect);
    QFETCH(int, onOffSwitch);
    QFETCH(QStringList, capturing);
    QFETCH(QList<long>, captureSwitch);

    TestCard card(capture);
    QVERIFY2(card.isValid(), qPrintable(card.error()));
    QCOMPARE(TestCard::amixer({"-q", "sset", "CD", "cap"}), 0);
    QVERIFY(TestCard::setValues("Capture Switch", {1, 0}));

    AlsaMixer mixer;

    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer in;
    Configure(in, kRecordingDestination);
    in.SetMixerSelect(int16_t(mixerSelect));
    in.SetOnOffSwitch(int16_t(onOffSwitch));
    QVERIFY(in.Open());
    QVERIFY(in.Close());

    // Read after Close(), so the selection made for Open() has to outlast it.
    QCOMPARE(TestCard::capturing(), capturing);
    QCOMPARE(TestCard::values("Capture Switch"), captureSwitch);
}

void TestMixerAlsa::listSources()
{
    TestCard card;
    QVERIFY2(card.isValid(), qPrintable(card.error()));
    AlsaMixer mixer;
    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer m;
    QStringList playback;
    QVERIFY(m.ListSources(playback));
    QCOMPARE(playback, QStringList({"PCM", "Line", "CD", "Mic"}));
    // Nothing has called Open() here: ListSources() opens the mixer itself and leaves it open.
    QVERIFY(m.IsOpen());
    m.SetDeviceDstType(RECORDING);
    QStringList recording;
    QVERIFY(m.ListSources(recording));
    QCOMPARE(recording, QStringList({"Mic", "CD", "Line"}));
    QVERIFY(m.IsOpen());
}

void TestMixerAlsa::pulseAudioMaster()
{
    const QByteArray server = qgetenv("TUNORA_TEST_PULSE_SERVER");
    if (server.isEmpty())
        QSKIP("no private PulseAudio server (TUNORA_TEST_PULSE_SERVER is set by scripts/test)");
    EnvScope env;
    // Child processes inherit this environment, so it has to be in place before the first amixer
    // call for both sides to reach the same server.
    env.set("PULSE_SERVER", server);
    env.set("TUNORA_MIXER", "pulse");
    env.unset("ALSA_CONFIG_PATH");

    auto pulseAmixer = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("amixer"), QStringList{"-q", "-D", "pulse"} + args);
    };
    QCOMPARE(pulseAmixer({"sset", "Master", "100%"}), 0);
    // The server is shared with the other sound tests: leave it as it was found.
    const auto restore = qScopeGuard([&] { pulseAmixer({"sset", "Master", "100%"}); });

    // Created after the guard and so destroyed before the guard's amixer call runs. env is older
    // than both, so that last call still reaches the private server.
    AlsaMixer mixer;

    const plat::Service<plat::MixerManager>::Override useMixer(mixer);
    TMixer master;
    Configure(master, Line{PLAYBACK, MASTER_VOLUME_SRC, 100, ""});
    QList<int32_t> changes;
    master.OnVolumeChange = [&](int32_t v) { changes << v; };
    QVERIFY(master.Open());
    QTRY_COMPARE(master.GetVolume(), 65535);

    changes.clear();
    QCOMPARE(pulseAmixer({"sset", "Master", "40%"}), 0);
    // 40 percent of 65535 is 26214; the tolerance of 1 allows for rounding between the two scales.
    // Looking at the last event only lets intermediate ones pass.
    QTRY_VERIFY(!changes.isEmpty() && qAbs(changes.last() - 26214) <= 1);
    QVERIFY(qAbs(master.GetVolume() - 26214) <= 1);

    // The server's scale has 65537 steps, more than ours: a value read and written back
    // must still leave the server's step where it was.
    QCOMPARE(pulseAmixer({"sset", "Master", "32768"}), 0);
    // 32768 of 65536 is 32767.5 on our scale and reads as 32768. Plain scaling back gives
    // 32768.50001, which rounds to the server's step 32769, so a simple proportion in SetVolume()
    // would fail here.
    QTRY_COMPARE(master.GetVolume(), 32768);
    master.SetVolume(master.GetVolume());
    QProcess amixer;
    amixer.start("amixer", {"-D", "pulse", "sget", "Master"});
    QVERIFY(amixer.waitForFinished());
    const QString text = QString::fromUtf8(amixer.readAllStandardOutput());
    QCOMPARE(text.count(QRegularExpression("Playback 32768 \\[")), 2);
}

void TestMixerAlsa::noCard_data()
{
    QTest::addColumn<QString>("card"); // TUNORA_MIXER; empty: the first card, else "default"

    QTest::newRow("named control that does not exist") << "nosuchcard";
    QTest::newRow("card number that does not exist") << "hw:97";
    QTest::newRow("no card in the machine") << "";
}

void TestMixerAlsa::noCard()
{
    QFETCH(QString, card);

    // The machine's configuration without any sound server to fall back on.
    QTemporaryDir dir;
    QFile config(dir.filePath("asoundrc"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The exclamation mark replaces the standard definition of the default control instead of
    // merging with it, so the name "default" leads to card 97 and fails too. Closing the file
    // flushes it before alsa-lib reads it.
    config.write("</usr/share/alsa/alsa.conf>\nctl.!default { type hw card 97 }\n");
    config.close();
    EnvScope env;
    env.set("ALSA_CONFIG_PATH", QFile::encodeName(config.fileName()));
    env.unset("PULSE_SERVER");
    if (card.isEmpty())
        env.unset("TUNORA_MIXER");
    else
        env.set("TUNORA_MIXER", card.toUtf8());
    if (card.isEmpty() && AlsaMixer::CardName() != "default")
        QSKIP("this machine has a sound card");

    // Qt warnings fail the test through this line, while text that alsa-lib prints straight to
    // standard error is caught by StderrCapture. Failing quietly is part of what is tested.
    QTest::failOnWarning(QRegularExpression(".*"));
    StderrCapture errors;
    {
        AlsaMixer mixer;
        const plat::Service<plat::MixerManager>::Override useMixer(mixer);
        TMixer m;
        m.SetControlNo(100);
        QVERIFY(!m.Open());
        QVERIFY(!m.IsOpen());
        QCOMPARE(m.GetVolume(), 0);
        QStringList names;
        QVERIFY(!m.ListSources(names));
        QVERIFY(names.isEmpty());
        QCOMPARE(m.MixerName(), QString());
    }
    // Read after the block has ended, so anything printed while the mixer is destroyed counts too.
    QCOMPARE(errors.text(), QString());
}

QTEST_GUILESS_MAIN(TestMixerAlsa)
#include "tst_mixer_alsa.moc"

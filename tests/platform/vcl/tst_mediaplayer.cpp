/*
 * Runs `TMediaPlayer` on a fake sound device and a virtual clock, so seconds of playing and
 * recording pass without real waiting. A test typically builds a `Rig`, names a file on the
 * sandbox's C drive, opens it and moves time with `clock.Advance`. The notice that a run has ended
 * comes through the event loop, which is why tests wait for it with `QTRY_COMPARE`. `initTestCase`
 * writes the sound files the tests share, and tests that save first switch to another file name,
 * so the shared files keep their contents. The `sox` and `soxi` programs make one input and
 * measure the saved results independently of the player's own code.
 */
#include "platform/vcl/mediaplayer.h"

#include "platform/audio/fakewavebackend.h"
#include "platform/core/virtualclock.h"
#include "../audio/wavbytes.h"
#include "sandbox.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

using namespace wavbytes;

namespace {
// A player on the fake sound device, keeping time on a virtual clock.
struct Rig
{
    Rig()
    {
        auto backend = std::make_unique<plat::FakeWaveBackend>(clock);
        // The plain pointer must be taken before the move below gives the backend to the player.
        // It stays usable for as long as the player keeps the backend.
        fake = backend.get();
        player = std::make_unique<TMediaPlayer>(std::move(backend));
        // `NotifyValue` is read inside the handler, so the list holds the value as it stood when
        // each notice arrived.
        player->OnNotify = [this](QObject*) { notices.append(player->NotifyValue()); };
    }

    // The order of these members matters: the clock is built before the override and the player
    // that use it, and is destroyed after them.
    plat::VirtualClock clock;
    plat::Service<plat::TickSource>::Override useClock{clock};
    plat::FakeWaveBackend* fake = nullptr;
    std::unique_ptr<TMediaPlayer> player;
    QList<TMPNotifyValues> notices;
};

// Makes a repeating ramp of 50 byte values around 0x80, the silent middle of unsigned 8-bit sound.
// Byte 0 is 128 - 25 = 103, byte 49 is 152, and byte 50 is 103 again.
QByteArray toneBytes(int bytes)
{
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        b[i] = char(0x80 + (i % 50) - 25);
    return b;
}

// Gives the program's trimmed output, or "failed" when its exit code is not 0. A caller that
// passes `output` gets the bytes there; they have then been read, so the returned string is empty
// on success.
QString run(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() : QStringLiteral("failed");
}

// Drops the WAV header and leaves the samples in the file's own encoding, since no other is asked
// for. Offsets into the result therefore count sample bytes from 0.
QByteArray rawSamples(const QString& path)
{
    QByteArray out;
    run(QStringLiteral("sox"), {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")}, &out);
    return out;
}

// The text "failed" converts to 0.0, so a file that `soxi` cannot read misses the expected
// duration instead of passing.
double soxiSeconds(const QString& path)
{
    return run(QStringLiteral("soxi"), {QStringLiteral("-D"), path}).toDouble();
}
} // namespace

class TestMediaPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enabling_data();
    void enabling();
    void pressRunsHandlersAroundTheAction();
    void pressByProgramWorksOnDisabledButton();
    void closedPlayerRaises_data();
    void closedPlayerRaises();
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();
    void templateAndEnd();
    void playOfTheTemplateReachesTheOutput();
    void seekLandsOnTheTimeSought_data();
    void seekLandsOnTheTimeSought();
    void oneQueuedNotificationPerRun_data();
    void oneQueuedNotificationPerRun();
    void notifySettingAppliesToNextCommand();
    void recordIntoTemplateAndSave();
    void recordAppendsOrInserts_data();
    void recordAppendsOrInserts();
    void recordWhilePlayingGoesOnFromThere();
    void saveThatCannotBeWritten();
    void soundCardCheckOnTemplate();
    void buttonBarClicks();

private:
    // Gives the real path of a file that the player knows as `c:\name`. The shared files are
    // written in capitals and opened in small letters, so the player's lookup has to ignore case.
    QString host(const QString& name) const { return mSandbox.driveC() + QLatin1Char('/') + name; }
    void writeFile(const QString& name, const QByteArray& bytes);

    TestSandbox mSandbox;
};

void TestMediaPlayer::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(host(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void TestMediaPlayer::initTestCase()
{
    // Stereo at 8 bits takes 2 bytes a frame, so these 4 bytes are 2 frames, about 0.18 ms. The
    // player reports that as a length of 0 ms, although there is sound data in the file.
    writeFile(QStringLiteral("TEMPLATE.WAV"), riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    // 11025 frames of 2 bytes are 22050 bytes, exactly one second.
    writeFile(QStringLiteral("ONESEC.WAV"), riff(pcm(2, 11025, 8) + chunk("data", toneBytes(22050))));
    // The five-second file comes from a program of its own, not from our writer.
    QCOMPARE(run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("11025"),
                                        QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("8"),
                                        host(QStringLiteral("FIVESEC.WAV")), QStringLiteral("synth"), QStringLiteral("5"),
                                        QStringLiteral("sine"), QStringLiteral("300")}),
             QString());
    // The sizes in this header agree with each other: 11025 frames of 4 bytes make 44100 bytes a
    // second. What remains for the player to refuse is the float sample format.
    writeFile(QStringLiteral("FLOAT.WAV"), riff(fmt(3, 1, 11025, 44100, 4, 32) + chunk("data", QByteArray(8, '\0'))));
    writeFile(QStringLiteral("TEXT.WAV"), "not a sound at all");
    // With a rate of 0 no number of frames can be turned into a time, so opening has to fail.
    writeFile(QStringLiteral("RATE0.WAV"), riff(fmt(1, 2, 0, 0, 2, 8) + chunk("data", QByteArray(4, '\x80'))));
}

using Presses = QList<int>;
// The steps start at 100 to stay clear of the button numbers, so one list of ints can mix both.
enum Step { kOpen = 100, kClose, kCancelNext, kFailPlay, kAdvance1500 };

void TestMediaPlayer::enabling_data()
{
    QTest::addColumn<Presses>("steps");
    QTest::addColumn<bool>("play");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("record");
    QTest::newRow("closed") << Presses{} << false << false << false;
    QTest::newRow("opened") << Presses{kOpen} << true << false << true;
    QTest::newRow("Play") << Presses{kOpen, btPlay} << false << true << false;
    QTest::newRow("Record") << Presses{kOpen, btRecord} << false << true << false;
    // Enabling follows the press and not the action: the handler stops the play, yet the buttons
    // change as if it had started.
    QTest::newRow("Play cancelled by the handler") << Presses{kOpen, kCancelNext, btPlay} << false << true << false;
    QTest::newRow("Play then Stop") << Presses{kOpen, btPlay, btStop} << true << false << true;
    QTest::newRow("Record then Next") << Presses{kOpen, btRecord, btNext} << true << false << true;
    QTest::newRow("Play then Prev") << Presses{kOpen, btPlay, btPrev} << true << false << true;
    QTest::newRow("play ends by itself") << Presses{kOpen, btPlay, kAdvance1500} << true << false << true;
    // A play that the device refuses leaves the buttons as `Open` set them.
    QTest::newRow("failed Play: no enabling") << Presses{kOpen, kFailPlay, btPlay} << true << false << true;
    QTest::newRow("closed after playing") << Presses{kOpen, btPlay, kClose} << false << false << false;
}

void TestMediaPlayer::enabling()
{
    QFETCH(Presses, steps);
    QFETCH(bool, play);
    QFETCH(bool, stop);
    QFETCH(bool, record);
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    bool cancelNext = false;
    // The flag is cleared on use, so `kCancelNext` cancels one press and later presses act
    // normally.
    rig.player->OnClick = [&](QObject*, TMPBtnType, bool& DoDefault) {
        DoDefault = !cancelNext;
        cancelNext = false;
    };
    for (int step : steps) {
        switch (step) {
        case kOpen: rig.player->Open(); break;
        case kClose: rig.player->Close(); break;
        case kCancelNext: cancelNext = true; break;
        case kFailPlay: rig.fake->playFailure = QStringLiteral("busy"); break;
        // The file lasts 1000 ms, so 1500 ms passes its end. Waiting for the notice lets the event
        // loop run before the buttons are read.
        case kAdvance1500: rig.clock.Advance(1500); QTRY_COMPARE(rig.notices.size(), 1); break;
        default: rig.player->Click(TMPBtnType(step));
        }
    }
    const TButtonSet enabled = rig.player->EnabledButtons();
    QCOMPARE(enabled.Contains(btPlay), play);
    QCOMPARE(enabled.Contains(btStop), stop);
    QCOMPARE(enabled.Contains(btRecord), record);
}

void TestMediaPlayer::pressRunsHandlersAroundTheAction()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    QStringList log;
    bool cancel = false;
    rig.player->OnClick = [&](QObject* sender, TMPBtnType button, bool& DoDefault) {
        QCOMPARE(sender, rig.player.get());
        QVERIFY(DoDefault);
        log << QStringLiteral("click %1 %2").arg(button).arg(rig.player->Mode() == TMPModes::mpPlaying);
        DoDefault = !cancel;
    };
    rig.player->OnPostClick = [&](QObject*, TMPBtnType button) {
        log << QStringLiteral("post %1 %2").arg(button).arg(rig.player->Mode() == TMPModes::mpPlaying);
    };
    rig.player->Click(btPlay);
    // The second number tells whether the player was playing: not yet in `OnClick`, already in
    // `OnPostClick`. Play is button 0, Stop is button 2.
    QCOMPARE(log, QStringList({"click 0 0", "post 0 1"}));
    log.clear();
    cancel = true;
    rig.player->Click(btStop);
    // A cancelled press runs neither the action nor `OnPostClick`, so the log has one entry and
    // the sound plays on.
    QCOMPARE(log, QStringList({"click 2 1"}));
    QCOMPARE(rig.player->Mode(), TMPModes::mpPlaying);
}

void TestMediaPlayer::pressByProgramWorksOnDisabledButton()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    // The empty set does not hold back a press made by the program. That press then enables
    // buttons in the usual way, so Stop becomes available although it was taken out here.
    rig.player->SetEnabledButtons({});
    rig.player->Click(btPlay);
    QCOMPARE(rig.player->Mode(), TMPModes::mpPlaying);
    QVERIFY(!rig.player->EnabledButtons().Contains(btPlay));
    QVERIFY(rig.player->EnabledButtons().Contains(btStop));
}

void TestMediaPlayer::closedPlayerRaises_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("wasOpen");
    // The index into this list is also the index into `ops` in `closedPlayerRaises`. Both must
    // keep the same ten entries in the same order, or a row would test something other than its
    // name says.
    const char* names[] = {"Play", "StartRecording", "Stop", "Seek", "Next", "Previous", "Save", "Length", "Position", "press of Play"};
    for (int op = 0; op < 10; ++op) {
        QTest::addRow("%s, never opened", names[op]) << op << false;
        QTest::addRow("%s, after Close", names[op]) << op << true;
    }
}

void TestMediaPlayer::closedPlayerRaises()
{
    QFETCH(int, operation);
    QFETCH(bool, wasOpen);
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    if (wasOpen) {
        rig.player->Open();
        rig.player->Close();
    }
    TMediaPlayer& p = *rig.player;
    const std::function<void()> ops[] = {
        [&] { p.Play(); }, [&] { p.StartRecording(); }, [&] { p.Stop(); }, [&] { p.Seek(0); },
        [&] { p.Next(); }, [&] { p.Previous(); }, [&] { p.Save(); }, [&] { p.Length(); },
        [&] { p.Position(); }, [&] { p.Click(btPlay); },
    };
    // Calls on a closed player throw. On an open player a failed `Play` or `Save` sets `Error` and
    // returns, as other tests here rely on.
    QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, ops[operation]());
}

void TestMediaPlayer::openRefusesBadFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("float samples") << "c:\\float.wav";
    QTest::newRow("not RIFF") << "c:\\text.wav";
    QTest::newRow("rate 0") << "c:\\rate0.wav";
    QTest::newRow("missing file") << "c:\\nothere.wav";
    QTest::newRow("no such drive") << "q:\\x.wav";
}

void TestMediaPlayer::openRefusesBadFiles()
{
    QFETCH(QString, name);
    Rig rig;
    rig.player->SetFileName(name);
    // It stays empty when `Open` does not throw, and the first check after the block then fails.
    QString message;
    try {
        rig.player->Open();
    } catch (const EMCIDeviceError& e) {
        message = e.Message();
    }
    QVERIFY(!message.isEmpty());
    QCOMPARE(message, rig.player->ErrorMessage());
    QVERIFY(rig.player->Error() != 0);
    // A failed `Open` leaves the player closed, so `Length` raises just as on a player that was
    // never opened.
    QCOMPARE(rig.player->Mode(), TMPModes::mpNotReady);
    QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, rig.player->Length());
}

void TestMediaPlayer::templateAndEnd()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\template.wav"));
    rig.player->Open();
    QCOMPARE(rig.player->Length(), 0);
    QCOMPARE(rig.player->Position(), 0);

    // The template is still open here: opening again replaces the loaded sound without a `Close`
    // in between.
    rig.player->SetFileName(QStringLiteral("c:\\fivesec.wav"));
    rig.player->Open();
    QCOMPARE(rig.player->Length(), 5000);
    rig.player->Seek(rig.player->Length());
    QCOMPARE(rig.player->Position(), 5000);
    // Play at the end starts from the beginning.
    rig.player->Play();
    rig.clock.Advance(1000);
    QCOMPARE(rig.player->Position(), 1000);
    rig.player->Stop();
    // A seek past the end lands at the end.
    rig.player->Seek(99999);
    QCOMPARE(rig.player->Position(), 5000);
}

// The device test plays the 4-byte template: shorter than a millisecond, it is still a
// sound to play from its start, so a missing output shows.
void TestMediaPlayer::playOfTheTemplateReachesTheOutput()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\template.wav"));
    rig.player->Open();
    // Position and length both read 0 ms here, so a test for the end made in milliseconds would
    // take the start of the sound for its end and play nothing.
    rig.player->Play();
    QCOMPARE(rig.player->Error(), 0);
    QVERIFY(rig.fake->isPlaying());
    // 10 ms is far beyond the 0.18 ms that the two frames last.
    rig.clock.Advance(10);
    QTRY_COMPARE(rig.notices, QList<TMPNotifyValues>{TMPNotifyValues::nvSuccessful});
    // Played to its end, it starts again from the beginning.
    rig.fake->playFailure = QStringLiteral("no output");
    // The text is set on the fake device, so finding it in `ErrorMessage` shows that this second
    // `Play` got as far as the device.
    rig.player->Play();
    QCOMPARE(rig.player->ErrorMessage(), QStringLiteral("no output"));
}

void TestMediaPlayer::seekLandsOnTheTimeSought_data()
{
    QTest::addColumn<int>("ms");
    // 11025 frames a second: most times fall between two frames.
    for (int ms : {1, 999, 3592, 4999})
        QTest::addRow("%d ms", ms) << ms;
}

void TestMediaPlayer::seekLandsOnTheTimeSought()
{
    QFETCH(int, ms);
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\fivesec.wav"));
    rig.player->Open();
    rig.player->Seek(ms);
    // 3592 ms is 39601.8 frames. Frame 39601 lies at 3591.93 ms, so cutting off fractions both
    // ways would report 3591.
    QCOMPARE(rig.player->Position(), ms);
}

void TestMediaPlayer::oneQueuedNotificationPerRun_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<TMPNotifyValues>("expected");
    QTest::newRow("play to the end") << "end" << TMPNotifyValues::nvSuccessful;
    QTest::newRow("play stopped") << "stop" << TMPNotifyValues::nvAborted;
    QTest::newRow("play ended by a seek") << "seek" << TMPNotifyValues::nvSuperseded;
    QTest::newRow("device gone while playing") << "vanish" << TMPNotifyValues::nvFailure;
    QTest::newRow("play that cannot start") << "fail" << TMPNotifyValues::nvFailure;
    QTest::newRow("recording stopped") << "record stop" << TMPNotifyValues::nvAborted;
    QTest::newRow("device gone while recording") << "record vanish" << TMPNotifyValues::nvFailure;
}

void TestMediaPlayer::oneQueuedNotificationPerRun()
{
    QFETCH(QString, ending);
    QFETCH(TMPNotifyValues, expected);
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    if (ending == QLatin1String("fail"))
        rig.fake->playFailure = QStringLiteral("the device is busy");
    // The start of the name chooses the command and its last word the way it ends, so "stop" and
    // "record stop" share one branch below.
    const bool recording = ending.startsWith(QLatin1String("record"));
    recording ? rig.player->StartRecording() : rig.player->Play();
    // A play that cannot start is reported twice: in `Error` as soon as the call returns, and
    // later by a notice.
    QCOMPARE(rig.player->Error() != 0, ending == QLatin1String("fail"));
    // 300 ms is inside the one-second sound, so the run is still going when it is ended below. The
    // "end" row adds 800 ms and reaches 1100 ms, past the end.
    rig.clock.Advance(300);
    if (ending.endsWith(QLatin1String("stop")))
        rig.player->Stop();
    else if (ending == QLatin1String("seek"))
        rig.player->Seek(100);
    else if (ending.endsWith(QLatin1String("vanish")))
        rig.fake->Vanish();
    else if (ending == QLatin1String("end"))
        rig.clock.Advance(800);
    // Never inside a call: the notice waits for the event loop.
    QCOMPARE(rig.notices.size(), ending == QLatin1String("end") ? 1 : 0);
    // The play that ran out has its notice by the time `Advance` returns; the other endings still
    // need the event loop.
    QTRY_COMPARE(rig.notices.size(), 1);
    QCOMPARE(rig.notices.first(), expected);
    // Two more virtual seconds and a real turn of the event loop give a second notice the chance
    // to appear, so the count of 1 means something.
    rig.clock.Advance(2000);
    QTest::qWait(20);
    QCOMPARE(rig.notices.size(), 1);
}

void TestMediaPlayer::notifySettingAppliesToNextCommand()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    // The setting covers one command. The first `Play` and the `Stop` that ends it give no notice,
    // while the second `Play` gives one without being asked again.
    rig.player->SetNotify(false);
    rig.player->Play();
    rig.player->Stop();
    QTest::qWait(20);
    QCOMPARE(rig.notices.size(), 0);
    rig.player->Play();
    rig.player->Stop();
    QTRY_COMPARE(rig.notices.size(), 1);
    // Asked for on a command that completes at once, it is used up there.
    rig.player->SetNotify(true);
    rig.player->Seek(0);
    QVERIFY(!rig.player->Notify());
}

void TestMediaPlayer::recordIntoTemplateAndSave()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\template.wav"));
    rig.player->Open();
    // `Length` is 0 ms for the template, yet this seek must land behind its two frames: the saved
    // bytes begin with that silence and the recording follows it.
    rig.player->Seek(rig.player->Length());
    rig.player->StartRecording();
    rig.clock.Advance(2000);
    // The length grows during the recording, before `Stop`.
    QCOMPARE(rig.player->Length(), 2000);
    rig.player->Stop();
    // A new name changes where `Save` writes; the loaded sound stays as it is until the next
    // `Open`.
    rig.player->SetFileName(QStringLiteral("c:\\saved.wav"));
    rig.player->Save();
    QCOMPARE(rig.player->Error(), 0);

    const QString saved = host(QStringLiteral("saved.wav"));
    QCOMPARE(run(QStringLiteral("soxi"), {QStringLiteral("-r"), saved}), QStringLiteral("11025"));
    QCOMPARE(run(QStringLiteral("soxi"), {QStringLiteral("-c"), saved}), QStringLiteral("2"));
    QCOMPARE(run(QStringLiteral("soxi"), {QStringLiteral("-b"), saved}), QStringLiteral("8"));
    QVERIFY(qAbs(soxiSeconds(saved) - 2.0) < 0.01);
    // The template's silence first, then what was captured (the fake counts from 0).
    QCOMPARE(rawSamples(saved).left(8).toHex(' '), QByteArray("80 80 80 80 00 01 02 03"));
}

void TestMediaPlayer::recordAppendsOrInserts_data()
{
    QTest::addColumn<int>("at");
    QTest::newRow("at the end: appended") << -1;
    QTest::newRow("at 1 s: inserted") << 1000;
}

void TestMediaPlayer::recordAppendsOrInserts()
{
    QFETCH(int, at);
    Rig rig;
    const QString original = host(QStringLiteral("FIVESEC.WAV"));
    rig.player->SetFileName(QStringLiteral("c:\\fivesec.wav"));
    rig.player->Open();
    // The row value -1 stands for the end of the sound, whatever its length.
    rig.player->Seek(at < 0 ? rig.player->Length() : at);
    rig.player->StartRecording();
    rig.clock.Advance(1000);
    rig.player->Stop();
    // The position ends up behind the new take: 5000 + 1000 when appended, 1000 + 1000 when
    // inserted.
    QCOMPARE(rig.player->Position(), (at < 0 ? 5000 : at) + 1000);
    rig.player->SetFileName(QStringLiteral("c:\\longer.wav"));
    rig.player->Save();
    QCOMPARE(rig.player->Error(), 0);

    const QString saved = host(QStringLiteral("longer.wav"));
    QVERIFY(qAbs(soxiSeconds(saved) - 6.0) < 0.01);
    const QByteArray before = rawSamples(original);
    const QByteArray after = rawSamples(saved);
    // The byte offset where the take begins, at 22050 bytes a second: 1000 ms gives 22050, and the
    // end of the five-second file gives all of its 110250 bytes.
    const int split = at < 0 ? int(before.size()) : at * 22050 / 1000;
    const int take = 22050;
    QCOMPARE(after.size(), before.size() + take);
    QVERIFY(after.left(split) == before.left(split));
    // The fake device counts up from 0, which marks the exact byte where the captured sound
    // starts.
    QCOMPARE(after.mid(split, 4).toHex(' '), QByteArray("00 01 02 03"));
    // The old sound must continue right behind the take, so nothing was overwritten. When
    // appending, both sides are empty.
    QVERIFY(after.mid(split + take) == before.mid(split));
}

void TestMediaPlayer::recordWhilePlayingGoesOnFromThere()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\fivesec.wav"));
    rig.player->Open();
    rig.player->Play();
    rig.clock.Advance(1500);
    // No `Stop` comes first: recording takes over from the play, which ends as superseded, and
    // begins at the 1500 ms reached so far.
    rig.player->StartRecording();
    QTRY_COMPARE(rig.notices.size(), 1);
    QCOMPARE(rig.notices.first(), TMPNotifyValues::nvSuperseded);
    QCOMPARE(rig.player->Mode(), TMPModes::mpRecording);
    rig.clock.Advance(500);
    // Whole sample frames: a millisecond may be lost to rounding.
    QVERIFY(qAbs(rig.player->Position() - 2000) <= 1);
    rig.player->Stop();
    // The 500 ms are inserted into the 5000 ms, so the sound becomes longer even though recording
    // began in its middle.
    QVERIFY(qAbs(rig.player->Length() - 5500) <= 1);
}

void TestMediaPlayer::saveThatCannotBeWritten()
{
    Rig rig;
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    rig.player->SetFileName(QStringLiteral("c:\\nofolder\\x.wav"));
    // The failure does not throw; it is left in `Error` and in a message that names the file.
    rig.player->Save();
    QVERIFY(rig.player->Error() != 0);
    QVERIFY(rig.player->ErrorMessage().contains(QLatin1String("x.wav")));
    // The loaded sound is still there.
    QCOMPARE(rig.player->Length(), 1000);
}

// The file is 48 bytes long: 12 for the RIFF header, 24 for the format chunk and 12 for the data
// chunk with its 4 sample bytes. The same size after recording shows that the take is still in
// memory.
void TestMediaPlayer::soundCardCheckOnTemplate()
{
    // Open with wait, play, record a second, stop: the way the programs test the device.
    writeFile(QStringLiteral("SAMPLE.~AV"), riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    Rig rig;
    rig.player->SetAutoEnable(false);
    // Unlike the calls in `closedPlayerRaises`, `Close` is accepted on a player that was never
    // opened.
    rig.player->Close();
    rig.player->SetFileName(QStringLiteral("c:\\sample.~av"));
    rig.player->SetWait(true);
    rig.player->Open();
    rig.player->Play();
    QCOMPARE(rig.player->Error(), 0);
    // The clock has not moved since `Play`, so recording has to take over from a play that is
    // still running, without an error.
    rig.player->StartRecording();
    QCOMPARE(rig.player->Error(), 0);
    rig.clock.Advance(1000);
    rig.player->Stop();
    QVERIFY(rig.player->Length() >= 100);
    // Nothing reaches the file until it is saved.
    QCOMPARE(QFile(host(QStringLiteral("SAMPLE.~AV"))).size(), 48);
}

void TestMediaPlayer::buttonBarClicks()
{
    Rig rig;
    rig.player->SetVisibleButtons({btPlay, btStop, btNext, btPrev, btRecord});
    rig.player->resize(141, 20);
    rig.player->SetFileName(QStringLiteral("c:\\onesec.wav"));
    rig.player->Open();
    QList<TMPBtnType> clicked;
    // The last argument is left untouched, so the press of Play still carries out its action.
    rig.player->OnClick = [&](QObject*, TMPBtnType button, bool&) { clicked << button; };
    QVERIFY(rig.player->ButtonRect(btPause).isEmpty());
    // `QRect::right` is inclusive, so a bar 141 wide ends at 140. 141 does not divide evenly by
    // five buttons, and the last one must still reach the edge.
    QCOMPARE(rig.player->ButtonRect(btRecord).right(), 140);
    // A mouse press obeys the enabled set, unlike `Click` called by the program, so `OnClick` must
    // not run for Stop.
    QTest::mouseClick(rig.player.get(), Qt::LeftButton, {}, rig.player->ButtonRect(btStop).center()); // disabled
    QTest::mouseClick(rig.player.get(), Qt::LeftButton, {}, rig.player->ButtonRect(btPlay).center());
    QCOMPARE(clicked, QList<TMPBtnType>{btPlay});
    QCOMPARE(rig.player->Mode(), TMPModes::mpPlaying);
}

QTEST_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"

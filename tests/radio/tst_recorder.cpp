// The recorder and player of the main window on fake sound and the virtual clock, against
// the adapter simulator: the five buttons, the receiver around a playback or recording,
// skips, drags, the device test, the time labels and the panels.
#include "recordertest.h"

#include "controls/lrgauge.h"
#include "radio/levelmeter.h"
#include "radio/small.h"
#include "tests/controls/mouse.h"
#include "tests/platform/audio/openfiles.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace radio;
using namespace recordertest;

namespace {

// Goes into the ini file as Init, and is also the channel expected in TuneBytes(kInit) when a
// playback ends in a test that did not retune.
constexpr int16_t kInit = 300;

// The main window started with the receiver on at channel 300 and a file of ms loaded.
TMainForm& startWithFile(RadioRig& rig, int ms)
{
    // Tests that need the simulator call rig.adapter(2) themselves beforehand and watch the log of
    // that reference, so the number here must stay the same as theirs.
    rig.adapter(2);
    // The ini file has to be in place before start(), because the window takes its channel from it
    // while starting.
    rig.writeRadioIni(QStringLiteral("[Basic]\nInit=%1\n").arg(kInit));
    TMainForm& form = rig.start();
    // With ms at 0 no file is opened and the window keeps its own empty working file.
    if (ms > 0)
        openWave(rig, writeWave(rig.box.driveC() + QStringLiteral("/file.wav"), ms));
    // Messages from the start and the opening are dropped, so a test can count from zero the ones
    // its own presses cause.
    rig.messages.shown.clear();
    return form;
}

// True when the lamps of both the main and the small window blink. The negated form is already
// true when one of them stands still, so a test that cares about each lamp has to look at them
// separately.
bool lampsBlink(TMainForm& form)
{
    return form.Form()->Light->Play() && form.SmallForm->Light->Play();
}

// The thumb's middle on MediaTrack for its value, where a press takes hold of it.
QPoint thumbAt(TSliderX* track)
{
    track->Repaint();
    // At least 1, so that a track whose maximum equals its minimum causes no division by zero
    // below. The subtraction and the product are done in 64 bits because the track counts in
    // milliseconds.
    const int64_t range = std::max<int64_t>(int64_t(track->Maximum()) - track->Minimum(), 1);
    // The thumb travels the width less its own size, and ThumbHeight is that size along the track.
    // With a width of 220, a thumb of 20, a range of 0 to 10000 and the value 1000, off is 200 *
    // 1000 / 10000 = 20 and the middle lies at x = 30.
    const int off = int((track->width() - track->ThumbHeight()) * (int64_t(track->Value()) - track->Minimum()) / range);
    return QPoint(off + track->ThumbHeight() / 2, track->height() / 2);
}


} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The window tests each build their own RadioRig, so no state passes from
// one to the next. In them waveBackend(1) is the sound of the loaded file and waveBackend(2) that
// of the device test before a run. Presses go in through press(), and the results are read from
// Radiou.MediaState, the backends and the bytes the simulator received.
class TestRecorder : public QObject
{
    Q_OBJECT
private slots:
    void timeTexts_data();
    void timeTexts();
    void freshWorkingFileIsInert();
    void playbackSwitchesTheReceiverOffAndBack_data();
    void playbackSwitchesTheReceiverOffAndBack();
    void recordingLeavesTheReceiverAsItIs_data();
    void recordingLeavesTheReceiverAsItIs();
    void recordingIsAppendedAtTheEnd();
    void focusLeavesAPowerButtonThatGoesDisabled_data();
    void focusLeavesAPowerButtonThatGoesDisabled();
    void lampsShowTheReceiverWhenTheBlinkingStops_data();
    void lampsShowTheReceiverWhenTheBlinkingStops();
    void skipsWhileIdle_data();
    void skipsWhileIdle();
    void nextWhilePlaying_data();
    void nextWhilePlaying();
    void dragWhileIdleSeeksAtTheRelease();
    void dragWhilePlayingResumesAtTheRelease();
    void failedDeviceTestCancelsThePress_data();
    void failedDeviceTestCancelsThePress();
    void failedDeviceTestOnAResumeEndsThePlayback();
    void closedDeviceTestPlayerShowsTheError();
    void newRightAfterASkipEndsThePlayback();
    void lateNoticeOfAStoppedRunLeavesTheNextOne_data();
    void lateNoticeOfAStoppedRunLeavesTheNextOne();
    void panelClicksSwapThePanels_data();
    void panelClicksSwapThePanels();
    void pressDuringAScanRunsAfterIt();
};

// The minutes are padded with spaces to three places, seconds and hundredths with zeros to two.
// 75250 ms is one minute, 15 seconds and 250 ms, which gives "  1:15.25".
void TestRecorder::timeTexts_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0 << "  0:00.00";
    // 999 ms holds 99 whole hundredths; rounding would show a full second that has not been
    // reached.
    QTest::newRow("hundredths are cut") << 999 << "  0:00.99";
    QTest::newRow("one minute") << 60000 << "  1:00.00";
    QTest::newRow("75.25 s") << 75250 << "  1:15.25";
    QTest::newRow("100 minutes fill the three places") << 6000000 << "100:00.00";
}

void TestRecorder::timeTexts()
{
    QFETCH(int, ms);
    QFETCH(QString, text);
    QCOMPARE(MediaTimeText(ms), text);
}

// With a file of length zero, Play, Next and Prev must change nothing: no state, no timer, no reel
// movement and no byte to the adapter. In particular the receiver stays on, although a real
// playback would switch it off.
void TestRecorder::freshWorkingFileIsInert()
{
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 0);
    Ui::TMainForm* ui = form.Form();
    QCOMPARE(ui->MediaLen->text(), QStringLiteral("  0:00.00"));
    QCOMPARE(ui->MediaCur->text(), QStringLiteral("  0:00.00"));
    QCOMPARE(player(rig)->FileName(), QStringLiteral("c:\\tolmar.~av"));
    QCOMPARE(QFileInfo(rig.box.driveC() + QStringLiteral("/tolmar.~av")).size(), 48);
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(0));
    // Cleared after the start, whose own traffic with the adapter would otherwise fail the check
    // for an empty log at the end.
    sim.clearLog();
    const int16_t reels = ui->Animated2->Frame();

    press(form, btPlay);
    // The track keeps a range of 0 to 1 even though the file has no length.
    QCOMPARE(ui->MediaTrack->Maximum(), 1);
    QVERIFY(!form.Recorder().MediaTimer->Running());
    QVERIFY(!lampsBlink(form));
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(enabled(rig, btPlay) && enabled(rig, btRecord) && !enabled(rig, btStop));
    press(form, btNext);
    press(form, btPrev);
    QCOMPARE(position(rig), 0);
    QCOMPARE(ui->Animated2->Frame(), reels);
    QCOMPARE(ui->MediaCur->text(), QStringLiteral("  0:00.00"));
    QVERIFY(sim.received().isEmpty());
    QVERIFY(form.VarnelRadio->Power());
    QVERIFY(rig.messages.shown.isEmpty());
}

// The rows cross the two receiver states with the two ways a playback can finish, since both ways
// must lead to the same end state.
void TestRecorder::playbackSwitchesTheReceiverOffAndBack_data()
{
    QTest::addColumn<bool>("receiverOn");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("receiver on, played to the end") << true << false;
    QTest::newRow("receiver on, stopped") << true << true;
    QTest::newRow("receiver off, played to the end") << false << false;
    QTest::newRow("receiver off, stopped") << false << true;
}

void TestRecorder::playbackSwitchesTheReceiverOffAndBack()
{
    QFETCH(bool, receiverOn);
    QFETCH(bool, stopped);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 2000);
    Ui::TMainForm* ui = form.Form();
    if (!receiverOn)
        form.PowerOffButtonClick(ui->PowerOffButton);
    // Tuned without saving: the playback's power-off saves it first.
    form.VarnelRadio->SetChannel(310);
    // A power-off from the button above is in the log by now and must not be taken for one sent by
    // the playback.
    sim.clearLog();
    QString initAtPowerOff;
    // Reads the ini file at the very moment the power-off command is complete in the log. That
    // proves the order, which a look at the file after the press could not: the channel is saved
    // first, then the receiver goes off.
    sim.onReceived = [&](const QByteArray&) {
        if (sim.received().endsWith(PowerOffBytes()))
            initAtPowerOff = rig.radioIniValue(QStringLiteral("Basic"), QStringLiteral("Init"));
    };

    press(form, btPlay);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QVERIFY(rig.waveBackend(1).isPlaying());
    QVERIFY(!ui->PowerOnButton->isEnabled());
    QVERIFY(lampsBlink(form));
    QVERIFY(form.Recorder().MediaTimer->Running());
    QVERIFY(enabled(rig, btStop) && !enabled(rig, btPlay) && !enabled(rig, btRecord));
    // A receiver that is already off gets no second power-off, so the log must then be empty.
    QCOMPARE(sim.received(), receiverOn ? PowerOffBytes() : QByteArray());
    if (receiverOn)
        QCOMPARE(initAtPowerOff, QStringLiteral("310"));

    rig.clock.Advance(1000);
    // The timer follows the player, one tick of 100 ms behind at most.
    QVERIFY(ui->MediaTrack->Value() > 900 && ui->MediaTrack->Value() <= 1000);
    QCOMPARE(ui->MediaCur->text(), MediaTimeText(ui->MediaTrack->Value()));
    // The file lasts 2000 ms and 1000 have passed; another 1100 carry the clock 100 ms beyond the
    // end.
    if (stopped)
        press(form, btStop);
    else
        rig.clock.Advance(1100);
    // The player reports the end through a queued notice, so the state may change only once the
    // event loop has run. QTRY_COMPARE runs it while waiting.
    QTRY_COMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying());
    QVERIFY(!lampsBlink(form));
    QVERIFY(!form.Recorder().MediaTimer->Running());
    QVERIFY(enabled(rig, btPlay) && enabled(rig, btRecord) && !enabled(rig, btStop));
    if (receiverOn) {
        // The log was not cleared after the press, so it shows the whole sequence: off, on, then
        // the tuning. The channel is 310, the one in use before the playback, and not the 300 of
        // the start.
        QCOMPARE(sim.received(), PowerOffBytes() + PowerOnBytes() + TuneBytes(310));
        QVERIFY(form.VarnelRadio->Power());
    } else {
        QVERIFY(sim.received().isEmpty());
        QVERIFY(ui->PowerOnButton->isEnabled());
    }
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestRecorder::recordingLeavesTheReceiverAsItIs_data()
{
    QTest::addColumn<bool>("receiverOn");
    QTest::newRow("receiver on") << true;
    QTest::newRow("receiver off") << false;
}

// Unlike a playback, a recording sends the adapter nothing and leaves the receiver's power as it
// was. While it runs, the track and the power button that was usable are disabled, and both come
// back at the stop.
void TestRecorder::recordingLeavesTheReceiverAsItIs()
{
    QFETCH(bool, receiverOn);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 0);
    Ui::TMainForm* ui = form.Form();
    if (!receiverOn)
        form.PowerOffButtonClick(ui->PowerOffButton);
    const std::initializer_list<TLRGauge*> bars{ui->LRGauge1, ui->LRGauge2, form.SmallForm->LRGauge1,
                                                form.SmallForm->LRGauge2};
    // A value in the middle shows whether the recording touches the gauges: they fall to 0 with
    // the receiver on and keep the 50 with it off.
    for (TLRGauge* bar : bars)
        bar->SetProgress(50);
    // The oscilloscope with a curve on it, as a running meter leaves it.
    form.Meter().ChangeAmpShow(true);
    // Taken after the oscilloscope is switched on and before any samples arrive, as the picture a
    // cleared display must return to.
    const QImage idlePicture = ui->ampimage->pixmap().toImage();
    QByteArray swing(1024, '\0');
    // Every fourth byte is set to 255 and the rest stay 0, so the signal is not flat and draws a
    // curve unlike the idle picture.
    for (int i = 0; i < swing.size(); i += 4)
        swing[i] = char(255);
    form.Meter().Wave1WaveIN(reinterpret_cast<const uint8_t*>(swing.constData()), int32_t(swing.size()));
    // Without this difference the later comparison with the idle picture would pass even if
    // nothing had been cleared.
    QVERIFY(ui->ampimage->pixmap().toImage() != idlePicture);
    sim.clearLog();

    press(form, btRecord);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    QVERIFY(rig.waveBackend(1).isRecording());
    QVERIFY(form.Radiou.DataChanged);
    QVERIFY(!ui->MediaTrack->isEnabled());
    QVERIFY(!(receiverOn ? ui->PowerOffButton : ui->PowerOnButton)->isEnabled());
    for (TLRGauge* bar : bars)
        QCOMPARE(bar->Progress(), int16_t(receiverOn ? 0 : 50));
    if (receiverOn)
        QCOMPARE(ui->ampimage->pixmap().toImage(), idlePicture);
    // The open sound and the running recording are spooled on drive C:, whose free
    // space the window shows.
    QCOMPARE(OpenFilesIn(rig.box.driveC() + QStringLiteral("/WINDOWS/TEMP/")), 2);

    rig.clock.Advance(600);
    // Skips have no effect during a recording: it goes on, and the buttons keep their state.
    press(form, btNext);
    press(form, btPrev);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btRecord));
    QVERIFY(rig.waveBackend(1).isRecording());
    QVERIFY(enabled(rig, btStop) && !enabled(rig, btPlay));
    rig.clock.Advance(400);
    // The timer shows the length as it grows.
    QCOMPARE(ui->MediaLen->text(), QStringLiteral("  0:00.90"));

    press(form, btStop);
    QCOMPARE(ui->MediaLen->text(), QStringLiteral("  0:01.00"));
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QCOMPARE(player(rig)->Length(), 1000);
    QCOMPARE(ui->MediaTrack->Maximum(), 1000);
    // After the recording the player and the track are back at the start, not at the end of the
    // new sound.
    QCOMPARE(ui->MediaTrack->Value(), 0);
    QCOMPARE(position(rig), 0);
    QCOMPARE(ui->MediaCur->text(), QStringLiteral("  0:00.00"));
    QVERIFY(ui->MediaTrack->isEnabled());
    QVERIFY((receiverOn ? ui->PowerOffButton : ui->PowerOnButton)->isEnabled());
    if (receiverOn)
        QCOMPARE(ui->Light->Frame(), int16_t(1));
    QVERIFY(sim.received().isEmpty());
    QCOMPARE(form.VarnelRadio->Power(), receiverOn);
    // The stop does not count as saving: the recorded sound is still marked as changed.
    QVERIFY(form.Radiou.DataChanged);
}

// The column lit is both the power the receiver must have after the stop and the lamp picture that
// goes with it. In the third row the receiver was on before, but the silent adapter does not
// answer the power-on, so it ends off and the lamps dark.
void TestRecorder::lampsShowTheReceiverWhenTheBlinkingStops_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("receiverOn");
    QTest::addColumn<bool>("adapterSilentAtTheEnd");
    QTest::addColumn<bool>("lit");
    QTest::newRow("playback, receiver off") << int(btPlay) << false << false << false;
    QTest::newRow("playback, receiver on and back on") << int(btPlay) << true << false << true;
    QTest::newRow("playback, receiver on, the adapter gone by the end") << int(btPlay) << true << true << false;
    QTest::newRow("recording, receiver off") << int(btRecord) << false << false << false;
    QTest::newRow("recording, receiver on") << int(btRecord) << true << false << true;
}

void TestRecorder::lampsShowTheReceiverWhenTheBlinkingStops()
{
    QFETCH(int, button);
    QFETCH(bool, receiverOn);
    QFETCH(bool, adapterSilentAtTheEnd);
    QFETCH(bool, lit);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 2000);
    if (!receiverOn)
        form.PowerOffButtonClick(form.Form()->PowerOffButton);
    press(form, TMPBtnType(button));
    QVERIFY(lampsBlink(form));
    // The blinking stands on the frame that would be wrong afterwards.
    const std::initializer_list<TAnimated*> lamps{form.Form()->Light, form.SmallForm->Light};
    // Frame 1 is lit and frame 0 dark. Each lamp is put on the opposite of the expected frame, so
    // it cannot pass by having stopped on the right one by chance.
    for (TAnimated* lamp : lamps)
        lamp->SetFrame(lit ? 0 : 1);
    // Set after the press, so the power-off of the playback still got its answer and just the
    // power-on at the stop goes without one.
    sim.setSilent(adapterSilentAtTheEnd);

    press(form, btStop);
    QTRY_COMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QCOMPARE(form.VarnelRadio->Power(), lit);
    for (TAnimated* lamp : lamps) {
        QVERIFY(!lamp->Play());
        QCOMPARE(lamp->Frame(), int16_t(lit ? 1 : 0));
    }
}

// The playback is left at 2000 ms of 4000 before recording. The new second must still go behind
// the old sound, giving 5000 ms, and must not overwrite it from the current position.
void TestRecorder::recordingIsAppendedAtTheEnd()
{
    RadioRig rig;
    TMainForm& form = startWithFile(rig, 4000);
    press(form, btPlay);
    rig.clock.Advance(2000);
    press(form, btStop);
    QCOMPARE(position(rig), 2000);

    press(form, btRecord);
    rig.clock.Advance(1000);
    press(form, btStop);
    QCOMPARE(player(rig)->Length(), 5000);

    const QString saved = rig.box.root() + QStringLiteral("/saved.wav");
    // The answer has to be queued before SaveAs1Click, which asks the fake dialog for the file
    // name.
    rig.fileDialogs.answers << saved;
    form.Files().SaveAs1Click();
    QString error;
    const QByteArray data = ReadWavData(saved, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The sound has 11025 bytes a second, so the old 4000 ms are 44100 bytes and the recorded 1000
    // ms add 11025.
    QCOMPARE(data.size(), 44100 + 11025);
    // The loaded file counts its bytes up and wraps at 256. Byte 22050 is where the playback
    // stopped; it must still be 22050 mod 256 = 34, while a recording begun there would have put a
    // 0.
    for (int i : {0, 1, 22050, 44099})
        QCOMPARE(uint8_t(data[i]), uint8_t(i));
    // The fake input counts from 0 at the start of its recording.
    QCOMPARE(data.mid(44100, 3), QByteArray::fromHex("000102"));
}

void TestRecorder::focusLeavesAPowerButtonThatGoesDisabled_data()
{
    QTest::addColumn<bool>("receiverOn");
    QTest::addColumn<TMPBtnType>("button");
    QTest::newRow("recording, receiver on") << true << btRecord;
    QTest::newRow("recording, receiver off") << false << btRecord;
    QTest::newRow("playback, receiver on") << true << btPlay;
    QTest::newRow("playback, receiver off") << false << btPlay;
}

// Both power buttons end disabled: the focus of the one that had it goes nowhere, not on
// to the Master Mute box, where a Space pressed meanwhile would mute the sound card.
void TestRecorder::focusLeavesAPowerButtonThatGoesDisabled()
{
    QFETCH(bool, receiverOn);
    QFETCH(TMPBtnType, button);
    RadioRig rig;
    TMainForm& form = startWithFile(rig, 2000);
    Ui::TMainForm* ui = form.Form();
    if (!receiverOn)
        form.PowerOffButtonClick(ui->PowerOffButton);
    // QApplication::focusWidget() reports a widget only in the active window, so the window is
    // made active before the focus is set and checked.
    QApplication::setActiveWindow(&form);
    QPushButton* power = receiverOn ? ui->PowerOffButton : ui->PowerOnButton;
    power->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), power);

    press(form, button);
    QCOMPARE(form.Radiou.MediaState, uint8_t(button));
    // One button was disabled by the receiver's state already, and the press disables the other,
    // which had the focus.
    QVERIFY(!ui->PowerOnButton->isEnabled() && !ui->PowerOffButton->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr);
    press(form, btStop);
    QTRY_COMPARE(form.Radiou.MediaState, uint8_t(btStop));
}

// A skip is 3000 ms and is held within the file: five from 0 would reach 15000 and stop at 10000,
// and one back from 2000 would reach -1000 and stop at 0.
void TestRecorder::skipsWhileIdle_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Next from the start") << 0 << "N" << "  0:03.00";
    QTest::newRow("Next five times stops at the end") << 0 << "NNNNN" << "  0:10.00";
    QTest::newRow("Prev from 2 s stops at the start") << 2000 << "P" << "  0:00.00";
    QTest::newRow("Prev from 7 s") << 7000 << "P" << "  0:04.00";
}

void TestRecorder::skipsWhileIdle()
{
    QFETCH(int, from);
    QFETCH(QString, presses);
    QFETCH(QString, shown);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 10000);
    // Seeks the player directly, so the window does not take part until the first press.
    player(rig)->Seek(from);
    sim.clearLog();
    for (QChar c : presses)
        press(form, c == QLatin1Char('N') ? btNext : btPrev);
    QCOMPARE(form.Form()->MediaCur->text(), shown);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying());
    // A skip without a playback leaves the receiver alone; it is neither switched off nor tuned.
    QVERIFY(sim.received().isEmpty());
    // The door shut for the skip; the reels spun and stand still.
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(1));
    QVERIFY(!form.Form()->Animated2->Play());
}

// From 1000 ms the skip leads to 4000. From 8000 it would lead to 11000, past the end at 10000,
// and the playback starts again at 0, whereas an idle skip stays at the end.
void TestRecorder::nextWhilePlaying_data()
{
    QTest::addColumn<int>("playedMs");
    QTest::addColumn<int>("resumedAt");
    QTest::newRow("resumes 3 s further on") << 1000 << 4000;
    QTest::newRow("within 3 s of the end it starts again") << 8000 << 0;
}

void TestRecorder::nextWhilePlaying()
{
    QFETCH(int, playedMs);
    QFETCH(int, resumedAt);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 10000);
    press(form, btPlay);
    rig.clock.Advance(uint32_t(playedMs));
    sim.clearLog();

    press(form, btNext);
    // The skip takes two steps: the state is btNext from the press until the queued notice of the
    // interrupted run is handled, and then the playback resumes.
    QCOMPARE(form.Radiou.MediaState, uint8_t(btNext));
    QTRY_COMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QVERIFY(rig.waveBackend(1).isPlaying());
    // An exact comparison works because the wait above runs on real time while the virtual clock
    // stands still.
    QCOMPARE(position(rig), resumedAt);
    QVERIFY(lampsBlink(form));
    // The receiver stays off across the skip. A power-on followed by a power-off between the two
    // runs would show up here.
    QVERIFY(sim.received().isEmpty());
    QVERIFY(!form.Form()->PowerOnButton->isEnabled());
    QVERIFY(rig.messages.shown.isEmpty());
}

// During an idle drag the label and the reels follow the thumb while the player stays at 0; the
// release does the one seek. The track counts in milliseconds, so its value is the position
// sought.
void TestRecorder::dragWhileIdleSeeksAtTheRelease()
{
    RadioRig rig;
    TMainForm& form = startWithFile(rig, 10000);
    Ui::TMainForm* ui = form.Form();
    TSliderX* track = ui->MediaTrack;
    QCOMPARE(track->Maximum(), 10000);
    const int16_t reels = ui->Animated2->Frame();
    QPoint at = thumbAt(track);
    press(track, at);
    for (int step = 1; step <= 3; ++step) {
        at += QPoint(20, 0);
        moveTo(track, at);
        QVERIFY(track->Value() > 0);
        QCOMPARE(ui->MediaCur->text(), MediaTimeText(track->Value()));
        // Each move turns the reels by one of 13 frames and wraps around: from frame 12 the next
        // is 0.
        QCOMPARE(ui->Animated2->Frame(), int16_t((reels + step) % 13));
        QCOMPARE(position(rig), 0);
    }
    const int32_t released = track->Value();
    release(track, at);
    QCOMPARE(position(rig), released);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying());
}

// A drag interrupts the playback without ending it. MediaState goes to btStop while DragState
// remembers btPlay, and the release uses that to start again from the thumb. The receiver must
// stay off all the way, as it does for a skip.
void TestRecorder::dragWhilePlayingResumesAtTheRelease()
{
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 10000);
    Ui::TMainForm* ui = form.Form();
    TSliderX* track = ui->MediaTrack;
    press(form, btPlay);
    rig.clock.Advance(1000);
    sim.clearLog();

    QPoint at = thumbAt(track);
    press(track, at);
    at += QPoint(40, 0);
    moveTo(track, at);
    QVERIFY(!rig.waveBackend(1).isPlaying());
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QCOMPARE(form.Radiou.DragState, uint8_t(btPlay));
    QVERIFY(!lampsBlink(form));
    // The lamps show the receiver, which the playback switched off, so they stand dark during the
    // drag.
    QCOMPARE(ui->Light->Frame(), int16_t(0));
    at += QPoint(10, 0);
    moveTo(track, at);
    // The stop's notice is no end of the playback.
    QTest::qWait(20);
    QCOMPARE(form.Radiou.DragState, uint8_t(btPlay));
    const int32_t released = track->Value();
    release(track, at);

    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QCOMPARE(form.Radiou.DragState, uint8_t(btStop));
    QVERIFY(rig.waveBackend(1).isPlaying());
    QCOMPARE(position(rig), released);
    QVERIFY(lampsBlink(form));
    // Time for any notice still queued from the interrupted run, which must not stop the new one.
    QTest::qWait(20);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QVERIFY(sim.received().isEmpty());
    QVERIFY(!form.VarnelRadio->Power());
}

void TestRecorder::failedDeviceTestCancelsThePress_data()
{
    QTest::addColumn<TMPBtnType>("button");
    QTest::newRow("Play") << btPlay;
    QTest::newRow("Record") << btRecord;
}

// The device test comes before everything else a press does. When it fails, the receiver has not
// been switched off, nothing is marked as changed, the timer does not run and the buttons are as
// before. Its text is shown once, as information.
void TestRecorder::failedDeviceTestCancelsThePress()
{
    QFETCH(TMPBtnType, button);
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 2000);
    // Both failures are set so that the same body serves the Play and the Record row.
    rig.waveBackend(2).playFailure = QStringLiteral("X");
    rig.waveBackend(2).recordFailure = QStringLiteral("X");
    sim.clearLog();

    press(form, button);
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].text, QStringLiteral("X"));
    QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtInformation);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying() && !rig.waveBackend(1).isRecording());
    QVERIFY(enabled(rig, btPlay) && enabled(rig, btRecord) && !enabled(rig, btStop));
    QVERIFY(!form.Recorder().MediaTimer->Running());
    QVERIFY(!form.Radiou.DataChanged);
    QVERIFY(sim.received().isEmpty());
}

void TestRecorder::failedDeviceTestOnAResumeEndsThePlayback()
{
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 10000);
    press(form, btPlay);
    rig.clock.Advance(1000);
    // Set after the playback has started, so its own test passed; the resume after the skip tests
    // the device again and fails.
    rig.waveBackend(2).playFailure = QStringLiteral("X");
    sim.clearLog();

    press(form, btNext);
    QTRY_COMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].text, QStringLiteral("X"));
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying());
    QVERIFY(!lampsBlink(form));
    QVERIFY(!form.Recorder().MediaTimer->Running());
    QVERIFY(!rig.form().Recorder().ResumePlay);
    // The playback is over, so the receiver it had switched off comes back on its channel, just as
    // after a normal stop.
    QCOMPARE(sim.received(), PowerOnBytes() + TuneBytes(kInit));
    QVERIFY(enabled(rig, btPlay));
}

void TestRecorder::closedDeviceTestPlayerShowsTheError()
{
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    // The device-test file cannot be made: its player stays closed.
    QDir().mkpath(rig.box.driveC() + QStringLiteral("/temp.~av"));
    TMainForm& form = startWithFile(rig, 2000);
    sim.clearLog();
    // Both buttons are pressed in the same window, so the second press also shows that the first
    // failure left nothing behind.
    for (TMPBtnType button : {btPlay, btRecord}) {
        rig.messages.shown.clear();
        press(form, button);
        QCOMPARE(rig.messages.shown.size(), 1);
        QCOMPARE(rig.messages.shown[0].text, QStringLiteral("The media player is not open."));
        // A closed player is reported as an error, unlike a failed test on an open one, which is
        // shown as information.
        QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtError);
        QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
        QVERIFY(enabled(rig, btPlay) && enabled(rig, btRecord));
    }
    QVERIFY(!form.Radiou.DataChanged);
    QVERIFY(sim.received().isEmpty());
}

void TestRecorder::newRightAfterASkipEndsThePlayback()
{
    RadioRig rig;
    AdapterSimulator& sim = rig.adapter(2);
    TMainForm& form = startWithFile(rig, 10000);
    press(form, btPlay);
    rig.clock.Advance(1000);
    sim.clearLog();

    // The skip's notice is still queued when New closes the player.
    press(form, btNext);
    form.Files().New1Click();
    // Checked without waiting: New itself ends the playback and brings the receiver back, before
    // the skip's notice is delivered.
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!lampsBlink(form));
    QVERIFY(!form.Recorder().MediaTimer->Running());
    QCOMPARE(sim.received(), PowerOnBytes() + TuneBytes(kInit));
    // Moves the virtual clock and then runs the event loop, so that neither a timer nor the late
    // notice can start the playback again unseen.
    rig.clock.Advance(1000);
    QTest::qWait(20);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(player(rig)->FileName(), QStringLiteral("c:\\tolmar.~av"));
}

void TestRecorder::lateNoticeOfAStoppedRunLeavesTheNextOne_data()
{
    QTest::addColumn<TMPBtnType>("first");
    QTest::addColumn<TMPBtnType>("second");
    QTest::newRow("Record after a recording") << btRecord << btRecord;
    QTest::newRow("Play after a recording") << btRecord << btPlay;
    QTest::newRow("Record after a playback") << btPlay << btRecord;
}

// A notice belongs to the run that sent it. If the one from the first run were taken for the
// second, the new run would be ended right after its start.
void TestRecorder::lateNoticeOfAStoppedRunLeavesTheNextOne()
{
    QFETCH(TMPBtnType, first);
    QFETCH(TMPBtnType, second);
    RadioRig rig;
    TMainForm& form = startWithFile(rig, 2000);
    press(form, first);
    rig.clock.Advance(500);
    // Stopped and started again in one turn: the stop's notice is still queued.
    press(form, btStop);
    press(form, second);
    // Still far from the end: the file has at least 2000 ms, so a stopped playback here could not
    // come from reaching it.
    rig.clock.Advance(500);
    QCOMPARE(form.Radiou.MediaState, uint8_t(second));
    QVERIFY(second == btPlay ? rig.waveBackend(1).isPlaying() : rig.waveBackend(1).isRecording());
}

// The texts in the first column are object names in the form, so renaming one of these widgets
// means changing its row.
void TestRecorder::panelClicksSwapThePanels_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<bool>("cassetteAfter");
    QTest::newRow("cassette panel") << "WaveRecorder" << false;
    QTest::newRow("cassette door") << "Animated1" << false;
    QTest::newRow("free-disk group") << "FreeResource" << true;
    QTest::newRow("free-disk label") << "FreeDisk" << true;
    QTest::newRow("free-disk gauge") << "FreeGauge" << true;
}

void TestRecorder::panelClicksSwapThePanels()
{
    QFETCH(QString, clicked);
    QFETCH(bool, cassetteAfter);
    RadioRig rig;
    // Starts with the panel opposite to the expected one, so that the click has something to
    // change.
    rig.writeRadioIni(QStringLiteral("[Basic]\nCassette=%1\n").arg(cassetteAfter ? 0 : 1));
    TMainForm& form = rig.start();
    Ui::TMainForm* ui = form.Form();
    QCOMPARE(ui->WaveRecorder->isVisible(), !cassetteAfter);
    auto* widget = form.findChild<QWidget*>(clicked);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ui->WaveRecorder->isVisible(), cassetteAfter);
    QCOMPARE(ui->FreeResource->isVisible(), !cassetteAfter);
    // The choice is written to the ini file at the click itself, not when the window closes.
    QCOMPARE(rig.radioIniValue(QStringLiteral("Basic"), QStringLiteral("Cassette")),
             cassetteAfter ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestRecorder::pressDuringAScanRunsAfterIt()
{
    RadioRig rig;
    TMainForm& form = startWithFile(rig, 2000);
    Ui::TMainForm* ui = form.Form();
    // Scheduled before the scan starts, because the click on the scan button returns only when the
    // scan is over. The scan moves the virtual clock on, and the press falls into it at 500 ms.
    rig.clock.After(500, [&] {
        QTest::mouseClick(ui->MediaPlayer1, Qt::LeftButton, {}, ui->MediaPlayer1->ButtonRect(btPlay).center());
    });
    QTest::mouseClick(ui->ForwardScanButton, Qt::LeftButton);
    // The scan has stopped; the press waits for the idle hook.
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    // The press ends the scan and is kept as a pending command, so the playback does not start
    // inside the scan's own call.
    QCOMPARE(form.Radiou.PendingCommand, Deferred::MediaButton);
    QVERIFY(!rig.waveBackend(1).isPlaying());
    // Runs the event loop so the idle hook can carry out the pending command. It then acts like
    // any press of Play, switching the receiver off included.
    spin(200);
    QCOMPARE(form.Radiou.PendingCommand, Deferred::None);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QVERIFY(rig.waveBackend(1).isPlaying());
    QVERIFY(!form.VarnelRadio->Power());
}

// Creates the application object the widgets need and runs the slots. The test class is declared
// in a source file, so its moc file has to be included below it.
QTEST_MAIN(TestRecorder)
#include "tst_recorder.moc"

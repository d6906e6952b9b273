/*
 * Paints a row of media buttons and turns clicks on them into commands for one wave-audio device.
 * A press and release on the same enabled button leads to Click, which calls the handlers, runs
 * the command and then adjusts which buttons are enabled. A command that needs an open device
 * checks that first; its outcome is left in mError and mErrorText. The notify and wait choices
 * serve one command and are then used up. Notices from the device come in through deviceNotified,
 * which passes them on to OnNotify.
 */
#include "platform/vcl/mediaplayer.h"

#include "platform/dos/drives.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {
// These sizes serve only the size hint; the drawn buttons share whatever width the widget has.
constexpr int kButtonWidth = 28;
constexpr int kButtonHeight = 30;
// The loops cast 0 to 8 to TMPBtnType, so its values must run without gaps. Their order is also
// the order of the buttons from left to right.
constexpr int kButtonCount = 9;

QString notOpenText()
{
    return QStringLiteral("The media player is not open.");
}
} // namespace

TMediaPlayer::TMediaPlayer(QWidget* parent) : TMediaPlayer(nullptr, parent) {}

TMediaPlayer::TMediaPlayer(std::unique_ptr<plat::WaveBackend> backend, QWidget* parent)
    : QWidget(parent), mDevice(std::make_unique<plat::WaveAudioDevice>(std::move(backend)))
{
    mDevice->OnNotify = [this](plat::WaveEnd end) { deviceNotified(end); };
    resize(sizeHint());
}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::SetVisibleButtons(TButtonSet buttons)
{
    if (buttons == mVisibleButtons)
        return;
    // The widget keeps its size, so the buttons now shown divide the same width among them.
    mVisibleButtons = buttons;
    update();
}

void TMediaPlayer::SetEnabledButtons(TButtonSet buttons)
{
    if (buttons == mEnabledButtons)
        return;
    mEnabledButtons = buttons;
    update();
}

bool TMediaPlayer::Notify() const
{
    // Looks at the choice without using it up. No choice reads as false here, although Play and
    // StartRecording take it as true.
    return mNotifyNext.value_or(false);
}

bool TMediaPlayer::Wait() const
{
    return mWaitNext.value_or(false);
}

// Gives the choice for the command now running and forgets it. With the choice set to false, a
// first Play asks for no notice, and a second one falls back to byDefault and asks for it.
bool TMediaPlayer::takeNotify(bool byDefault)
{
    const bool notify = mNotifyNext.value_or(byDefault);
    mNotifyNext.reset();
    return notify;
}

bool TMediaPlayer::takeWait()
{
    const bool wait = mWaitNext.value_or(false);
    mWaitNext.reset();
    return wait;
}

// Worked out from the present file name at each call, so Save writes to the name set now, even
// when another one was opened.
QString TMediaPlayer::hostPath() const
{
    return plat::ToHostPath(mFileName, mFileNameMatch);
}

// The device's command is the argument and has run by the time the body starts, so the text read
// here is the one it left.
void TMediaPlayer::setResult(uint32_t code)
{
    mError = int32_t(code);
    mErrorText = mDevice->ErrorText();
}

// Called before anything else in a command, so that a refusal leaves the notify and wait choices
// and the last result as they were.
void TMediaPlayer::requireOpen()
{
    if (!mDevice->IsOpen())
        throw EMCIDeviceError(notOpenText());
}

void TMediaPlayer::Open()
{
    // Open and the other commands below complete before they return, so the wait
    // setting has nothing more to do for them than to be used up.
    takeNotify(false);
    takeWait();
    mPaused = false;
    const QString path = hostPath();
    // The old sound is closed here as well, so that it does not stay open under a file name that
    // cannot be reached.
    if (path.isEmpty()) {
        mDevice->Close();
        mError = int32_t(plat::kWaveCannotOpenFile);
        mErrorText = mFileName.isEmpty() ? QStringLiteral("No file name was given.")
                                         : QStringLiteral("%1: there is no such drive.").arg(mFileName);
    } else {
        setResult(mDevice->Open(path));
    }
    // A failed Open throws, whereas a failed Play, Stop or Save only leaves its code and text. The
    // enabled buttons stay as they were.
    if (mError != 0)
        throw EMCIDeviceError(ErrorMessage());
    if (mAutoEnable)
        SetEnabledButtons({btPlay, btNext, btPrev, btStep, btBack, btRecord});
}

// Does not ask for an open device, so it can be called at any time without the exception of
// requireOpen.
void TMediaPlayer::Close()
{
    takeNotify(false);
    takeWait();
    mPaused = false;
    mDevice->Close();
    setResult(0);
    if (mAutoEnable)
        SetEnabledButtons({});
}

void TMediaPlayer::Play()
{
    requireOpen();
    // Both choices are taken before the device is started, so they are used up even when the play
    // fails.
    const bool notify = takeNotify(true);
    const bool wait = takeWait();
    mPaused = false;
    // Compared in bytes: a sound shorter than a millisecond has its start at 0 ms too.
    if (mAutoRewind && mDevice->GetMode() == plat::WaveAudioDevice::Mode::Stopped && mDevice->AtEnd())
        mDevice->Rewind();
    // The result is stored before the wait, and a play that failed is not waited for.
    setResult(mDevice->Play(notify));
    if (wait && mError == 0)
        mDevice->WaitWhilePlaying();
}

void TMediaPlayer::StartRecording()
{
    requireOpen();
    const bool notify = takeNotify(true);
    takeWait(); // a recording has no end of its own to wait for
    mPaused = false;
    setResult(mDevice->Record(notify));
}

void TMediaPlayer::Stop()
{
    requireOpen();
    takeNotify(false);
    takeWait();
    mPaused = false;
    setResult(mDevice->Stop());
}

// The device has no paused mode of its own. A pause is a Stop together with mPaused and a note of
// whether a recording was running, and a second call starts the same kind again.
void TMediaPlayer::Pause()
{
    requireOpen();
    if (mPaused) {
        // Pressing Pause again goes on where the sound stopped.
        mPaused = false;
        // The notify and wait choices are not taken on this path; StartRecording or Play takes
        // them.
        const bool wasRecording = mPausedRecording;
        wasRecording ? StartRecording() : Play();
        return;
    }
    const auto mode = mDevice->GetMode();
    if (mode == plat::WaveAudioDevice::Mode::Stopped) {
        setResult(0);
        return;
    }
    // Must be noted before Stop, after which the mode no longer tells a play from a recording.
    mPausedRecording = mode == plat::WaveAudioDevice::Mode::Recording;
    takeNotify(false);
    takeWait();
    setResult(mDevice->Stop());
    // When the stop failed the player does not count as paused, so the next call tries to pause
    // again.
    mPaused = mError == 0;
}

void TMediaPlayer::Seek(int32_t position)
{
    requireOpen();
    takeNotify(false);
    takeWait();
    mPaused = false;
    // Cast unclamped, -1 would become 4294967295; a negative position means the start.
    setResult(mDevice->Seek(uint32_t(std::max(position, 0))));
}

void TMediaPlayer::Next()
{
    // There is a single sound and no next track, so this goes to its end. The check comes before
    // Length is read, although Seek makes it again.
    requireOpen();
    Seek(int32_t(mDevice->Length()));
}

void TMediaPlayer::Previous()
{
    requireOpen();
    Seek(0);
}

void TMediaPlayer::Save()
{
    requireOpen();
    takeNotify(false);
    takeWait();
    const QString path = hostPath();
    // Fails without an exception, unlike Open, and the sound stays open.
    if (path.isEmpty()) {
        mError = int32_t(plat::kWaveCannotSave);
        mErrorText = QStringLiteral("%1: there is no such drive.").arg(mFileName);
        return;
    }
    setResult(mDevice->Save(path));
}

int32_t TMediaPlayer::Length()
{
    requireOpen();
    // Asking for the length counts as a successful command: it wipes the error of the one before.
    // Position does the same.
    setResult(0);
    return int32_t(mDevice->Length());
}

int32_t TMediaPlayer::Position()
{
    requireOpen();
    setResult(0);
    return int32_t(mDevice->Position());
}

// The device's mode comes first; mPaused only tells paused from stopped when the device itself is
// stopped.
TMPModes TMediaPlayer::Mode() const
{
    switch (mDevice->GetMode()) {
    case plat::WaveAudioDevice::Mode::NotOpen: return TMPModes::mpNotReady;
    case plat::WaveAudioDevice::Mode::Playing: return TMPModes::mpPlaying;
    case plat::WaveAudioDevice::Mode::Recording: return TMPModes::mpRecording;
    case plat::WaveAudioDevice::Mode::Stopped: break;
    }
    return mPaused ? TMPModes::mpPaused : TMPModes::mpStopped;
}

QString TMediaPlayer::ErrorMessage() const
{
    // The code decides, not the text, since mErrorText is also filled in after a success.
    if (mError == 0)
        return QStringLiteral("The command was carried out.");
    return mErrorText.isEmpty() ? QStringLiteral("Unknown error code") : mErrorText;
}

// A handler that sets DoDefault to false replaces the command, and OnPostClick is then left out
// too, while the enabling below still follows when mError is 0. An exception from the command
// skips both.
void TMediaPlayer::Click(TMPBtnType button)
{
    bool DoDefault = true;
    if (OnClick)
        OnClick(this, button, DoDefault);
    if (DoDefault) {
        doDefault(button);
        if (OnPostClick)
            OnPostClick(this, button);
    }
    if (mAutoEnable && mError == 0)
        autoEnableAfter(button);
}

void TMediaPlayer::doDefault(TMPBtnType button)
{
    switch (button) {
    case btPlay: Play(); break;
    case btPause: Pause(); break;
    case btStop: Stop(); break;
    case btNext: Next(); break;
    case btPrev: Previous(); break;
    case btRecord: StartRecording(); break;
    case btStep:
    case btBack:
    case btEject:
        // The wave-audio device has no frames to step through and no medium to eject.
        requireOpen();
        setResult(0);
        break;
    }
}

// Changes four buttons and leaves the others alone: play, next, prev, step, back and record become
// next, prev, step, back, stop and pause.
void TMediaPlayer::enableRunning()
{
    TButtonSet enabled = mEnabledButtons;
    enabled.Exclude(btPlay);
    enabled.Exclude(btRecord);
    enabled.Include(btStop);
    enabled.Include(btPause);
    SetEnabledButtons(enabled);
}

void TMediaPlayer::enableStopped()
{
    TButtonSet enabled = mEnabledButtons;
    enabled.Include(btPlay);
    enabled.Include(btRecord);
    enabled.Exclude(btStop);
    // While paused, the pause button is the way to go on, so it is not taken away.
    if (!mPaused)
        enabled.Exclude(btPause);
    SetEnabledButtons(enabled);
}

void TMediaPlayer::autoEnableAfter(TMPBtnType button)
{
    switch (button) {
    case btPlay:
    case btRecord:
        enableRunning();
        break;
    case btPause:
        mPaused ? enableStopped() : enableRunning();
        break;
    case btStop:
    case btNext:
    case btPrev:
        enableStopped();
        break;
    case btStep:
    case btBack:
    case btEject:
        break;
    }
}

// The value is stored first, so that OnNotify can already read it.
void TMediaPlayer::deviceNotified(plat::WaveEnd end)
{
    switch (end) {
    case plat::WaveEnd::Successful: mNotifyValue = TMPNotifyValues::nvSuccessful; break;
    case plat::WaveEnd::Superseded: mNotifyValue = TMPNotifyValues::nvSuperseded; break;
    case plat::WaveEnd::Aborted: mNotifyValue = TMPNotifyValues::nvAborted; break;
    case plat::WaveEnd::Failure: mNotifyValue = TMPNotifyValues::nvFailure; break;
    }
    // Before the handler, which may start the next play and so enable for that.
    if (mAutoEnable && mDevice->GetMode() == plat::WaveAudioDevice::Mode::Stopped)
        enableStopped();
    if (OnNotify)
        OnNotify(this);
}

QRect TMediaPlayer::ButtonRect(TMPBtnType button) const
{
    std::vector<TMPBtnType> shown;
    for (int b = 0; b < kButtonCount; ++b)
        if (mVisibleButtons.Contains(TMPBtnType(b)))
            shown.push_back(TMPBtnType(b));
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != button)
            continue;
        // Both edges come from the index, so the buttons meet without gaps and the rounding is
        // spread out: three buttons in a width of 100 have their edges at 0, 33, 66 and 100.
        const int left = int(i) * width() / int(shown.size());
        const int right = int(i + 1) * width() / int(shown.size());
        return QRect(left, 0, right - left, height());
    }
    // A hidden button gets a null rectangle, which contains no point and is skipped in painting.
    return {};
}

std::optional<TMPBtnType> TMediaPlayer::buttonAt(const QPoint& point) const
{
    for (int b = 0; b < kButtonCount; ++b)
        if (ButtonRect(TMPBtnType(b)).contains(point))
            return TMPBtnType(b);
    return std::nullopt;
}

QSize TMediaPlayer::sizeHint() const
{
    int shown = 0;
    for (int b = 0; b < kButtonCount; ++b)
        shown += mVisibleButtons.Contains(TMPBtnType(b)) ? 1 : 0;
    // With no button shown there is still room for one; all nine ask for 252 by 30.
    return QSize(std::max(shown, 1) * kButtonWidth, kButtonHeight);
}

namespace {
// Our glyphs, drawn in a box of 12 × 10 units around the button's centre.
void drawGlyph(QPainter& p, TMPBtnType button, const QRectF& box, const QColor& colour)
{
    // The smaller ratio makes the glyph fit both ways: a button of 28 by 30 leaves a box of 20 by
    // 22, and a unit is 20 / 12, about 1.67 pixels.
    const qreal u = std::min(box.width() / 12.0, box.height() / 10.0);
    const QPointF c = box.center();
    auto at = [&](qreal x, qreal y) { return QPointF(c.x() + x * u, c.y() + y * u); };
    // The base stands at x0 and the tip at x1, so an x1 below x0 makes the triangle point left.
    auto triangle = [&](qreal x0, qreal x1) {
        QPainterPath path;
        path.moveTo(at(x0, -4));
        path.lineTo(at(x1, 0));
        path.lineTo(at(x0, 4));
        path.closeSubpath();
        p.fillPath(path, colour);
    };
    auto bar = [&](qreal x, qreal w) { p.fillRect(QRectF(at(x, -4), at(x + w, 4)), colour); };
    switch (button) {
    case btPlay: triangle(-3, 3); break;
    case btPause: bar(-3, 2); bar(1, 2); break;
    case btStop: p.fillRect(QRectF(at(-3.5, -3.5), at(3.5, 3.5)), colour); break;
    case btNext: triangle(-4, 2); bar(2, 1.5); break;
    case btPrev: bar(-3.5, 1.5); triangle(4, -2); break;
    case btStep: triangle(-5, 0); triangle(0, 5); break;
    case btBack: triangle(5, 0); triangle(0, -5); break;
    case btRecord:
        // drawEllipse would otherwise outline the circle with the pen left from the bevel; the
        // fills of the other glyphs use no pen.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(c, 3.5 * u, 3.5 * u);
        break;
    case btEject: {
        QPainterPath path;
        path.moveTo(at(-4, 1));
        path.lineTo(at(0, -4));
        path.lineTo(at(4, 1));
        path.closeSubpath();
        p.fillPath(path, colour);
        p.fillRect(QRectF(at(-4, 2.5), at(4, 4)), colour);
        break;
    }
    }
}
} // namespace

void TMediaPlayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    for (int b = 0; b < kButtonCount; ++b) {
        const auto button = TMPBtnType(b);
        const QRect r = ButtonRect(button);
        if (r.isEmpty())
            continue;
        const bool down = mPressed == button;
        p.fillRect(r, pal.color(QPalette::Button));
        // A raised bevel, sunken while held.
        p.setPen(down ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? pal.color(QPalette::Light) : pal.color(QPalette::Shadow));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        // In a disabled widget all buttons look disabled, whatever the set says.
        const bool enabled = mEnabledButtons.Contains(button) && isEnabled();
        QColor colour = !enabled ? pal.color(QPalette::Disabled, QPalette::ButtonText)
                        : button == btRecord ? QColor(192, 0, 0)
                                             : pal.color(QPalette::ButtonText);
        // The glyph moves one pixel right and down with the sunken bevel.
        const QRectF glyphBox = QRectF(r).adjusted(4, 4, -4, -4).translated(down ? 1 : 0, down ? 1 : 0);
        drawGlyph(p, button, glyphBox, colour);
    }
}

void TMediaPlayer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto button = buttonAt(event->position().toPoint());
    if (button && mEnabledButtons.Contains(*button)) {
        mPressed = button;
        update();
    }
}

void TMediaPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mPressed)
        return;
    // Copied and cleared before Click, whose handlers may take long or throw; the button must not
    // stay sunken meanwhile.
    const TMPBtnType pressed = *mPressed;
    mPressed.reset();
    update();
    // Releasing the mouse anywhere else, on another button too, drops the click.
    if (buttonAt(event->position().toPoint()) == pressed)
        Click(pressed);
}

#pragma once

#include "platform/audio/wavedevice.h"
#include "platform/core/exceptions.h"
#include "platform/dos/drives.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The buttons of the media player, in the order and with the ordinals the programs
// keep in their state.
enum TMPBtnType : uint8_t { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };

// A set of buttons.
class TButtonSet
{
public:
    constexpr TButtonSet() = default;
    constexpr TButtonSet(std::initializer_list<TMPBtnType> buttons)
    {
        for (TMPBtnType b : buttons)
            mBits |= bit(b);
    }
    static constexpr TButtonSet All() { TButtonSet s; s.mBits = 0x1FF; return s; }
    constexpr bool Contains(TMPBtnType b) const { return (mBits & bit(b)) != 0; }
    constexpr void Include(TMPBtnType b) { mBits |= bit(b); }
    constexpr void Exclude(TMPBtnType b) { mBits &= ~bit(b); }
    constexpr bool operator==(const TButtonSet&) const = default;

private:
    static constexpr uint16_t bit(TMPBtnType b) { return uint16_t(1u << unsigned(b)); }
    uint16_t mBits = 0;
};

enum class TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };
enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };
// Only wave audio exists here; auto-select means it too.
enum class TMPDeviceTypes { dtAutoSelect, dtWaveAudio };

// A media player operation that cannot be done: the file cannot be opened, the player
// is not open.
class EMCIDeviceError : public plat::Exception
{
public:
    using Exception::Exception;
};

// The class library's media player on the wave-audio device: a bar of buttons with our
// own glyphs, the player's operations, and the press of a button (OnClick, the player's
// own action, OnPostClick, automatic enabling) that the programs also run themselves.
class TMediaPlayer : public QWidget
{
    Q_OBJECT
public:
    explicit TMediaPlayer(QWidget* parent = nullptr);
    TMediaPlayer(std::unique_ptr<plat::WaveBackend> backend, QWidget* parent = nullptr);
    ~TMediaPlayer() override;

    // Settings.
    QString FileName() const { return mFileName; }
    // A DOS path; a file the user chose is given with NameMatch::Exact, so that it is
    // opened and saved under exactly its host name.
    void SetFileName(const QString& name, plat::NameMatch match = plat::NameMatch::AnyCase)
    {
        mFileName = name;
        mFileNameMatch = match;
    }
    plat::NameMatch FileNameMatch() const { return mFileNameMatch; }
    TMPDeviceTypes DeviceType() const { return mDeviceType; }
    void SetDeviceType(TMPDeviceTypes type) { mDeviceType = type; }
    TButtonSet VisibleButtons() const { return mVisibleButtons; }
    void SetVisibleButtons(TButtonSet buttons);
    TButtonSet EnabledButtons() const { return mEnabledButtons; }
    void SetEnabledButtons(TButtonSet buttons);
    bool AutoEnable() const { return mAutoEnable; }
    void SetAutoEnable(bool on) { mAutoEnable = on; }
    bool AutoRewind() const { return mAutoRewind; }
    void SetAutoRewind(bool on) { mAutoRewind = on; }
    // Both apply to the next command only; unset, Play and StartRecording notify and
    // nothing waits.
    bool Notify() const;
    void SetNotify(bool on) { mNotifyNext = on; }
    bool Wait() const;
    void SetWait(bool on) { mWaitNext = on; }
    // The host folder the device spools the open sound in (see WaveAudioDevice).
    void SetSpoolFolder(const QString& hostFolder) { mDevice->SetSpoolFolder(hostFolder); }

    // Operations. Each sets Error; those on a closed player raise EMCIDeviceError.
    void Open();
    void Close();
    void Play();
    void StartRecording();
    void Stop();
    void Pause();
    void Seek(int32_t position);
    void Next();
    void Previous();
    void Save();

    int32_t Length();
    int32_t Position();
    TMPModes Mode() const;
    int32_t Error() const { return mError; }
    QString ErrorMessage() const;
    TMPNotifyValues NotifyValue() const { return mNotifyValue; }

    // The press of a button, by the user or the program; works on a disabled button.
    void Click(TMPBtnType button);

    std::function<void(QObject* Sender, TMPBtnType Button, bool& DoDefault)> OnClick;
    std::function<void(QObject* Sender, TMPBtnType Button)> OnPostClick;
    std::function<void(QObject* Sender)> OnNotify;

    // The rectangle of a visible button, for clicks in tests; empty when hidden.
    QRect ButtonRect(TMPBtnType button) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    void requireOpen();
    void setResult(uint32_t code);
    bool takeNotify(bool byDefault);
    bool takeWait();
    void doDefault(TMPBtnType button);
    void autoEnableAfter(TMPBtnType button);
    void enableStopped();
    void enableRunning();
    void deviceNotified(plat::WaveEnd end);
    std::optional<TMPBtnType> buttonAt(const QPoint& point) const;
    QString hostPath() const;

    std::unique_ptr<plat::WaveAudioDevice> mDevice;
    QString mFileName;
    plat::NameMatch mFileNameMatch = plat::NameMatch::AnyCase;
    TMPDeviceTypes mDeviceType = TMPDeviceTypes::dtAutoSelect;
    TButtonSet mVisibleButtons = TButtonSet::All();
    TButtonSet mEnabledButtons;
    bool mAutoEnable = true;
    bool mAutoRewind = true;
    std::optional<bool> mNotifyNext;
    std::optional<bool> mWaitNext;
    bool mPaused = false;
    bool mPausedRecording = false; // what Pause goes on with
    int32_t mError = 0;
    QString mErrorText;
    TMPNotifyValues mNotifyValue = TMPNotifyValues::nvSuccessful;
    std::optional<TMPBtnType> mPressed; // held down by the mouse
};

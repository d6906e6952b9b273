#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

namespace plat {
class CommApi;
}

// Status of the adapter's last reply; Lock only holds NONE, LOCK_MODE or UNLOCK_MODE,
// Stereo only NONE, STEREO_MODE or MONO_MODE.
enum TRadioMode : uint8_t {
    NONE,
    LOCK_MODE,
    UNLOCK_MODE,
    STEREO_MODE,
    MONO_MODE,
};

// Fired by SetFreq and SetChannel with the new frequency in MHz.
using TFreqChangeEvent = std::function<void(QObject* Sender, float freq)>;
// Fired on a failed port opening or a failed read or write, with the code and its text.
using TNotifyErrorEvent =
    std::function<void(QObject* Sender, uint16_t CommErr, const QString& ErrStr)>;

// Limits of the band in use, shared by every TVarnelRadio: every construction sets the
// normal band (87.0..108.0 MHz, channels 220..640), SetJapan(true) the Japanese one
// (76.0..91.0 MHz, channels 0..300).
extern float BandMinFreq;
extern float BandMaxFreq;
extern int16_t BandMinChannel;
extern int16_t BandMaxChannel;

// Waits Ms milliseconds on the tick count while window messages keep being processed;
// Ms <= 0 returns at once without processing anything.
void Delay(int32_t Ms);

// The FM receiver on a serial port COM1..COM4: opens the link, switches the receiver,
// tunes channels of 50 kHz counted from 76.0 MHz, asks for the stereo state, seeks the
// next stereo station and searches the ports for the adapter. Every wait processes
// window messages, so handlers run in the middle of these calls.
class TVarnelRadio : public QObject
{
    Q_OBJECT
public:
    // It talks through the program's serial ports (plat::SystemComm()).
    explicit TVarnelRadio(QObject* owner = nullptr);
    // Closes an open link; sends nothing, so the receiver keeps playing.
    ~TVarnelRadio() override;

    // COM port number 1..4; 0 = no port.
    uint8_t Port() const { return FPort; }
    void SetPort(uint8_t value) { FPort = value; }

    int16_t Channel() const { return FChannel; }
    // Wraps C into the band, moves the station window, fires OnFreqChange and tunes
    // (twice unless the first reply reports lock). Does nothing while Power is false.
    void SetChannel(int16_t C);

    float Freq() const { return FFreq; }
    // As SetChannel, for the channel nearest to F (halves to the even channel).
    void SetFreq(float F);

    // Asks the adapter (status query, 70 ms) and returns the stereo state of the reply;
    // during a scan, or while another exchange waits for its reply, it asks nothing and
    // returns the stored state.
    TRadioMode GetStereo();
    void SetStereo(TRadioMode value) { FStereo = value; }
    // The stereo state of the last reply, without asking the adapter.
    TRadioMode LastStereo() const { return FStereo; }

    TRadioMode Lock() const { return FLock; }
    void SetLock(TRadioMode value) { FLock = value; }

    // The receiver was last commanded on. Every assignment sends the power command (when
    // the link is open) and waits 20 ms.
    bool Power() const { return FPower; }
    void SetPower(bool Value);

    bool Japan() const { return FJapan; }
    // Switches the band limits and moves Channel and Freq to the band's bottom without
    // tuning or an event.
    void SetJapan(bool Value);

    // Opens COM<Port> at 9600 baud 8N1 and waits 90 ms; false with the error's text kept
    // (see TakeLastError), and the port closed, when it cannot open it or set its line.
    bool OpenPort();
    void ClosePort();
    // The text of the last serial error, which is then emptied.
    QString TakeLastError();

    // Seeks the next run of stereo channels upwards or downwards and ends on its middle.
    // Returns at once when a scan already runs or the receiver is off; ends early when
    // stopped, switched off or the port reports that its device has gone.
    void Scan(bool Up);
    // Asks a running scan to stop after its current tune.
    void StopScan();
    // Tries COM1..COM4 with power on and a tune of channel 250; true with the link open
    // and the receiver on when an adapter answered, else false with Port 4.
    bool DetectAdapter();

    TFreqChangeEvent OnFreqChange;
    TNotifyErrorEvent OnError;

private:
    void SendAndReadStatus(const uint8_t* bytes, int16_t count);
    void DropStaleInput();
    void ReadStatus(int16_t N);
    void SetTuneDigits(int16_t C);
    void WritePort(const uint8_t* bytes, int16_t count);
    // Returns the number of bytes that arrived.
    int16_t ReadPort(uint8_t* bytes, int16_t count);
    QString ReportOpenError(int16_t code);
    QString ReportCommError();
    void TuneChannel(int16_t& C);
    void UpdateStationWindow(int16_t New);

    void tuneAfterChange(int16_t C);
    void finishScan();

    plat::CommApi& mComm;

    uint8_t FPort = 0;
    int16_t FChannel = 0;
    float FFreq = 0.0f;
    TRadioMode FStereo = NONE;
    TRadioMode FLock = NONE;
    bool FPower = false;
    bool FJapan = false;

    uint8_t FQueryCmd[5] = {};
    uint8_t FTuneCmd[8] = {};
    int16_t FCommId = -1;
    QString FLastError;
    bool FScanning = false;
    bool FStopScan = false;
    bool FWindowValid = false;
    int16_t FBelow = 1;
    int16_t FAbove = 1;

    // An exchange is between its command and the end of its reply: a status query from
    // a handler running in its wait must not send, or it would take half of that reply.
    bool mAwaitingReply = false;
    // The port reported that its device has gone; cleared by the next opening.
    bool mLinkLost = false;
};

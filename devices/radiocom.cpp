#include "devices/radiocom.h"

#include "platform/comm/comm.h"
#include "platform/core/arith.h"
#include "platform/vcl/cursor.h"
#include "platform/core/wait.h"

#include <algorithm>
#include <cmath>
#include <iterator>

float BandMinFreq = 87.0f;
float BandMaxFreq = 108.0f;
int16_t BandMinChannel = 220;
int16_t BandMaxChannel = 640;

namespace {

constexpr uint16_t kQueueSize = 512;
constexpr int32_t kOpenSettleMs = 90;
constexpr int32_t kPowerWaitMs = 20;
constexpr int32_t kReplyWaitMs = 70;
constexpr int16_t kCommandLength = 4;
constexpr int16_t kTuneLength = 7;
constexpr int16_t kStatusReplyLength = 4;
constexpr int16_t kTuneReplyLength = 8;
constexpr int16_t kProbeChannel = 250;

constexpr uint8_t kPowerOnCmd[] = {0x1D, 0x23, 0x01, 0x23};
constexpr uint8_t kPowerOffCmd[] = {0x1D, 0x23, 0x02, 0x23};
constexpr uint8_t kQueryCmd[] = {0x1D, 0x23, 0x08, 0x23, 0x00};
constexpr uint8_t kTunePrefix[] = {0x1D, 0x23, 0x05, 0x23};

// Sums of the four bytes of a reply group.
constexpr uint16_t kLockSum = 0x69;
constexpr uint16_t kUnlockSum = 0x66;
constexpr uint16_t kStereoSum = 0x67;
constexpr uint16_t kMonoSum = 0x6A;

struct CodeText {
    int code;
    const char* text;
};

constexpr CodeText kOpenErrors[] = {
    {plat::IE_BADID, "Device identifier is invalid or unsupported"},
    {plat::IE_OPEN, "Device is already open."},
    {plat::IE_NOPEN, "Device is not open."},
    {plat::IE_MEMORY, "Cannot allocate queues."},
    {plat::IE_DEFAULT, "Default parameters are in error."},
    {plat::IE_HARDWARE, "Hardware not available (locked by another device)."},
    {plat::IE_BYTESIZE, "Specified byte size is invalid."},
    {plat::IE_BAUDRATE, "Device baud rate is unsupported."},
};

constexpr CodeText kLineErrors[] = {
    {plat::CE_RXOVER, "Receive buffer overflow."},
    {plat::CE_OVERRUN, "Character was overwritten before it could be retrieved."},
    {plat::CE_RXPARITY, "Hardware detected a parity error."},
    {plat::CE_FRAME, "Hardware detected a framing error."},
    {plat::CE_BREAK, "Hardware detected a break condition."},
    {plat::CE_CTSTO, "CTS (clear-to-send) timeout."},
    {plat::CE_DSRTO, "DSR (data-set-ready) timeout."},
    {plat::CE_RLSDTO, "RLSD (receive-line-signal-detect) timeout."},
    {plat::CE_TXFULL, "Transmit buffer overflow."},
    {plat::CE_PTO, "Timeout during communication with parallel device."},
    {plat::CE_IOE, "I/O error during communication with parallel device."},
    {plat::CE_DNS, "Parallel device was not selected."},
    {plat::CE_OOP, "Parallel device is out of paper."},
    {plat::CE_MODE, "Requested mode is not supported"},
};

template <size_t N>
const char* textOf(const CodeText (&table)[N], int code)
{
    for (const auto& entry : table) {
        if (entry.code == code)
            return entry.text;
    }
    return nullptr;
}

// Frequency of a channel as the adapter's raster defines it, in extended precision.
float frequencyOf(int16_t C)
{
    return static_cast<float>(static_cast<long double>(C) * 0.05L + 76.0L);
}

int16_t wrapIntoBand(int16_t C)
{
    if (C < BandMinChannel)
        C = BandMaxChannel;
    if (C > BandMaxChannel)
        C = BandMinChannel;
    return C;
}

// A channel outside the band taken round it as often as needed.
int16_t moduloBand(int value)
{
    const int width = BandMaxChannel - BandMinChannel + 1;
    const int offset = ((value - BandMinChannel) % width + width) % width;
    return static_cast<int16_t>(BandMinChannel + offset);
}

bool isOdd(int value) { return value % 2 != 0; }

// Marks the time between a command and the end of its reply.
class ReplyWait
{
public:
    explicit ReplyWait(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~ReplyWait() { mFlag = mWas; }
    ReplyWait(const ReplyWait&) = delete;
    ReplyWait& operator=(const ReplyWait&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

} // namespace

void Delay(int32_t Ms)
{
    plat::WaitProcessingMessages(Ms);
}

TVarnelRadio::TVarnelRadio(QObject* owner) : QObject(owner), mComm(plat::SystemComm())
{
    FLastError.clear();
    FCommId = -1;
    FPort = 2;
    BandMinFreq = 87.0f;
    BandMaxFreq = 108.0f;
    BandMinChannel = 220;
    BandMaxChannel = 640;
    FBelow = 1;
    FAbove = 1;
    FJapan = false;
    FPower = false;
    FStereo = NONE;
    FLock = NONE;
    FScanning = false;
    FWindowValid = false;
    std::copy(std::begin(kTunePrefix), std::end(kTunePrefix), FTuneCmd);
    std::copy(std::begin(kQueryCmd), std::end(kQueryCmd), FQueryCmd);
}

TVarnelRadio::~TVarnelRadio()
{
    if (FCommId >= 0)
        mComm.CloseComm(FCommId);
}

bool TVarnelRadio::OpenPort()
{
    if (FPort == 0)
        return false;
    ClosePort();
    const QString name = QStringLiteral("COM%1:").arg(FPort);
    FCommId = mComm.OpenComm(name, kQueueSize, kQueueSize);
    if (FCommId < 0) {
        FLastError = ReportOpenError(FCommId);
        return false;
    }
    mLinkLost = false;
    plat::TDCB dcb;
    dcb.Id = FCommId;
    int16_t result = mComm.GetCommState(FCommId, dcb);
    if (result == 0) {
        dcb.BaudRate = 9600;
        dcb.ByteSize = 8;
        dcb.Parity = plat::NOPARITY;
        dcb.StopBits = plat::ONESTOPBIT;
        result = mComm.SetCommState(dcb);
    }
    // A port at the wrong line settings would garble every command; it counts as one
    // that could not be opened.
    if (result != 0) {
        ClosePort();
        FLastError = ReportOpenError(result < 0 ? result : plat::IE_DEFAULT);
        return false;
    }
    Delay(kOpenSettleMs);
    return true;
}

void TVarnelRadio::ClosePort()
{
    if (FCommId >= 0) {
        mComm.CloseComm(FCommId);
        FCommId = -1;
    }
}

void TVarnelRadio::SetPower(bool Value)
{
    FPower = Value;
    WritePort(Value ? kPowerOnCmd : kPowerOffCmd, kCommandLength);
    Delay(kPowerWaitMs);
}

TRadioMode TVarnelRadio::GetStereo()
{
    if (!FScanning && !mAwaitingReply) {
        ReplyWait wait(mAwaitingReply);
        DropStaleInput();
        WritePort(FQueryCmd, kCommandLength);
        Delay(kReplyWaitMs);
        ReadStatus(kStatusReplyLength);
    }
    return FStereo;
}

QString TVarnelRadio::TakeLastError()
{
    const QString text = FLastError;
    FLastError.clear();
    return text;
}

void TVarnelRadio::SendAndReadStatus(const uint8_t* bytes, int16_t count)
{
    ReplyWait wait(mAwaitingReply);
    FLock = NONE;
    FStereo = NONE;
    DropStaleInput();
    WritePort(bytes, count);
    Delay(kReplyWaitMs);
    ReadStatus(kTuneReplyLength);
}

void TVarnelRadio::DropStaleInput()
{
    // What waits now came after the last exchange was judged (a slow adapter's reply, a
    // late byte, line noise); read as the start of this reply it would be taken for the
    // answer to this command.
    if (FCommId >= 0)
        mComm.FlushComm(FCommId, plat::kReceiveQueue);
}

void TVarnelRadio::ReadStatus(int16_t N)
{
    FLock = NONE;
    FStereo = NONE;
    if (N < kStatusReplyLength) {
        uint8_t unused[kStatusReplyLength];
        ReadPort(unused, N);
        return;
    }
    // A byte that does not arrive adds nothing to its group's sum.
    uint16_t sum1 = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t byte = 0;
        if (ReadPort(&byte, 1) == 1)
            sum1 = static_cast<uint16_t>(sum1 + byte);
    }
    switch (sum1) {
    case kLockSum: FLock = LOCK_MODE; break;
    case kUnlockSum: FLock = UNLOCK_MODE; break;
    case kStereoSum: FStereo = STEREO_MODE; break;
    case kMonoSum: FStereo = MONO_MODE; break;
    default: break;
    }
    if (N > 4) {
        uint16_t sum2 = 0;
        for (int i = 5; i <= N; ++i) {
            uint8_t byte = 0;
            if (ReadPort(&byte, 1) == 1)
                sum2 = static_cast<uint16_t>(sum2 + byte);
        }
        if (sum2 == kStereoSum)
            FStereo = STEREO_MODE;
        else if (sum2 == kMonoSum)
            FStereo = MONO_MODE;
    }
}

void TVarnelRadio::SetTuneDigits(int16_t C)
{
    const int hundreds = (C % 1000) / 100;
    const int rest = C - hundreds * 100;
    FTuneCmd[4] = static_cast<uint8_t>('0' + hundreds);
    FTuneCmd[5] = static_cast<uint8_t>('0' + rest / 10);
    FTuneCmd[6] = static_cast<uint8_t>('0' + rest % 10);
    FTuneCmd[7] = 0;
}

void TVarnelRadio::WritePort(const uint8_t* bytes, int16_t count)
{
    if (FCommId < 0)
        return;
    if (mComm.WriteComm(FCommId, bytes, count) < 0)
        FLastError = ReportCommError();
}

int16_t TVarnelRadio::ReadPort(uint8_t* bytes, int16_t count)
{
    if (FCommId < 0)
        return 0;
    const int16_t r = mComm.ReadComm(FCommId, bytes, count);
    if (r < 0) {
        FLastError = ReportCommError();
        return 0;
    }
    return r;
}

QString TVarnelRadio::ReportOpenError(int16_t code)
{
    const char* known = textOf(kOpenErrors, code);
    const QString text = known ? QString::fromLatin1(known)
                               : QStringLiteral("Open error %1").arg(code);
    if (OnError)
        OnError(this, static_cast<uint16_t>(code), text);
    return text;
}

QString TVarnelRadio::ReportCommError()
{
    plat::TComStat status;
    const uint16_t v = mComm.GetCommError(FCommId, &status);
    if (v == 0)
        return FLastError;
    if (v & plat::kCommDeviceGone)
        mLinkLost = true;
    const char* known = textOf(kLineErrors, v);
    const QString text = known ? QString::fromLatin1(known)
                               : QStringLiteral("General error %1").arg(v);
    if (OnError)
        OnError(this, v, text);
    return text;
}

void TVarnelRadio::SetJapan(bool Value)
{
    if (Value == FJapan)
        return;
    FJapan = Value;
    BandMinFreq = Value ? 76.0f : 87.0f;
    BandMaxFreq = Value ? 91.0f : 108.0f;
    BandMinChannel = Value ? 0 : 220;
    BandMaxChannel = Value ? 300 : 640;
    FFreq = BandMinFreq;
    FChannel = BandMinChannel;
}

void TVarnelRadio::SetFreq(float F)
{
    // A value that is no number has no channel; it is dropped like one set while off.
    if (!FPower || std::isnan(F))
        return;
    if (F < BandMinFreq)
        F = BandMaxFreq;
    if (F > BandMaxFreq)
        F = BandMinFreq;
    const auto C = static_cast<int16_t>(plat::Round((static_cast<double>(F) - 76.0) * 20.0));
    tuneAfterChange(C);
}

void TVarnelRadio::SetChannel(int16_t C)
{
    if (!FPower)
        return;
    tuneAfterChange(wrapIntoBand(C));
}

// The common tail of SetFreq and SetChannel for a channel inside the band.
void TVarnelRadio::tuneAfterChange(int16_t C)
{
    UpdateStationWindow(C);
    FChannel = C;
    FFreq = frequencyOf(C);
    if (OnFreqChange)
        OnFreqChange(this, FFreq);
    TuneChannel(C);
}

void TVarnelRadio::TuneChannel(int16_t& C)
{
    C = wrapIntoBand(C);
    SetTuneDigits(C);
    SendAndReadStatus(FTuneCmd, kTuneLength);
    if (FLock != LOCK_MODE)
        SendAndReadStatus(FTuneCmd, kTuneLength);
}

void TVarnelRadio::UpdateStationWindow(int16_t New)
{
    if (!FWindowValid)
        return;
    bool reset;
    if (New > FChannel) {
        reset = New - FChannel >= FAbove;
        if (!reset) {
            --FAbove;
            ++FBelow;
            reset = FAbove < 0;
        }
    } else {
        reset = FChannel - New >= FBelow;
        if (!reset) {
            ++FAbove;
            --FBelow;
            reset = FBelow < 0;
        }
    }
    if (reset) {
        FBelow = 1;
        FAbove = 1;
        FWindowValid = false;
    }
}

void TVarnelRadio::Scan(bool Up)
{
    // Switched off, SetChannel would return at once and the search would loop for ever
    // without processing a message.
    if (FScanning || !FPower)
        return;
    FScanning = true;
    FStopScan = false;
    FWindowValid = false;
    plat::SetScreenCursor(plat::crHourGlass);
    const int d = Up ? 1 : -1;
    // A handler may switch the receiver off during the scan, and the adapter may go away
    // (without a reply no stereo is ever found); either ends it as a stop does.
    const auto interrupted = [this] { return FStopScan || !FPower || mLinkLost; };

    int T = Up ? FChannel + FAbove : FChannel - FBelow;
    if (isOdd(T))
        T += d;
    SetChannel(static_cast<int16_t>(T));

    int16_t Start;
    do {
        Start = FChannel;
        SetChannel(static_cast<int16_t>(FChannel + d));
        if (interrupted())
            return finishScan();
    } while (FStereo != STEREO_MODE);

    int16_t Next = Start;
    int16_t Edge = Start;
    // A run found just past a wrap begins at a band edge instead of reaching one: its
    // first probe lands on the edge channel, and the search goes on into the band.
    bool probeCanEndAtEdge = wrapIntoBand(static_cast<int16_t>(Start + d)) == Start + d;
    while (FStereo == STEREO_MODE) {
        Edge = Next;
        Next = static_cast<int16_t>(Next + d);
        TuneChannel(Next);
        if (interrupted())
            return finishScan();
        if (probeCanEndAtEdge && (Next == BandMinChannel || Next == BandMaxChannel)) {
            Edge = Next;
            break;
        }
        probeCanEndAtEdge = true;
    }

    // The span from Start to Edge in the scan's direction. Taken modulo the band width it
    // is also right when the run began just past a wrap at the band edge, where the plain
    // difference would be negative and the middle would fall outside the band.
    const int width = BandMaxChannel - BandMinChannel + 1;
    const int W = (((Edge - Start) * d) % width + width) % width;
    if (Up) {
        FAbove = static_cast<int16_t>(W / 2);
        FBelow = static_cast<int16_t>(W % 2 + FAbove);
        T = moduloBand(Start + FBelow);
        if (isOdd(T)) {
            T -= 1;
            ++FAbove;
            --FBelow;
        }
    } else {
        FBelow = static_cast<int16_t>(W / 2);
        FAbove = static_cast<int16_t>(W % 2 + FBelow);
        T = moduloBand(Start - FAbove);
        if (isOdd(T)) {
            T += 1;
            ++FBelow;
            --FAbove;
        }
    }
    SetChannel(static_cast<int16_t>(T));
    FStereo = STEREO_MODE;
    FBelow = FBelow < 0 ? 1 : static_cast<int16_t>(FBelow + 1);
    FAbove = FAbove < 0 ? 1 : static_cast<int16_t>(FAbove + 1);
    finishScan();
}

void TVarnelRadio::finishScan()
{
    plat::SetScreenCursor(plat::crDefault);
    FScanning = false;
    FWindowValid = true;
}

void TVarnelRadio::StopScan()
{
    FStopScan = true;
}

bool TVarnelRadio::DetectAdapter()
{
    plat::SetScreenCursor(plat::crHourGlass);
    int16_t probe = kProbeChannel;
    bool found = false;
    for (uint8_t P = 1; P <= 4 && !found; ++P) {
        FPort = P;
        if (!OpenPort())
            continue;
        SetPower(true);
        TuneChannel(probe);
        found = FLock != NONE;
        if (!found) {
            SetPower(false);
            ClosePort();
        }
    }
    plat::SetScreenCursor(plat::crDefault);
    return found;
}

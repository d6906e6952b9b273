#pragma once

#include "platform/core/service.h"

#include <QString>

#include <cstdint>

// The serial functions the radio adapter talks through, in the shape of the old comm API
// (small integer ids, negative codes), so that its callers keep their error texts.
namespace plat {

// Results of OpenComm below zero.
constexpr int16_t IE_BADID = -1;
constexpr int16_t IE_OPEN = -2;
constexpr int16_t IE_NOPEN = -3;
constexpr int16_t IE_MEMORY = -4;
constexpr int16_t IE_DEFAULT = -5;
constexpr int16_t IE_HARDWARE = -10;
constexpr int16_t IE_BYTESIZE = -11;
constexpr int16_t IE_BAUDRATE = -12;
// The opener lacks the right to the device (EACCES, EPERM).
constexpr int16_t kOpenDenied = -13;

// Flags of the word GetCommError returns.
constexpr uint16_t CE_RXOVER = 0x0001;
constexpr uint16_t CE_OVERRUN = 0x0002;
constexpr uint16_t CE_RXPARITY = 0x0004;
constexpr uint16_t CE_FRAME = 0x0008;
constexpr uint16_t CE_BREAK = 0x0010;
constexpr uint16_t CE_CTSTO = 0x0020;
constexpr uint16_t CE_DSRTO = 0x0040;
constexpr uint16_t CE_RLSDTO = 0x0080;
constexpr uint16_t CE_TXFULL = 0x0100;
constexpr uint16_t CE_PTO = 0x0200;
constexpr uint16_t CE_IOE = 0x0400;
constexpr uint16_t CE_DNS = 0x0800;
constexpr uint16_t CE_OOP = 0x1000;
constexpr uint16_t CE_MODE = 0x8000;
// A read or write failed and the line reported no error of its own: the failure is
// never silent.
constexpr uint16_t kCommFailed = 0x4000;
// The device has gone (a hang-up, an unplugged adapter): every later read and write on
// the port fails too, until it is closed and opened again.
constexpr uint16_t kCommDeviceGone = 0x2000;

// Queues of FlushComm.
constexpr int16_t kTransmitQueue = 0;
constexpr int16_t kReceiveQueue = 1;

// Parity values of TDCB.
constexpr uint8_t NOPARITY = 0;
constexpr uint8_t ODDPARITY = 1;
constexpr uint8_t EVENPARITY = 2;
// StopBits values of TDCB.
constexpr uint8_t ONESTOPBIT = 0;
constexpr uint8_t TWOSTOPBITS = 2;

// The line settings of an open port.
struct TDCB {
    int16_t Id = -1;
    uint32_t BaudRate = 0;
    uint8_t ByteSize = 8;
    uint8_t Parity = NOPARITY;
    uint8_t StopBits = ONESTOPBIT;
    bool HardwareFlow = false; // RTS/CTS
    bool SoftwareFlow = false; // XON/XOFF
};

// Queue state that GetCommError fills in.
struct TComStat {
    uint16_t cbInQue = 0;
    uint16_t cbOutQue = 0;
};

class CommApi
{
public:
    virtual ~CommApi() = default;
    // name is "COM1:".."COM4:"; returns an id >= 0 or one of the IE_ codes (or another
    // negative code, see TermiosComm).
    virtual int16_t OpenComm(const QString& name, uint16_t inQueue, uint16_t outQueue) = 0;
    virtual int16_t GetCommState(int16_t id, TDCB& dcb) = 0;
    // Applies BaudRate, ByteSize, Parity, StopBits and the flow flags of dcb to port
    // dcb.Id; 0 or an IE_ code.
    virtual int16_t SetCommState(const TDCB& dcb) = 0;
    // Bytes written, or a negative value when the write failed (see GetCommError).
    virtual int16_t WriteComm(int16_t id, const uint8_t* bytes, int16_t count) = 0;
    // Bytes read (0 when none is waiting, which is no error), or a negative value when
    // the read failed (see GetCommError).
    virtual int16_t ReadComm(int16_t id, uint8_t* bytes, int16_t count) = 0;
    // Drops what waits in the receive or transmit queue (kReceiveQueue, kTransmitQueue);
    // 0 or an IE_ code.
    virtual int16_t FlushComm(int16_t id, int16_t queue) = 0;
    // The CE_ flags since the last call, kCommDeviceGone once the device has gone,
    // kCommFailed after another failure without flags; clears them. stat may be null.
    virtual uint16_t GetCommError(int16_t id, TComStat* stat) = 0;
    virtual int16_t CloseComm(int16_t id) = 0;
};

// The machine's serial ports on termios: COMn is $TUNORA_COMn when set, else
// /dev/ttyS<n-1>. A port is opened non-blocking and exclusive (flock and TIOCEXCL), set
// to raw 9600 8N1 without flow control, and given its old settings back on close.
class TermiosComm : public CommApi
{
public:
    TermiosComm();
    ~TermiosComm() override;

    int16_t OpenComm(const QString& name, uint16_t inQueue, uint16_t outQueue) override;
    int16_t GetCommState(int16_t id, TDCB& dcb) override;
    int16_t SetCommState(const TDCB& dcb) override;
    int16_t WriteComm(int16_t id, const uint8_t* bytes, int16_t count) override;
    int16_t ReadComm(int16_t id, uint8_t* bytes, int16_t count) override;
    int16_t FlushComm(int16_t id, int16_t queue) override;
    uint16_t GetCommError(int16_t id, TComStat* stat) override;
    int16_t CloseComm(int16_t id) override;

    // The host path of COMn, n in 1..4.
    static QString PortPath(int n);
    // The OpenComm code for an errno of a failed opening step.
    static int16_t OpenErrorCode(int error);

private:
    struct Port;
    Port* port(int16_t id);

    static constexpr int kMaxPorts = 8;
    Port* mPorts[kMaxPorts] = {};
};

// The port number of an OpenComm name "COM1:".."COM4:", 0 for any other name.
int ComPortNumber(const QString& name);

// The program's serial ports: termios unless a test installed its own (Service).
template <>
CommApi& Service<CommApi>::Real();
inline CommApi& SystemComm() { return Service<CommApi>::Get(); }

int16_t OpenComm(const QString& name, uint16_t inQueue, uint16_t outQueue);
int16_t GetCommState(int16_t id, TDCB& dcb);
int16_t SetCommState(const TDCB& dcb);
int16_t WriteComm(int16_t id, const uint8_t* bytes, int16_t count);
int16_t ReadComm(int16_t id, uint8_t* bytes, int16_t count);
int16_t FlushComm(int16_t id, int16_t queue);
uint16_t GetCommError(int16_t id, TComStat* stat);
int16_t CloseComm(int16_t id);

} // namespace plat

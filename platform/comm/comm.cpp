/*
 * Drives serial ports through termios, each known to callers by a small id that indexes mPorts.
 * OpenComm turns a port name into a device path, locks the device, remembers its settings and
 * switches it to raw mode; CloseComm puts the settings back. The calls between look the id up with
 * port() and give IE_NOPEN, or 0 from GetCommError, when it is not open. Read and write failures
 * are kept in the Port until GetCommError reports and clears them. The free functions at the end
 * forward to SystemComm().
 */
#include "platform/comm/comm.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr uint32_t kDefaultBaudRate = 9600;

struct BaudRate {
    uint32_t rate;
    speed_t speed;
};

// Serves both directions, since a termios speed constant is a code and not necessarily the rate
// itself.
constexpr BaudRate kBaudRates[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},
    {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool speedOf(uint32_t rate, speed_t& speed)
{
    for (const auto& entry : kBaudRates) {
        if (entry.rate == rate) {
            speed = entry.speed;
            return true;
        }
    }
    return false;
}

// A speed outside the table gives 0. speedOf does not accept 0, so passing such a state back to
// SetCommState ends in IE_BAUDRATE.
uint32_t rateOf(speed_t speed)
{
    for (const auto& entry : kBaudRates) {
        if (entry.speed == speed)
            return entry.rate;
    }
    return 0;
}

// Writes the four line settings and the flow flags of dcb into tio; false with the
// IE_ code when one is out of range.
int16_t applyDcb(const TDCB& dcb, termios& tio)
{
    speed_t speed;
    if (!speedOf(dcb.BaudRate, speed))
        return IE_BAUDRATE;
    tcflag_t size;
    switch (dcb.ByteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return IE_BYTESIZE;
    }
    if (dcb.Parity > EVENPARITY || (dcb.StopBits != ONESTOPBIT && dcb.StopBits != TWOSTOPBITS))
        return IE_DEFAULT;
    // All checks lie above this line, so a refused dcb leaves tio unchanged.
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    // The old bits must go first because the size is a field, not a set of flags: on Linux, CS6
    // or-ed onto CS7 would read as CS8.
    tio.c_cflag = (tio.c_cflag & ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS)) | size;
    if (dcb.Parity != NOPARITY)
        tio.c_cflag |= PARENB;
    // PARENB alone means even parity; PARODD turns it into odd.
    if (dcb.Parity == ODDPARITY)
        tio.c_cflag |= PARODD;
    if (dcb.StopBits == TWOSTOPBITS)
        tio.c_cflag |= CSTOPB;
    if (dcb.HardwareFlow)
        tio.c_cflag |= CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (dcb.SoftwareFlow)
        tio.c_iflag |= IXON | IXOFF;
    return 0;
}

// The errors of a port whose device has gone: a hung-up terminal, an unplugged adapter.
bool isGoneError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

bool isTableCode(int code)
{
    switch (code) {
    case IE_BADID: case IE_OPEN: case IE_NOPEN: case IE_MEMORY: case IE_DEFAULT:
    case IE_HARDWARE: case IE_BYTESIZE: case IE_BAUDRATE:
        return true;
    default:
        return false;
    }
}

} // namespace

struct TermiosComm::Port {
    int fd = -1;
    // The settings found at open, restored by CloseComm.
    termios saved{};
    // The driver's running error totals at the last look; GetCommError reports the differences.
    serial_icounter_struct counted{};
    // False when the driver does not supply the totals; line errors then go unreported.
    bool countsKnown = false;
    // A read or write has failed since the last GetCommError.
    bool failed = false;
    bool gone = false;
    // CE_ flags noticed outside GetCommError, waiting for its next call.
    uint16_t pending = 0;
};

TermiosComm::TermiosComm() = default;

TermiosComm::~TermiosComm()
{
    // Ids that are not open just return IE_NOPEN, so the loop needs no test.
    for (int16_t id = 0; id < kMaxPorts; ++id)
        CloseComm(id);
}

QString TermiosComm::PortPath(int n)
{
    const QByteArray variable = "TUNORA_COM" + QByteArray::number(n);
    const QString override = qEnvironmentVariable(variable.constData());
    if (!override.isEmpty())
        return override;
    // COM ports count from 1 and ttyS devices from 0: without an override, port 2 is /dev/ttyS1.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

int16_t TermiosComm::OpenErrorCode(int error)
{
    // Also used for failures after opening. ENOTTY is what tcgetattr gives when the path is not a
    // terminal, and EWOULDBLOCK comes from a lock held by another opener.
    switch (error) {
    case ENOENT: case ENODEV: case ENXIO: case ENOTTY:
        return IE_BADID;
    case EWOULDBLOCK: case EBUSY:
        return IE_OPEN;
    case ENOMEM:
        return IE_MEMORY;
    case EIO:
        return IE_HARDWARE;
    case EACCES: case EPERM:
        return kOpenDenied;
    default:
        // A code of the table would give another failure's text.
        if (error <= 0 || error > 0x7fff || isTableCode(-error))
            return kOpenDenied;
        // Other errors travel as their negated number, which the range test above keeps within
        // int16_t.
        return static_cast<int16_t>(-error);
    }
}

TermiosComm::Port* TermiosComm::port(int16_t id)
{
    // Covers ids out of range; a free slot yields null as well, so callers need only one test.
    if (id < 0 || id >= kMaxPorts)
        return nullptr;
    return mPorts[id];
}

// The two queue sizes are ignored.
int16_t TermiosComm::OpenComm(const QString& name, uint16_t, uint16_t)
{
    const int number = ComPortNumber(name);
    if (number == 0)
        return IE_BADID;
    int16_t id = 0;
    // The lowest free slot is taken, so an id is reused after its port is closed.
    while (id < kMaxPorts && mPorts[id])
        ++id;
    if (id == kMaxPorts)
        return IE_MEMORY;

    const QByteArray path = QFile::encodeName(PortPath(number));
    // O_NONBLOCK keeps the open from waiting for a carrier and later reads and writes from
    // blocking. O_NOCTTY keeps the line from becoming the program's controlling terminal.
    int fd;
    do
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return OpenErrorCode(errno);

    // The error is passed in as a value because close may change errno. Closing also drops the
    // lock.
    auto fail = [fd](int error) {
        ::close(fd);
        return OpenErrorCode(error);
    };
    // root passes TIOCEXCL, so the lock is what keeps a second opener out.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno);
    // Taken before anything is changed, so that closing can restore it.
    termios saved{};
    if (::tcgetattr(fd, &saved) != 0)
        return fail(errno);
    if (::ioctl(fd, TIOCEXCL) != 0)
        return fail(errno);
    termios raw = saved;
    cfmakeraw(&raw);
    // CLOCAL ignores the modem control lines, so a device without carrier works; CREAD turns the
    // receiver on.
    raw.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns at once with what is there, possibly nothing.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    TDCB dcb;
    dcb.BaudRate = kDefaultBaudRate;
    applyDcb(dcb, raw);
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        // Kept because the ioctl that follows may overwrite errno.
        const int error = errno;
        ::ioctl(fd, TIOCNXCL);
        return fail(error);
    }

    auto* entry = new Port;
    entry->fd = fd;
    entry->saved = saved;
    // The starting totals, so that errors from before the open are not reported as new.
    entry->countsKnown = ::ioctl(fd, TIOCGICOUNT, &entry->counted) == 0;
    mPorts[id] = entry;
    return id;
}

int16_t TermiosComm::GetCommState(int16_t id, TDCB& dcb)
{
    Port* entry = port(id);
    if (!entry)
        return IE_NOPEN;
    termios tio{};
    if (::tcgetattr(entry->fd, &tio) != 0)
        return OpenErrorCode(errno);
    dcb.Id = id;
    // The output speed stands for both directions, as applyDcb sets them alike.
    dcb.BaudRate = rateOf(cfgetospeed(&tio));
    switch (tio.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
    }
    dcb.Parity = !(tio.c_cflag & PARENB) ? NOPARITY : (tio.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.HardwareFlow = (tio.c_cflag & CRTSCTS) != 0;
    dcb.SoftwareFlow = (tio.c_iflag & IXON) != 0;
    return 0;
}

int16_t TermiosComm::SetCommState(const TDCB& dcb)
{
    Port* entry = port(dcb.Id);
    if (!entry)
        return IE_NOPEN;
    // Starts from the current settings, so the raw mode flags and read timing set at open survive.
    termios tio{};
    if (::tcgetattr(entry->fd, &tio) != 0)
        return OpenErrorCode(errno);
    if (const int16_t error = applyDcb(dcb, tio))
        return error;
    return ::tcsetattr(entry->fd, TCSANOW, &tio) == 0 ? 0 : OpenErrorCode(errno);
}

int16_t TermiosComm::WriteComm(int16_t id, const uint8_t* bytes, int16_t count)
{
    Port* entry = port(id);
    if (!entry)
        return IE_NOPEN;
    if (count <= 0)
        return 0;
    ssize_t written;
    do
        written = ::write(entry->fd, bytes, static_cast<size_t>(count));
    while (written < 0 && errno == EINTR);
    // This can be less than count when the output queue has little room; the rest is left to the
    // caller.
    if (written >= 0)
        return static_cast<int16_t>(written);
    // A full output queue loses the command as surely as a broken line.
    if (errno == EAGAIN)
        entry->pending |= CE_TXFULL;
    // Once set, gone stays through later errors of another kind until GetCommError clears it.
    entry->gone = entry->gone || isGoneError(errno);
    entry->failed = true;
    return -1;
}

int16_t TermiosComm::ReadComm(int16_t id, uint8_t* bytes, int16_t count)
{
    Port* entry = port(id);
    if (!entry)
        return IE_NOPEN;
    if (count <= 0)
        return 0;
    ssize_t got;
    do
        got = ::read(entry->fd, bytes, static_cast<size_t>(count));
    while (got < 0 && errno == EINTR);
    if (got >= 0)
        return static_cast<int16_t>(got);
    // Unlike in WriteComm, EAGAIN is no failure here: nothing has arrived yet.
    if (errno == EAGAIN)
        return 0;
    entry->gone = entry->gone || isGoneError(errno);
    entry->failed = true;
    return -1;
}

int16_t TermiosComm::FlushComm(int16_t id, int16_t queue)
{
    Port* entry = port(id);
    if (!entry)
        return IE_NOPEN;
    if (queue != kReceiveQueue && queue != kTransmitQueue)
        return IE_DEFAULT;
    return ::tcflush(entry->fd, queue == kReceiveQueue ? TCIFLUSH : TCOFLUSH) == 0 ? 0 : OpenErrorCode(errno);
}

uint16_t TermiosComm::GetCommError(int16_t id, TComStat* stat)
{
    Port* entry = port(id);
    if (!entry)
        return 0;
    uint16_t flags = entry->pending;
    serial_icounter_struct now{};
    if (entry->countsKnown && ::ioctl(entry->fd, TIOCGICOUNT, &now) == 0) {
        // Each total is compared for difference, so a counter that wraps round still registers. If
        // parity was 3 and is now 5, CE_RXPARITY is reported once; the next call compares with 5.
        const serial_icounter_struct& was = entry->counted;
        if (now.buf_overrun != was.buf_overrun)
            flags |= CE_RXOVER;
        if (now.overrun != was.overrun)
            flags |= CE_OVERRUN;
        if (now.parity != was.parity)
            flags |= CE_RXPARITY;
        if (now.frame != was.frame)
            flags |= CE_FRAME;
        if (now.brk != was.brk)
            flags |= CE_BREAK;
        entry->counted = now;
    }
    // A vanished device is added to whatever else was found, while kCommFailed appears only when
    // no flag explains the failure.
    if (entry->gone)
        flags |= kCommDeviceGone;
    else if (entry->failed && flags == 0)
        flags = kCommFailed;
    // Reporting clears the state, so a caller must keep the returned flags if it needs them again.
    entry->failed = false;
    entry->gone = false;
    entry->pending = 0;
    if (stat) {
        // Zeroed before each query; a query that fails reports an empty queue.
        int queued = 0;
        stat->cbInQue = ::ioctl(entry->fd, FIONREAD, &queued) == 0 ? static_cast<uint16_t>(queued) : 0;
        queued = 0;
        stat->cbOutQue = ::ioctl(entry->fd, TIOCOUTQ, &queued) == 0 ? static_cast<uint16_t>(queued) : 0;
    }
    return flags;
}

int16_t TermiosComm::CloseComm(int16_t id)
{
    // The settings and exclusive mode are undone through the descriptor, so both must come before
    // it is closed.
    Port* entry = port(id);
    if (!entry)
        return IE_NOPEN;
    ::tcsetattr(entry->fd, TCSANOW, &entry->saved);
    ::ioctl(entry->fd, TIOCNXCL);
    ::close(entry->fd); // also releases the lock
    delete entry;
    // Frees the slot for OpenComm and makes a second close return IE_NOPEN instead of deleting
    // twice.
    mPorts[id] = nullptr;
    return 0;
}

// The colon and the capitals are required: "COM3:" gives 3, while "COM3", "com3:" and "COM5:" give
// 0, which OpenComm answers with IE_BADID.
int ComPortNumber(const QString& name)
{
    static const QRegularExpression portName(QStringLiteral("^COM([1-4]):$"));
    const auto match = portName.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// One instance, made on first use. Its destructor runs at normal program exit and closes ports
// still open, which restores their settings.
template <>
CommApi& Service<CommApi>::Real()
{
    static TermiosComm comm;
    return comm;
}

int16_t OpenComm(const QString& name, uint16_t inQueue, uint16_t outQueue)
{
    return SystemComm().OpenComm(name, inQueue, outQueue);
}

int16_t GetCommState(int16_t id, TDCB& dcb) { return SystemComm().GetCommState(id, dcb); }
int16_t SetCommState(const TDCB& dcb) { return SystemComm().SetCommState(dcb); }

int16_t WriteComm(int16_t id, const uint8_t* bytes, int16_t count)
{
    return SystemComm().WriteComm(id, bytes, count);
}

int16_t ReadComm(int16_t id, uint8_t* bytes, int16_t count)
{
    return SystemComm().ReadComm(id, bytes, count);
}

int16_t FlushComm(int16_t id, int16_t queue) { return SystemComm().FlushComm(id, queue); }
uint16_t GetCommError(int16_t id, TComStat* stat) { return SystemComm().GetCommError(id, stat); }
int16_t CloseComm(int16_t id) { return SystemComm().CloseComm(id); }

} // namespace plat

/*
 * Connects an AdapterModel to a pseudo-terminal. The notifier on the master calls readable, which
 * logs the bytes, passes them to the model and hands each reply to answer; that applies the cut,
 * garbage and late-byte settings and sends at once or by timer. open and hangUp create and release
 * the descriptors and the notifier together, and mGeneration ties delayed replies to the terminal
 * they were meant for.
 */
#include "tools/adaptersim.h"

#include "platform/core/ticks.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

AdapterSimulator::AdapterSimulator(QObject* parent) : QObject(parent)
{
    open();
}

AdapterSimulator::~AdapterSimulator()
{
    hangUp();
}

bool AdapterSimulator::open()
{
    mMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const char* name = nullptr;
    if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0
        || (name = ::ptsname(mMaster)) == nullptr) {
        // The error text is taken before hangUp, whose close calls may change errno.
        mError = QString::fromLocal8Bit(std::strerror(errno));
        hangUp();
        return false;
    }
    mSlavePath = QString::fromLocal8Bit(name);
    mSlave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mSlave < 0) {
        mError = QString::fromLocal8Bit(std::strerror(errno));
        hangUp();
        return false;
    }
    mNotifier = new QSocketNotifier(mMaster, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &AdapterSimulator::readable);
    return true;
}

// Can be called repeatedly. It deletes the notifier, so a callback run from readable must put the
// call off until the event loop turns, for instance with a zero timer.
void AdapterSimulator::hangUp()
{
    ++mGeneration;
    delete mNotifier;
    mNotifier = nullptr;
    if (mSlave >= 0)
        ::close(mSlave);
    if (mMaster >= 0)
        ::close(mMaster);
    mSlave = -1;
    mMaster = -1;
}

bool AdapterSimulator::restart()
{
    hangUp();
    return open();
}

void AdapterSimulator::setLateBytes(int count, int ms)
{
    mLateCount = count;
    mLateMs = ms;
}

std::optional<termios> AdapterSimulator::lineSettings() const
{
    termios tio{};
    if (mSlave < 0 || ::tcgetattr(mSlave, &tio) != 0)
        return std::nullopt;
    return tio;
}

QByteArray AdapterSimulator::received() const
{
    QByteArray bytes;
    for (const auto& entry : mLog)
        bytes.append(static_cast<char>(entry.byte));
    return bytes;
}

void AdapterSimulator::readable()
{
    char buffer[256];
    const ssize_t got = ::read(mMaster, buffer, sizeof buffer);
    if (got <= 0) {
        // EIO would come back at once on every turn; the held slave makes it rare, but
        // a notifier that kept firing would spin.
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            mNotifier->setEnabled(false);
        return;
    }
    const QByteArray bytes(buffer, static_cast<int>(got));
    // Bytes fetched by one read share one tick, so the log shows no gaps between them.
    const uint32_t tick = plat::GetTickCount();
    for (char c : bytes)
        mLog.append({tick, static_cast<uint8_t>(c)});
    if (onReceived)
        onReceived(bytes);
    // The model has worked through the whole batch before the first callback, so its channel() may
    // already be ahead; exchange.channel belongs to the command itself. mSilent is tested after
    // onExchange, which lets the callback suppress this very reply.
    for (const auto& exchange : mModel.receive(bytes)) {
        if (onExchange)
            onExchange(exchange);
        if (!mSilent && !exchange.reply.isEmpty())
            answer(exchange.reply);
    }
}

// The cut comes first, then the late bytes are split off what is left: 8 bytes with a reply length
// of 6 and 2 late bytes go out as 4, then 2. Garbage counts towards neither number.
void AdapterSimulator::answer(const QByteArray& reply)
{
    QByteArray bytes = mReplyLength >= 0 ? reply.left(mReplyLength) : reply;
    const int late = qBound(0, mLateCount, static_cast<int>(bytes.size()));
    const QByteArray tail = bytes.right(late);
    bytes.chop(late);
    sendLater(mGarbage + bytes, mReplyDelayMs);
    if (!tail.isEmpty())
        sendLater(tail, mReplyDelayMs + mLateMs);
}

void AdapterSimulator::sendLater(const QByteArray& bytes, int ms)
{
    if (ms <= 0) {
        sendRaw(bytes);
        return;
    }
    // A hang-up before the timer fires raises mGeneration, so the copy taken here no longer
    // matches and the bytes are dropped.
    const unsigned generation = mGeneration;
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, bytes, generation] {
        if (generation == mGeneration)
            sendRaw(bytes);
    });
}

void AdapterSimulator::sendRaw(const QByteArray& bytes)
{
    if (mMaster < 0 || bytes.isEmpty())
        return;
    ssize_t written;
    do
        written = ::write(mMaster, bytes.constData(), static_cast<size_t>(bytes.size()));
    while (written < 0 && errno == EINTR);
}

/*
 * Turns a stream of bytes into commands and replies. Received bytes collect in mPending;
 * commandLength judges the front of that buffer, and receive then drops a byte, waits for more or
 * carries out a command. A tune moves mChannel, which later status queries answer for. Replies
 * come from the station table unless a fixed one is set.
 */
#include "tools/adaptermodel.h"

#include <cmath>

namespace {

constexpr uint8_t kLead = 0x1D;
constexpr uint8_t kMark = 0x23;
constexpr uint8_t kPowerOn = 0x01;
constexpr uint8_t kPowerOff = 0x02;
constexpr uint8_t kTune = 0x05;
constexpr uint8_t kQuery = 0x08;
constexpr int kCommandLength = 4;
constexpr int kTuneLength = 7;

// Reply groups; the host judges each by the sum of its four bytes.
const QByteArray kLockGroup("\x1D\x23\x06\x23", 4);   // sum 69
const QByteArray kUnlockGroup("\x1D\x23\x03\x23", 4); // sum 66
const QByteArray kStereoGroup("\x1D\x23\x04\x23", 4); // sum 67
const QByteArray kMonoGroup("\x1D\x23\x07\x23", 4);   // sum 6A

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// How many bytes the command at the front of pending needs, 0 when the front byte can
// start no command, -1 when more bytes must come first.
int commandLength(const QByteArray& pending)
{
    const int size = static_cast<int>(pending.size());
    if (static_cast<uint8_t>(pending[0]) != kLead)
        return 0;
    if (size < 2)
        return -1;
    if (static_cast<uint8_t>(pending[1]) != kMark)
        return 0;
    if (size < 3)
        return -1;
    const uint8_t code = static_cast<uint8_t>(pending[2]);
    if (code != kPowerOn && code != kPowerOff && code != kTune && code != kQuery)
        return 0;
    if (size < 4)
        return -1;
    if (static_cast<uint8_t>(pending[3]) != kMark)
        return 0;
    if (code != kTune)
        return kCommandLength;
    // Digits already here are tested before more are awaited: 1D 23 05 23 31 41 is refused at 41
    // without a seventh byte.
    for (int i = kCommandLength; i < kTuneLength; ++i) {
        if (i >= size)
            return -1;
        if (!isDigit(pending[i]))
            return 0;
    }
    return kTuneLength;
}

} // namespace

void AdapterModel::setStereo(int16_t first, int16_t last)
{
    // Both ends are included. The int counter can pass a last of 32767 without overflowing.
    for (int channel = first; channel <= last; ++channel)
        mStations[static_cast<int16_t>(channel)] = Station{true, true};
}

QByteArray AdapterModel::statusGroup(int16_t channel) const
{
    return station(channel).stereo ? kStereoGroup : kMonoGroup;
}

QList<AdapterModel::Exchange> AdapterModel::receive(const QByteArray& bytes)
{
    QList<Exchange> done;
    mPending += bytes;
    while (!mPending.isEmpty()) {
        const int length = commandLength(mPending);
        if (length < 0)
            break;
        if (length == 0) {
            // Only one byte goes, since a command may start at the next: in 1D 1D 23 08 23 the
            // first 1D is dropped and a query remains.
            mPending.remove(0, 1);
            continue;
        }
        const uint8_t code = static_cast<uint8_t>(mPending[2]);
        Exchange exchange{Command::Query, mChannel, {}};
        if (code == kPowerOn || code == kPowerOff) {
            exchange.command = code == kPowerOn ? Command::PowerOn : Command::PowerOff;
        } else if (code == kQuery) {
            exchange.reply = statusGroup(mChannel);
        } else {
            mChannel = static_cast<int16_t>(mPending.mid(kCommandLength, 3).toInt());
            // Runs before the table is looked up, so the callback can still change the station
            // that this reply reports.
            if (onTune)
                onTune(mChannel);
            exchange.command = Command::Tune;
            exchange.channel = mChannel;
            exchange.reply = (station(mChannel).lock ? kLockGroup : kUnlockGroup) + statusGroup(mChannel);
        }
        // An empty array that is not null suppresses the replies; power commands stay unanswered
        // either way.
        if (!mFixedReply.isNull() && !exchange.reply.isEmpty())
            exchange.reply = mFixedReply;
        mPending.remove(0, length);
        done.append(exchange);
    }
    return done;
}

int16_t AdapterModel::channelOfMhz(double mhz)
{
    // Rounding matters: 100.6 MHz works out just below 492 in floating point, and truncation would
    // give channel 491.
    return static_cast<int16_t>(std::lround((mhz - 76.0) * 20.0));
}

double AdapterModel::mhzOfChannel(int16_t channel)
{
    return channel * 0.05 + 76.0;
}

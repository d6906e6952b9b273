#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include <cstdint>
#include <functional>

// What one radio adapter does with the bytes it receives: recognises the four commands
// (bytes that fit none are skipped), keeps the tuned channel, and
// answers from a table of stations. Shared by the pseudo-terminal simulator and the
// in-memory port so that both play the same adapter.
class AdapterModel
{
public:
    enum class Command { PowerOn, PowerOff, Query, Tune };

    struct Station {
        bool lock = true;
        bool stereo = false;
    };

    // One recognised command and the reply it earns (empty for the power commands).
    struct Exchange {
        Command command;
        int16_t channel; // the tuned channel after the command
        QByteArray reply;
    };

    void setStation(int16_t channel, Station station) { mStations[channel] = station; }
    void setStereo(int16_t first, int16_t last);
    // What a channel without an entry answers; a locked mono signal unless changed.
    void setDefaultStation(Station station) { mDefault = station; }
    Station station(int16_t channel) const { return mStations.value(channel, mDefault); }
    // Every status query and tune is answered with bytes instead of the table's reply,
    // whatever they are; a null array goes back to the table.
    void setFixedReply(const QByteArray& bytes) { mFixedReply = bytes; }

    // Takes received bytes (commands may arrive split or several at once) and returns
    // the exchanges completed by them, in order.
    QList<Exchange> receive(const QByteArray& bytes);

    // The channel of the last tune command.
    int16_t channel() const { return mChannel; }

    // Called for each tune command as it is recognised, before the reply is made.
    std::function<void(int16_t channel)> onTune;

    static int16_t channelOfMhz(double mhz);
    static double mhzOfChannel(int16_t channel);

private:
    QByteArray statusGroup(int16_t channel) const;

    QMap<int16_t, Station> mStations;
    Station mDefault;
    QByteArray mPending;
    QByteArray mFixedReply;
    int16_t mChannel = 0;
};

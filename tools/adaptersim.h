#pragma once

#include "tools/adaptermodel.h"

#include <QObject>
#include <QString>

#include <optional>

#include <termios.h>

class QSocketNotifier;

// The radio adapter on the master side of a pseudo-terminal: whoever opens slavePath()
// talks to an AdapterModel. It answers from the event loop of the thread it lives in,
// so an in-process caller gets its replies while it processes messages. Faults can be
// switched on: silence, a reply delay, cut replies, late bytes, garbage, a hang-up; odd
// replies come from AdapterModel::setFixedReply.
class AdapterSimulator : public QObject
{
    Q_OBJECT
public:
    struct LoggedByte {
        uint32_t tick; // plat::GetTickCount() when the byte was read
        uint8_t byte;
    };

    explicit AdapterSimulator(QObject* parent = nullptr);
    ~AdapterSimulator() override;

    // False when no pseudo-terminal could be made; errorString() says why.
    bool isOpen() const { return mMaster >= 0; }
    QString errorString() const { return mError; }
    QString slavePath() const { return mSlavePath; }

    AdapterModel& model() { return mModel; }

    // Receives and logs but never answers.
    void setSilent(bool silent) { mSilent = silent; }
    // Each reply goes out ms after its command arrived.
    void setReplyDelay(int ms) { mReplyDelayMs = ms; }
    // Each reply is cut to its first count bytes; -1 sends whole replies.
    void setReplyLength(int count) { mReplyLength = count; }
    // The last count bytes of each reply go out ms after the rest.
    void setLateBytes(int count, int ms);
    // Bytes sent in front of every reply.
    void setGarbage(const QByteArray& bytes) { mGarbage = bytes; }
    // Writes bytes to the host now.
    void sendRaw(const QByteArray& bytes);

    // Closes the master side: the host's writes fail from now on.
    void hangUp();
    // A fresh pseudo-terminal (a new slavePath()) after a hang-up, model kept.
    bool restart();

    // The line settings the host has given the port.
    std::optional<termios> lineSettings() const;

    const QList<LoggedByte>& log() const { return mLog; }
    QByteArray received() const;
    void clearLog() { mLog.clear(); }

    // Called with the bytes of each read from the host, as they are logged.
    std::function<void(const QByteArray& bytes)> onReceived;
    // Called for each command recognised, e.g. to show the traffic.
    std::function<void(const AdapterModel::Exchange&)> onExchange;

private:
    bool open();
    void readable();
    void answer(const QByteArray& reply);
    void sendLater(const QByteArray& bytes, int ms);

    AdapterModel mModel;
    int mMaster = -1;
    // Held open so that the master does not see a hang-up while the host has the port
    // closed, and to read the line settings.
    int mSlave = -1;
    QString mSlavePath;
    QString mError;
    QSocketNotifier* mNotifier = nullptr;
    QList<LoggedByte> mLog;
    bool mSilent = false;
    int mReplyDelayMs = 0;
    int mReplyLength = -1;
    int mLateCount = 0;
    int mLateMs = 0;
    QByteArray mGarbage;
    // Replies scheduled before a hang-up must not reach a later pseudo-terminal.
    unsigned mGeneration = 0;
};

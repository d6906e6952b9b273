#pragma once

#include "platform/progman/progman.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace plat {

// A Program Manager that keeps what it receives: the exact command texts, conversation by
// conversation. It can refuse the conversation or the commands of one operation, as a
// Program Manager that cannot be reached or a transaction that cannot be started would.
class RecordingProgMan : public ProgManBackend
{
public:
    struct Conversation
    {
        bool startupGroup = false;
        QStringList texts;
        bool closed = false;
    };

    Result Connect(bool startupGroup) override;
    Result Execute(const ProgManCommand& command) override;
    void Disconnect() override;

    const QList<Conversation>& Conversations() const { return mConversations; }
    void SetConnectFails(bool fails) { mConnectFails = fails; }
    // Commands of this operation are refused (not recorded); nullopt: none is.
    void SetFailingOperation(std::optional<ProgManOperation> operation) { mFailingOperation = operation; }

private:
    bool isConnected() const { return !mConversations.isEmpty() && !mConversations.last().closed; }

    QList<Conversation> mConversations;
    bool mConnectFails = false;
    std::optional<ProgManOperation> mFailingOperation;
};

} // namespace plat

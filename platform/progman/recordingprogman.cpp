/*
 * Connect appends a conversation, Execute adds command texts to the last one, and Disconnect only
 * marks it closed, so its texts stay readable.
 */
#include "platform/progman/recordingprogman.h"

#include <cerrno>

namespace plat {

Result RecordingProgMan::Connect(bool startupGroup)
{
    // Refused before Disconnect, so a conversation already open stays open.
    if (mConnectFails)
        return Error{ECONNREFUSED, QStringLiteral("The Program Manager cannot be reached.")};
    Disconnect();
    mConversations.append({startupGroup, {}, false});
    return {};
}

Result RecordingProgMan::Execute(const ProgManCommand& command)
{
    if (!isConnected())
        return Error{ENOTCONN, QStringLiteral("No conversation is open.")};
    // An empty optional equals no operation, so by default nothing is refused.
    if (mFailingOperation == command.operation)
        return Error{EIO, QStringLiteral("The command was refused.")};
    mConversations.last().texts.append(command.text);
    return {};
}

void RecordingProgMan::Disconnect()
{
    if (isConnected())
        mConversations.last().closed = true;
}

} // namespace plat

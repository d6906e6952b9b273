/*
 * Each successful Connect adds a conversation, to which Execute appends command texts until
 * Disconnect marks it closed; closed ones stay in the list.
 */
#include "platform/progman/recordingprogman.h"

namespace plat {

bool RecordingProgMan::Connect(bool startupGroup)
{
    // A refused Connect leaves a conversation already open as it is.
    if (mConnectFails)
        return false;
    Disconnect();
    mConversations.append({startupGroup, {}, false});
    return true;
}

bool RecordingProgMan::Execute(const ProgManCommand& command)
{
    if (!isConnected() || mFailingOperation == command.operation)
        return false;
    mConversations.last().texts.append(command.text);
    return true;
}

void RecordingProgMan::Disconnect()
{
    if (isConnected())
        mConversations.last().closed = true;
}

} // namespace plat

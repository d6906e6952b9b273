/*
 * Records each box and runs onShow first; an answer the handler queues is already used for this
 * box.
 */
#include "platform/vcl/scriptedmessages.h"

namespace plat {

int ScriptedMessageService::Show(const MessageRequest& request)
{
    shown.append(request);
    if (onShow)
        onShow(request);
    return answers.isEmpty() ? FirstButtonAnswer(request.buttons) : answers.takeFirst();
}

} // namespace plat

#pragma once

#include "platform/vcl/messages.h"

#include <QList>

#include <functional>

// For tests: a message service that records every box and answers from a queue; an empty
// queue answers with the box's first button (Yes, No, OK, in the class library's order).
// An optional handler runs while the box "is shown". It is the service while it lives.
namespace plat {

class ScriptedMessageService : public MessageService
{
public:
    int Show(const MessageRequest& request) override;

    QList<MessageRequest> shown;
    QList<int> answers;
    std::function<void(const MessageRequest&)> onShow;

private:
    Service<MessageService>::Override mInstalled{*this};
};

} // namespace plat

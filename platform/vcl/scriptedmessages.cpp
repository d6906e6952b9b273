#include "platform/vcl/scriptedmessages.h"

namespace plat {

namespace {

// The buttons in the order the class library lays them out, with their answers.
constexpr struct
{
    TMsgDlgBtn button;
    TModalResult result;
} kButtonOrder[] = {
    {mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel},
    {mbAbort, mrAbort}, {mbRetry, mrRetry}, {mbIgnore, mrIgnore},
};

int firstButtonAnswer(unsigned buttons)
{
    for (const auto& b : kButtonOrder)
        if (buttons & b.button)
            return b.result;
    return mrOk;
}

} // namespace

ScriptedMessageService::ScriptedMessageService() = default;

ScriptedMessageService::~ScriptedMessageService() = default;

int ScriptedMessageService::Show(const MessageRequest& request)
{
    shown.append(request);
    if (onShow)
        onShow(request);
    return answers.isEmpty() ? firstButtonAnswer(request.buttons) : answers.takeFirst();
}

} // namespace plat

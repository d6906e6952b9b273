#pragma once

#include "platform/core/service.h"

#include <QString>


namespace plat {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box, combinable.
enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
};

// The modal results of the class library.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct MessageRequest
{
    QString caption; // empty: the application's title
    QString text;    // always shown as plain text
    TMsgDlgType type = TMsgDlgType::mtInformation;
    unsigned buttons = mbOK;
};

// Where message boxes go: real dialogs, or a script in tests.
class MessageService
{
public:
    virtual ~MessageService() = default;
    // Shows the box modally and returns the button chosen; closing the box gives
    // mrCancel when there is a Cancel button, else mrNo when there is a No, else mrOk.
    virtual int Show(const MessageRequest& request) = 0;
};

class QtMessageService : public MessageService
{
public:
    int Show(const MessageRequest& request) override;
};

// Where boxes go: the Qt one unless a test installed its own (Service).
template <>
MessageService& Service<MessageService>::Real();
inline MessageService& Messages() { return Service<MessageService>::Get(); }

// The class library's MessageDlg.
int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons);

// The answer a box gives when it is closed without a button.
int CloseAnswer(unsigned buttons);
// The answer of the box's first button in the class library's order (Yes, No, OK, …).
int FirstButtonAnswer(unsigned buttons);

} // namespace plat

/*
 * Shows message boxes through Qt and turns the button chosen into a class library result. One
 * table, kButtons, serves both ways: Show adds Qt buttons from the flag bits, then looks the
 * clicked button up to find its result. MessageDlg goes through Messages(), so an installed
 * override gets the request instead of Qt.
 */
#include "platform/vcl/messages.h"

#include "platform/vcl/application.h"
#include "platform/vcl/formborder.h"

#include <QApplication>
#include <QMessageBox>

namespace plat {

namespace {

struct ButtonMap
{
    TMsgDlgBtn button;
    QMessageBox::StandardButton qt;
    TModalResult result;
};

// In the order the class library lays the buttons out.
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

} // namespace

// The table order decides, not the bit order of a caller's choice: mbRetry | mbCancel gives
// mrCancel, because the Cancel row comes first.
int FirstButtonAnswer(unsigned buttons)
{
    for (const auto& b : kButtons)
        if (buttons & b.button)
            return b.result;
    return mrOk;
}

// Yes, No and Cancel together give mrCancel; Yes and No give mrNo.
int CloseAnswer(unsigned buttons)
{
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return mrOk;
}

int QtMessageService::Show(const MessageRequest& request)
{
    QMessageBox box;
    SetFormBorder(&box, TFormBorderStyle::bsDialog, biSystemMenu);
    // Without this Qt would guess the format and could read markup in the text as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(request.caption.isEmpty() ? ApplicationTitle() : request.caption);
    box.setText(request.text);
    switch (request.type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtCustom: box.setIcon(QMessageBox::NoIcon); break;
    }
    // A request without buttons still gets an OK.
    const unsigned buttons = request.buttons ? request.buttons : unsigned(mbOK);
    for (const auto& b : kButtons)
        if (buttons & b.button)
            box.addButton(b.qt);
    box.exec();
    // Without a clicked button this is NoButton, which matches no row, so CloseAnswer decides.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& b : kButtons)
        if (b.qt == clicked)
            return b.result;
    return CloseAnswer(buttons);
}

template <>
MessageService& Service<MessageService>::Real()
{
    // Built at the first use and kept until the program ends, so the reference stays valid.
    static QtMessageService qtService;
    return qtService;
}

int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons)
{
    return Messages().Show({QString(), text, type, buttons});
}

} // namespace plat

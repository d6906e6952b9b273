/*
 * Shows an exception that escapes an event handler in an error box, and the event loop goes on.
 */
#include "platform/core/application.h"

#include "platform/core/exceptions.h"
#include "platform/core/messages.h"

namespace plat {

void ShowException(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    const QString text = own ? own->Message() : QString::fromUtf8(e.what());
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Closing the last window does not end the event loop; that takes an explicit quit or exit.
    setQuitOnLastWindowClosed(false);
}

QString TApplication::Title() const
{
    return applicationDisplayName();
}

void TApplication::SetTitle(const QString& title)
{
    setApplicationDisplayName(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Only std::exception and its descendants are caught here; a throw of another type passes
        // through.
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    }
    // Reached only after a throw: the event is reported as not handled.
    return false;
}

} // namespace plat

#include "platform/vcl/application.h"

#include "platform/core/exceptions.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/groupframe.h"

namespace plat {

void ShowException(const std::exception& e)
{
    const auto* own = dynamic_cast<const Exception*>(&e);
    QString text = own ? own->Message() : QString::fromUtf8(e.what());
    // The class library's error box ends a message with a full stop unless it ends in
    // punctuation already.
    if (!text.isEmpty() && text.back().unicode() > '.')
        text += QLatin1Char('.');
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    UseGroupFrames();
}

namespace {
QString& titleStore()
{
    static QString title;
    return title;
}
} // namespace

QString ApplicationTitle()
{
    return titleStore();
}

void SetApplicationTitle(const QString& title)
{
    titleStore() = title;
}

QString TApplication::Title() const
{
    return ApplicationTitle();
}

void TApplication::SetTitle(const QString& title)
{
    SetApplicationTitle(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
    }
    return false;
}

} // namespace plat

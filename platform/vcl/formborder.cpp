#include "platform/vcl/formborder.h"

#include "platform/vcl/instance.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace plat {

namespace {

// Makes a parentless dialog transient for the window it is opened from, as each showing
// begins: without it the dialog belongs to no window of its own, and a window manager
// minimises it alone, leaving the window it blocks on the screen.
class DialogOwner : public QObject
{
public:
    explicit DialogOwner(QWidget* dialog) : QObject(dialog), mDialog(dialog) { dialog->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mDialog && event->type() == QEvent::Show && !mDialog->parentWidget()) {
            QWidget* owner = ownerWindow();
            if (owner && owner->windowHandle() && mDialog->windowHandle())
                mDialog->windowHandle()->setTransientParent(owner->windowHandle());
        }
        return false;
    }

private:
    QWidget* ownerWindow() const
    {
        for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(), MainWindow()}) {
            if (candidate && candidate != mDialog && candidate->isVisible())
                return candidate->window();
        }
        return nullptr;
    }

    QWidget* mDialog;
};

} // namespace

void SetFormBorder(QWidget* form, TFormBorderStyle style, unsigned icons, Qt::WindowFlags keep)
{
    Qt::WindowFlags flags = style == TFormBorderStyle::bsDialog ? Qt::Dialog : Qt::Window;
    if (style == TFormBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // Customised: else the window manager adds its default buttons.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
    }
    form->setWindowFlags(flags | keep);
    form->setFixedSize(form->size());
    if (style == TFormBorderStyle::bsDialog)
        new DialogOwner(form);
}

} // namespace plat

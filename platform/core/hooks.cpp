#include "platform/core/hooks.h"

#include "platform/core/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace plat {

namespace {

const QEvent::Type kIdleCheckEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Sits on the application as an event filter (the message hook) and on the dispatcher's
// aboutToBlock (the idle hook). aboutToBlock posts one check at low priority, so that
// whatever else is queued is handled before it; the handler runs once per batch of
// messages, not in a loop, unless it asks to be called again.
class HookObject : public QObject
{
public:
    IdleHandler idle;
    MessageHandler message;

    HookObject()
    {
        QCoreApplication::instance()->installEventFilter(this);
        connectDispatcher();
    }

    void connectDispatcher()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        if (dispatcher && dispatcher != mDispatcher) {
            mDispatcher = dispatcher;
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    [this] { aboutToBlock(); });
        }
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == kIdleCheckEvent)
            return false;
        mSawMessage = true;
        if (message && message(receiver, event))
            return true;
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kIdleCheckEvent)
            return QObject::event(event);
        mCheckPosted = false;
        if (!idle || InMessageWait())
            return true;
        bool done = true;
        mSawMessage = false;
        idle(done);
        mCallAgain = !done;
        return true;
    }

private:
    void aboutToBlock()
    {
        if (!idle || mCheckPosted || InMessageWait())
            return;
        if (!mSawMessage && !mCallAgain)
            return;
        mCheckPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kIdleCheckEvent), Qt::LowEventPriority);
    }

    QPointer<QAbstractEventDispatcher> mDispatcher;
    bool mCheckPosted = false;
    bool mSawMessage = true;
    bool mCallAgain = false;
};

HookObject* hooks()
{
    static QPointer<HookObject> object;
    if (!object && QCoreApplication::instance()) {
        object = new HookObject;
        object->setParent(QCoreApplication::instance());
    }
    return object.data();
}

} // namespace

void SetIdleHook(IdleHandler handler)
{
    if (auto* h = hooks()) {
        h->idle = std::move(handler);
        h->connectDispatcher();
    }
}

void SetMessageHook(MessageHandler handler)
{
    if (auto* h = hooks())
        h->message = std::move(handler);
}

void ClearHooks()
{
    if (auto* h = hooks()) {
        h->idle = nullptr;
        h->message = nullptr;
    }
}

} // namespace plat

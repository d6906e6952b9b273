#pragma once

#include <functional>

class QEvent;
class QObject;

namespace plat {

// The application's idle hook: runs when the message queue has run empty and no
// message-processing wait is running. The handler sets done to false to be called again
// at once; with done true (the default) it waits for the next message first.
using IdleHandler = std::function<void(bool& done)>;
// The application's message hook: sees every message before its window does; returning
// true drops the message.
using MessageHandler = std::function<bool(QObject* receiver, QEvent* event)>;

void SetIdleHook(IdleHandler handler);
void SetMessageHook(MessageHandler handler);
void ClearHooks();

} // namespace plat

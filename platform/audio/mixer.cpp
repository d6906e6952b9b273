#include "platform/audio/mixer.h"

#include "platform/audio/mixeralsa.h"

namespace plat {

MixerNotifyEvent::MixerNotifyEvent(uint32_t message, HMIXER wParam, uint32_t lParam)
    : QEvent(eventType()), message(message), wParam(wParam), lParam(lParam)
{
}

QEvent::Type MixerNotifyEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

template <>
MixerManager& Service<MixerManager>::Real()
{
    // Lives for the whole run: components may close their handles during exit.
    static AlsaMixer* card = new AlsaMixer;
    return *card;
}

} // namespace plat

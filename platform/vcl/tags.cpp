/*
 * Keeps a number and a hint text on an object as dynamic properties. The getters accept null and
 * give 0 or an empty string, also when nothing was set; the setters need an object.
 */
#include "platform/vcl/tags.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace plat {

int Tag(const QObject* object)
{
    return object ? object->property("tag").toInt() : 0;
}

void SetTag(QObject* object, int tag)
{
    object->setProperty("tag", tag);
}

QString Hint(const QObject* object)
{
    return object ? object->property("hint").toString() : QString();
}

void SetHint(QObject* object, const QString& hint)
{
    object->setProperty("hint", hint);
    if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setToolTip(hint);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setToolTip(hint);
}

} // namespace plat

#pragma once

#include <QString>

class QObject;

// The class library's Tag and Hint, which every component has. Here they are dynamic
// properties ("tag", "hint") of any QObject, so that standard widgets, actions and forms
// built from .ui files carry them too.
namespace plat {

int Tag(const QObject* object);
void SetTag(QObject* object, int tag);

// The hint also becomes the widget's tooltip, where the object is a widget or an action.
QString Hint(const QObject* object);
void SetHint(QObject* object, const QString& hint);

} // namespace plat

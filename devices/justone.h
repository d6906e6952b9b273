#pragma once

#include <QObject>

// The single-instance guard: when another copy of this program already runs, creating it
// brings that copy forward and ends this one at once with exit code 0, before the form
// that holds it has done anything. In the first copy it does nothing.
class TJustOne : public QObject
{
    Q_OBJECT
public:
    explicit TJustOne(QObject* owner = nullptr);
};

// Asks the running copy to restore and raise its window; nothing happens when it does
// not answer (it may still be starting).
void ActivatePreviousInstance();

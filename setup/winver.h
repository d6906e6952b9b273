#pragma once

#include <QObject>

// Whether the system is Windows 3.x, found once when the component is created; the install
// list marks files that only such a system gets.
class TWinVersion : public QObject
{
    Q_OBJECT
public:
    explicit TWinVersion(QObject* owner = nullptr);

    bool Win31() const { return FWin31; }

private:
    bool FWin31 = false;
};

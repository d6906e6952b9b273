#include "devices/justone.h"

#include "platform/vcl/instance.h"

TJustOne::TJustOne(QObject* owner) : QObject(owner)
{
    if (plat::ProgramInstance().Claim())
        return;
    ActivatePreviousInstance();
    plat::EndProgramNow(0);
}

void ActivatePreviousInstance()
{
    plat::ProgramInstance().ActivateOther();
}

#pragma once

#include "platform/core/result.h"
#include "platform/core/service.h"

#include <QString>

// The Program Manager that the setup program registers its program groups and items
// with. The setup code spells each command in the Program Manager's command language; a
// backend gets it as data (operation and arguments) together with that text, so that
// the desktop's menus can be built from the arguments while a test can check the text.
namespace plat {

enum class ProgManOperation { CreateGroup, ShowGroup, HideGroup, DeleteGroup, AddItem, DeleteItem };

struct ProgManCommand
{
    ProgManOperation operation = ProgManOperation::CreateGroup;
    // The group's name; for AddItem and DeleteItem the item's title.
    QString name;
    // AddItem only: the DOS path of the item's program file (command line and icon file).
    QString path;
    // The command as the Program Manager would receive it, line end included.
    QString text;
};

// One conversation serves one group, from Connect to Disconnect; CreateGroup, ShowGroup
// and HideGroup make their group the active one, which AddItem and DeleteItem act on.
class ProgManBackend
{
public:
    virtual ~ProgManBackend() = default;
    // Opens a conversation; startupGroup says that the group's items start with the
    // user's session. Fails when no conversation can be opened.
    virtual Result Connect(bool startupGroup) = 0;
    // Carries out or sends one command; fails when it could not be (no conversation).
    virtual Result Execute(const ProgManCommand& command) = 0;
    // Ends the conversation; nothing when none is open.
    virtual void Disconnect() = 0;
};

// The Program Manager of the program: the user's desktop menus (XdgProgMan) unless a test
// installed its own (Service).
template <>
ProgManBackend& Service<ProgManBackend>::Real();

} // namespace plat

#pragma once

#include "platform/progman/progman.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// Program groups as freedesktop menus. A group is a menu file in
// $XDG_CONFIG_HOME/menus/applications-merged/ with a directory entry (its shown name) in
// $XDG_DATA_HOME/desktop-directories/; an item is a desktop entry in
// $XDG_DATA_HOME/applications/ that runs the item's program in its own folder. The
// start-up group's items are entries in $XDG_CONFIG_HOME/autostart/ and the group itself
// is the desktop's, so nothing is made or deleted for it.
//
// Names and titles are data: file names are "tunora-", a slug of the name and a short
// hash of the exact name (an item's of its group and title, as DeleteItem knows only
// the title); the texts go into the files escaped as desktop entries and menu XML want
// them. Each file carries its group, and removal deletes only files of that form, so a
// user's own entries and menus, also of the same names, stay. Showing and hiding a group
// only make it the active one: a menu has no window to show.
class XdgProgMan : public ProgManBackend
{
public:
    // The folders exist or can be made, and are writable.
    Result Connect(bool startupGroup) override;
    Result Execute(const ProgManCommand& command) override;
    void Disconnect() override;

    // File names without their endings.
    static QString GroupFileStem(const QString& group);
    static QString ItemFileStem(const QString& group, const QString& title);

private:
    Result createGroup(const QString& group) const;
    Result deleteGroup(const QString& group) const;
    Result addItem(const QString& group, const QString& title, const QString& dosPath) const;
    Result deleteItem(const QString& group, const QString& title) const;
    QString itemFolder() const;

    bool mConnected = false;
    bool mStartupGroup = false;
    std::optional<QString> mActiveGroup;
};

} // namespace plat

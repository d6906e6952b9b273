# Prints the applications menu as a desktop resolves it (pyxdg, from the XDG variables of
# the environment), as JSON: each menu's shown name, its submenus and its entries with
# their file id and raw Name and Exec values, hidden (empty) menus included.
import json

import xdg.Menu


def walk(menu):
    result = {"name": menu.getName(), "menus": [], "entries": []}
    for entry in menu.getEntries(show_hidden=True):
        if isinstance(entry, xdg.Menu.Menu):
            result["menus"].append(walk(entry))
        elif isinstance(entry, xdg.Menu.MenuEntry):
            desktop = entry.DesktopEntry
            result["entries"].append({"id": entry.DesktopFileID, "name": desktop.getName(),
                                      "exec": desktop.getExec(), "path": desktop.getPath()})
    return result


print(json.dumps(walk(xdg.Menu.parse())))

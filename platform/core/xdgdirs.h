#pragma once

#include <QString>

// The user's base folders by the XDG base-directory rules, read anew on every call so
// that tests can point them elsewhere.
namespace plat {

// An absolute folder from the environment variable, cleaned; empty when it is unset,
// empty or relative (the rules say to ignore a relative value).
QString AbsoluteFolderFromEnv(const char* name);

// $XDG_DATA_HOME, else ~/.local/share.
QString XdgDataHome();

// $XDG_CONFIG_HOME, else ~/.config.
QString XdgConfigHome();

} // namespace plat

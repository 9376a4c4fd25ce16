// The user's folders by the freedesktop conventions: the XDG base folders
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME) and the localised user folders of
// user-dirs.dirs (what xdg-user-dir reports). A folder that cannot be
// determined is the empty text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvash::posix {

// What the lookups read from the environment; null or empty counts as unset.
struct UserEnvironment {
    std::string home;           // $HOME, else the passwd entry's home folder
    std::string xdgDataHome;    // $XDG_DATA_HOME
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    std::string xdgDataDirs;    // $XDG_DATA_DIRS

    static UserEnvironment Current();
};

// $HOME, else the home folder of the passwd entry; "" when neither is known.
std::string HomeFolder();

// An XDG base folder: value when it is an absolute path (the rules ignore a
// relative one), else home followed by "/" and underHome; "" without a home.
std::string XdgBaseFolder(std::string_view value, std::string_view home, std::string_view underHome);

std::string DataHome(const UserEnvironment& env);    // default ~/.local/share
std::string ConfigHome(const UserEnvironment& env);  // default ~/.config
// The system's data folders, most important first: the absolute entries of
// $XDG_DATA_DIRS, default /usr/local/share and /usr/share.
std::vector<std::string> DataDirs(const UserEnvironment& env);

// The value of XDG_<name>_DIR in the text of a user-dirs.dirs file, with
// "$HOME" at its start replaced by home; "" when the line is missing or its
// value is neither "$HOME..." nor an absolute path.
std::string UserDirFromText(std::string_view fileText, std::string_view name, std::string_view home);

// The desktop folder: XDG_DESKTOP_DIR of <config>/user-dirs.dirs, else
// ~/Desktop.
std::string DesktopFolder(const UserEnvironment& env);

}  // namespace kelvash::posix

// Shortcuts to the program as desktop entry files, in the four places the
// settings dialog offers: Send To (the file managers' "Open With" for any
// file and folder), the desktop, the applications menu and autostart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/desktop_entry.h"
#include "platform/posix/shell_folders.h"

namespace kelvash {

enum class ShortcutPlace { SendTo = 0, Desktop = 1, StartMenu = 2, Startup = 3 };

// The place of an item of the place list; any other item (none chosen
// included) is Send To.
ShortcutPlace ShortcutPlaceOf(int item);

// The entry file's full path for a place: <data>/applications/kelvash-sendto.desktop,
// <desktop>/kelvash.desktop, <data>/applications/kelvash-launcher.desktop,
// <config>/autostart/kelvash.desktop; "" when the folder cannot be determined.
std::string ShortcutPath(ShortcutPlace place, const posix::UserEnvironment& env);

// The entry that starts program in its folder with parameters, followed by
// the files it is handed (%F). It names no file types, so it never becomes
// the default application of one; as an application shown in the menus it
// is offered in every file manager's "Open With" list of other applications.
DesktopEntry ShortcutEntry(const std::string& program,
                           const std::vector<std::string>& parameters, const std::string& comment);

// Whether folder is one of the folders of ShortcutPath's places.
bool IsShortcutFolder(const std::string& folder, const posix::UserEnvironment& env);

// Writes entry whole at linkPath (an absolute path). Its folder is created
// when it is one of the places' own (IsShortcutFolder); any other folder
// must exist. The desktop's launcher is made executable and marked trusted
// for the desktops that ask for it. False with *error saying why, and
// nothing written, when it cannot be written.
bool WriteShortcut(const std::string& linkPath, ShortcutPlace place, const DesktopEntry& entry,
                   const posix::UserEnvironment& env, std::string* error);

// Whether something other than a folder is at linkPath (a dangling link counts).
bool ShortcutExists(const std::string& linkPath);

// Removes the entry at linkPath; false when there is none or it cannot be removed.
bool DeleteShortcut(const std::string& linkPath);

// Tells the desktop's menu cache that the user's applications folder
// changed (update-desktop-database, when it is installed).
void RefreshApplicationMenus(const posix::UserEnvironment& env);

// Puts the program's picture (SVG text) where Icon=kelvash finds it:
// <data>/icons/hicolor/scalable/apps/kelvash.svg, unless an installed
// program's icon is in the system's theme already. False when it cannot.
bool InstallProgramIcon(const posix::UserEnvironment& env, std::string_view svg);

// Whether an entry is left in any of the four places.
bool AnyShortcutLeft(const posix::UserEnvironment& env);

// Removes the picture InstallProgramIcon put into the user's icon theme.
void RemoveProgramIcon(const posix::UserEnvironment& env);

inline constexpr const char* kProgramIconName = "kelvash";

}  // namespace kelvash

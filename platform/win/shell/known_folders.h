// The shell's folders the settings dialog puts shortcuts into.
#pragma once

#include <string>

namespace kelvash::win {

enum class ShellFolder { SendTo, Desktop, StartMenu, Startup };

// The user's folder (SHGetKnownFolderPath, made when missing) in UTF-8; ""
// when the shell cannot name it.
std::string KnownFolderPath(ShellFolder folder);

}  // namespace kelvash::win

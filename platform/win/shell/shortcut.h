// Shell shortcuts (.lnk files), written and read through IShellLinkW and
// IPersistFile. Texts and paths are UTF-8.
#pragma once

#include <string>

namespace kelvash::win {

struct Shortcut {
    std::string target;         // the program or file it starts
    std::string arguments;
    std::string workingFolder;
    std::string description;    // the tip the shell shows
    std::string iconPath;       // "" for the target's own icon
    int iconIndex = 0;
};

// Writes link (a path ending in .lnk) for shortcut, replacing one that is
// there. 0, or the HRESULT of the step that failed.
long WriteShortcut(const std::string& link, const Shortcut& shortcut);

// Reads link back as it was written (the target as stored, not resolved).
// 0, or the HRESULT of the step that failed.
long ReadShortcut(const std::string& link, Shortcut& shortcut);

}  // namespace kelvash::win

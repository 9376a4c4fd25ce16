// Where the settings file lives: beside the program file, named after it
// with ".ini"; in the user's configuration folder when the program's folder
// cannot be written (an installed program).
#pragma once

#include <string>

namespace kelvash::posix {

// The program file as the kernel names it (/proc/self/exe); "" if unknown.
std::string ProgramFilePath();

// The program file's name with its extension replaced by ".ini" ("kelvash"
// gives "kelvash.ini", "kelvash.bin" gives "kelvash.ini").
std::string SettingsFileNameFor(const std::string& programPath);

// The settings file for a program file. An existing file beside the program
// always wins; else beside it when its folder can be written; else
// <config>/kelvash/<name>.ini, config being xdgConfigHome when it is an
// absolute path, else home/.config. Null or empty texts count as unset.
std::string LocateSettingsFile(const std::string& programPath, const char* xdgConfigHome,
                               const char* home);

// LocateSettingsFile for this process and its environment.
std::string SettingsFilePath();

}  // namespace kelvash::posix

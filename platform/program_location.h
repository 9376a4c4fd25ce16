// The program's own file and where its settings live, for both systems
// (POSIX: posix/settings_location.cpp, which has the rules; Windows:
// win/program_location.cpp).
#pragma once

#include <string>

namespace kelvash::platform {

// The program file as the system names it (/proc/self/exe,
// GetModuleFileNameW); "" if unknown.
std::string ProgramFilePath();

// The settings file of this program for this user. Windows: beside the
// program (its name with ".ini") when one is there already or the folder
// takes new files, else %APPDATA%\Kelvash\<name>.ini.
std::string SettingsFilePath();

// The short (8.3) form of an existing path (GetShortPathNameW); Linux has
// no short names: the path itself. "" when nothing is there.
std::string ShortPath(const std::string& path);

#ifdef _WIN32
// The Windows rule behind SettingsFilePath, for a program file, whether
// its folder takes new files, and %APPDATA% ("" when unset).
std::string WindowsSettingsFile(const std::string& programPath, bool folderWritable, const std::string& appData);
#endif

}  // namespace kelvash::platform

// Where the settings file lives: beside the program file, named after it
// with ".ini", while the program runs from a folder of the user's own (its
// build folder, an unpacked copy); in the user's configuration folder when
// it is installed, so nothing is ever written into a system folder, even by
// root.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/program_location.h"

namespace kelvash::posix {

// The program file as the kernel names it (/proc/self/exe); "" if unknown.
using platform::ProgramFilePath;

// The program file's name with its extension replaced by ".ini" ("kelvash"
// gives "kelvash.ini", "kelvash.bin" gives "kelvash.ini").
std::string SettingsFileNameFor(const std::string& programPath);

// What the choice of place depends on, gathered from the file system.
struct ProgramFolderFacts {
    std::string folder;               // the program file's folder, absolute
    bool settingsFileExists = false;  // a settings file is already beside the program
    bool folderWritable = false;      // a folder this user may create files in
    uid_t folderOwner = 0;
};

// A folder below /usr, /opt, /bin or /sbin: where packages and
// `cmake --install` put programs, whoever owns it.
bool IsSystemFolder(const std::string& folder);

// An installed program: it sits in a system folder, or in a folder that
// belongs to someone other than user (the effective user id).
bool IsInstalledProgram(const ProgramFolderFacts& facts, uid_t user);

// The settings file stays beside the program when one already exists there
// (a kept portable copy), else when the program is not installed and its
// folder can be written.
bool SettingsBesideProgram(const ProgramFolderFacts& facts, uid_t user);

// The facts about programPath's folder for this process's effective user,
// from the file system (a missing folder is not writable).
ProgramFolderFacts FactsAbout(const std::string& programPath);

// The settings file for a program file, as this process's effective user:
// beside the program when SettingsBesideProgram holds, else
// <config>/kelvash/<name>.ini, config being xdgConfigHome when it is an
// absolute path, else home/.config. Null or empty texts count as unset.
std::string LocateSettingsFile(const std::string& programPath, const char* xdgConfigHome,
                               const char* home);

// LocateSettingsFile for this process and its environment.
using platform::SettingsFilePath;

}  // namespace kelvash::posix

/*
 * Works out where this program's settings file lives. SettingsFilePath reads the program's own
 * path and the user's home and hands them to LocateSettingsFile. LocateSettingsFile has FactsAbout
 * gather file-system facts about the program's folder. SettingsBesideProgram then decides from
 * those facts and the effective user id whether the file goes beside the program. Otherwise it
 * goes under the XDG configuration folder that XdgBaseFolder gives.
 */
#include "platform/posix/settings_location.h"

#include "platform/posix/file_system.h"
#include "platform/program_location.h"
#include "platform/posix/shell_folders.h"

#include <climits>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace kelvash::platform {

std::string ProgramFilePath()
{
    // readlink writes no terminating NUL and cuts a long target short. A result that fills the
    // whole buffer may therefore be truncated, and the loop doubles the buffer and asks again.
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

std::string ShortPath(const std::string& path)
{
    // Gives back the path unchanged while StatPath finds something there, and "" when it reports
    // Missing.
    return StatPath(path).kind == EntryKind::Missing ? std::string() : path;
}

}  // namespace kelvash::platform

namespace kelvash::posix {

namespace {

// Treats both a null pointer and an empty text as unset.
bool IsSet(const char* text) { return text && *text; }

}  // namespace

std::string SettingsFileNameFor(const std::string& programPath)
{
    const size_t slash = programPath.rfind('/');
    // For example, "/opt/k/kelvash.bin" gives "kelvash.bin", and a path without "/" is taken
    // whole.
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // A leading dot starts a hidden name, not an extension.
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.c" becomes "a.b", and ".kelvash" stays whole, giving
    // ".kelvash.ini".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".ini";
}

bool IsSystemFolder(const std::string& folder)
{
    for (const std::string_view prefix : {"/usr", "/opt", "/bin", "/sbin"}) {
        // The prefix must end at a "/" or at the end of the text, so "/usr" and "/usr/bin" match
        // but "/usrlocal" does not.
        if (folder.compare(0, prefix.size(), prefix) == 0 &&
            (folder.size() == prefix.size() || folder[prefix.size()] == '/')) {
            return true;
        }
    }
    return false;
}

bool IsInstalledProgram(const ProgramFolderFacts& facts, uid_t user)
{
    // A build folder run by root counts as installed, since its owner is not uid 0.
    return IsSystemFolder(facts.folder) || facts.folderOwner != user;
}

bool SettingsBesideProgram(const ProgramFolderFacts& facts, uid_t user)
{
    // An existing file beside the program wins even in a system folder.
    if (facts.settingsFileExists) return true;
    return facts.folderWritable && !IsInstalledProgram(facts, user);
}

ProgramFolderFacts FactsAbout(const std::string& programPath)
{
    ProgramFolderFacts facts;
    facts.folder = ParentFolder(AbsolutePath(programPath));
    struct stat st {};
    const std::string beside = platform::JoinPath(facts.folder, SettingsFileNameFor(programPath));
    // Any stat success counts as existing, whatever the kind of entry.
    facts.settingsFileExists = ::stat(beside.c_str(), &st) == 0;
    // When the folder cannot be stat'ed, owner stays 0 and writable stays false, so nothing new is
    // put beside the program.
    if (::stat(facts.folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        facts.folderOwner = st.st_uid;
        // As the effective user, who would own the file.
        facts.folderWritable = ::faccessat(AT_FDCWD, facts.folder.c_str(), W_OK, AT_EACCESS) == 0;
    }
    return facts;
}

std::string LocateSettingsFile(const std::string& programPath, const char* xdgConfigHome,
                               const char* home)
{
    const uid_t user = ::geteuid();
    const ProgramFolderFacts facts = FactsAbout(programPath);
    const std::string name = SettingsFileNameFor(programPath);
    const std::string beside = platform::JoinPath(facts.folder, name);
    if (SettingsBesideProgram(facts, user)) return beside;

    // A relative $XDG_CONFIG_HOME is ignored in favour of home/.config. This gives "" when neither
    // is usable.
    const std::string config =
        XdgBaseFolder(IsSet(xdgConfigHome) ? xdgConfigHome : "", IsSet(home) ? home : "", ".config");
    if (config.empty()) return beside;  // nowhere better: saving will report why it fails
    // For example, "/home/u/.config/kelvash/kelvash.ini".
    return config + "/kelvash/" + name;
}

}  // namespace kelvash::posix

namespace kelvash::platform {

std::string SettingsFilePath()
{
    const std::string home = posix::HomeFolder();
    return posix::LocateSettingsFile(ProgramFilePath(), std::getenv("XDG_CONFIG_HOME"), home.c_str());
}

}  // namespace kelvash::platform

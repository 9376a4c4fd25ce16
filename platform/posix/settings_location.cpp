#include "platform/posix/settings_location.h"

#include "platform/posix/file_system.h"
#include "platform/posix/shell_folders.h"

#include <climits>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kelvash::posix {

std::string ProgramFilePath()
{
    std::vector<char> buf(PATH_MAX + 1);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

namespace {

bool IsSet(const char* text) { return text && *text; }

}  // namespace

std::string SettingsFileNameFor(const std::string& programPath)
{
    const size_t slash = programPath.rfind('/');
    std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    // A leading dot starts a hidden name, not an extension.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".ini";
}

std::string LocateSettingsFile(const std::string& programPath, const char* xdgConfigHome,
                               const char* home)
{
    const std::string name = SettingsFileNameFor(programPath);
    const std::string folder = ParentFolder(programPath);
    const std::string beside = (folder == "/" ? "" : folder) + "/" + name;
    struct stat st {};
    if (::stat(beside.c_str(), &st) == 0) return beside;
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK) == 0) {
        return beside;
    }

    std::string config;
    if (IsSet(xdgConfigHome) && xdgConfigHome[0] == '/') {
        config = xdgConfigHome;
    } else if (IsSet(home)) {
        config = std::string(home) + "/.config";
    } else {
        return beside;  // nowhere better: saving will report why it fails
    }
    return config + "/kelvash/" + name;
}

std::string SettingsFilePath()
{
    const std::string home = HomeFolder();
    return LocateSettingsFile(ProgramFilePath(), std::getenv("XDG_CONFIG_HOME"), home.c_str());
}

}  // namespace kelvash::posix

/*
 * Finds the user's folders by the freedesktop rules from environment variables, the passwd entry
 * and user-dirs.dirs. UserEnvironment::Current takes one snapshot of the environment. The lookups
 * then work only from that snapshot, so they can be driven from any given values. XdgBaseFolder is
 * the shared rule behind DataHome, ConfigHome and the settings location. DesktopFolder reads
 * user-dirs.dirs under ConfigHome with ReadWholeFile and parses it with UserDirFromText, then
 * falls back to ~/Desktop.
 */
#include "platform/posix/shell_folders.h"

#include "platform/posix/whole_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kelvash::posix {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both come back as "".
    return value ? value : "";
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The text between the double quotes of a value, with the shell's escapes
// inside double quotes undone (xdg-user-dirs-update writes them).
bool Unquote(std::string_view value, std::string& out)
{
    if (value.size() < 2 || value.front() != '"') return false;
    out.clear();
    for (size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        // Only blanks may follow the closing quote: `"/x" tail` is rejected, and so is a value
        // with no closing quote.
        if (c == '"') return Trim(value.substr(i + 1)).empty();
        // Only \", \\, \$ and \` lose their backslash. "a\"b" gives a"b, while "a\nb" keeps both
        // characters.
        if (c == '\\' && i + 1 < value.size() && std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos)
            out += value[++i];
        else
            out += c;
    }
    return false;
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// home joined to a name below it ("/" as home gives "/name").
std::string Below(std::string_view home, std::string_view name)
{
    std::string base = WithoutTrailingSlashes(std::string(home));
    // Without this, home "/" would give "//name".
    if (base == "/") base.clear();
    return base + "/" + std::string(name);
}

}  // namespace

UserEnvironment UserEnvironment::Current()
{
    // The braces follow the field order: home, xdgDataHome, xdgConfigHome, xdgDataDirs.
    return {HomeFolder(), Env("XDG_DATA_HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_DATA_DIRS")};
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    // A HOME that is set but empty falls through to the passwd entry of the real user id.
    if (!home.empty()) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A failed lookup, including an entry too large for the buffer, ends in "".
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string XdgBaseFolder(std::string_view value, std::string_view home, std::string_view underHome)
{
    // An absolute value wins with trailing slashes dropped: "/x/cfg/" gives "/x/cfg".
    if (!value.empty() && value.front() == '/') return WithoutTrailingSlashes(std::string(value));
    if (home.empty()) return {};
    // Home "/home/u/" with ".config" gives "/home/u/.config".
    return Below(home, underHome);
}

std::string DataHome(const UserEnvironment& env) { return XdgBaseFolder(env.xdgDataHome, env.home, ".local/share"); }

std::string ConfigHome(const UserEnvironment& env) { return XdgBaseFolder(env.xdgConfigHome, env.home, ".config"); }

std::vector<std::string> DataDirs(const UserEnvironment& env)
{
    std::vector<std::string> dirs;
    std::string_view rest = env.xdgDataDirs;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty and relative entries are skipped: "/a/::rel:/b" gives "/a" and "/b".
        if (!dir.empty() && dir.front() == '/') dirs.push_back(WithoutTrailingSlashes(std::string(dir)));
        rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
    }
    // The defaults apply also when every entry was skipped.
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

std::string UserDirFromText(std::string_view fileText, std::string_view name, std::string_view home)
{
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::string found;
    while (!fileText.empty()) {
        const size_t end = fileText.find('\n');
        std::string_view line = Trim(fileText.substr(0, end));
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        // Comment lines and other keys fail this prefix test. A longer key such as
        // XDG_DESKTOP_DIRX passes it but is dropped at the "=" test.
        if (line.substr(0, key.size()) != key) continue;
        line = Trim(line.substr(key.size()));
        if (line.empty() || line.front() != '=') continue;
        std::string value;
        if (!Unquote(Trim(line.substr(1)), value)) continue;
        std::string path;
        // "$HOME" is replaced only as a whole first segment: "$HOME/Desktop" with home "/home/u"
        // gives "/home/u/Desktop". "$HOMEX" is not absolute, so its line is skipped.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            path = std::string(home) + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            path = value;
        } else {
            continue;
        }
        found = WithoutTrailingSlashes(path);  // the last line wins, as in the shell
    }
    return found;
}

std::string DesktopFolder(const UserEnvironment& env)
{
    const std::string config = ConfigHome(env);
    std::string text;
    // ReadWholeFile returns 0 on success. A missing or unreadable file leads straight to the
    // ~/Desktop fallback.
    if (!config.empty() && ReadWholeFile(config + "/user-dirs.dirs", text) == 0) {
        std::string folder = UserDirFromText(text, "DESKTOP", env.home);
        if (!folder.empty()) return folder;
    }
    if (env.home.empty()) return {};
    return Below(env.home, "Desktop");
}

}  // namespace kelvash::posix

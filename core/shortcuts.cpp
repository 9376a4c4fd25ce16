#include "core/shortcuts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "digest/file_digest.h"
#include "digest/sha256.h"
#include "digest/io/io_error.h"
#include "platform/posix/file_system.h"
#include "platform/posix/run_program.h"
#include "platform/posix/whole_file.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

std::string In(const std::string& folder, const char* name) { return folder.empty() ? "" : folder + "/" + name; }

std::string Sha256Lower(std::string_view data)
{
    THC_sha256 sha;
    sha.Init();
    sha.UpdateStr(data);
    uint8_t digest[32];
    sha.Final(digest);
    std::string hex = HexUpper(digest);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

// GNOME's desktop icons and Xfce run a launcher on the desktop only once
// it is marked trusted (Xfce: by the checksum of its content). Marking is a
// courtesy: without gio or a metadata service the launcher still works
// once the user allows it.
void MarkTrusted(const std::string& path, std::string_view text)
{
    posix::RunProgram({"gio", "set", "-t", "string", path, "metadata::trusted", "true"}, 5000);
    posix::RunProgram({"gio", "set", "-t", "string", path, "metadata::xfce-exe-checksum", Sha256Lower(text)}, 5000);
}

const char kUserIconFile[] = "/icons/hicolor/scalable/apps/kelvash.svg";

const ShortcutPlace kPlaces[] = {ShortcutPlace::SendTo, ShortcutPlace::Desktop, ShortcutPlace::StartMenu,
                                 ShortcutPlace::Startup};

}  // namespace

ShortcutPlace ShortcutPlaceOf(int item)
{
    return item >= 1 && item <= 3 ? static_cast<ShortcutPlace>(item) : ShortcutPlace::SendTo;
}

std::string ShortcutPath(ShortcutPlace place, const posix::UserEnvironment& env)
{
    switch (place) {
    case ShortcutPlace::Desktop: return In(posix::DesktopFolder(env), "kelvash.desktop");
    // Not kelvash.desktop: a user's entry of that name would hide the
    // installed one, with its file types.
    case ShortcutPlace::StartMenu: return In(In(posix::DataHome(env), "applications"), "kelvash-launcher.desktop");
    case ShortcutPlace::Startup: return In(In(posix::ConfigHome(env), "autostart"), "kelvash.desktop");
    case ShortcutPlace::SendTo: break;
    }
    return In(In(posix::DataHome(env), "applications"), "kelvash-sendto.desktop");
}

DesktopEntry ShortcutEntry(const std::string& program,
                           const std::vector<std::string>& parameters, const std::string& comment)
{
    DesktopEntry e;
    e.name = "Kelvash";
    e.comment = comment;
    e.command.push_back(program);
    e.command.insert(e.command.end(), parameters.begin(), parameters.end());
    e.workingFolder = posix::ParentFolder(program);
    e.icon = kProgramIconName;
    // Every entry takes files: dropped on the desktop's launcher, or chosen
    // in a file manager's "Open With" list, where the Send To entry is
    // offered for every file and folder. No entry names file types: GIO
    // makes the first application that names a type its default, and the
    // user's own entries come first.
    e.withFiles = true;
    e.categories = {"Utility"};
    return e;
}

bool IsShortcutFolder(const std::string& folder, const posix::UserEnvironment& env)
{
    for (ShortcutPlace place : kPlaces) {
        const std::string path = ShortcutPath(place, env);
        if (!path.empty() && posix::ParentFolder(path) == folder) return true;
    }
    return false;
}

bool WriteShortcut(const std::string& linkPath, ShortcutPlace place, const DesktopEntry& entry,
                   const posix::UserEnvironment& env, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (linkPath.empty()) return fail(texts::Translate("core", "作成先のフォルダがわかりません"));
    if (linkPath.front() != '/') return fail(texts::Translate("core", "作成先はフルパスで指定してください"));
    std::string why;
    const std::optional<std::string> text = DesktopEntryText(entry, &why);
    if (!text) return fail(why);
    const bool onDesktop = place == ShortcutPlace::Desktop;
    // The desktop's own folders may not exist yet; a folder the user typed
    // must, as for any file the user names.
    const bool makeFolders = IsShortcutFolder(posix::ParentFolder(linkPath), env);
    if (const int err = posix::WriteFileAtomically(linkPath, *text, {.makeFolders = makeFolders, .executable = onDesktop}))
        return fail(EInOutError::TextForErrno(err));
    if (onDesktop) MarkTrusted(linkPath, *text);
    return true;
}

bool ShortcutExists(const std::string& linkPath)
{
    struct stat st {};
    // Only a file or a link is a shortcut; a folder by that name is not.
    return !linkPath.empty() && ::lstat(linkPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteShortcut(const std::string& linkPath)
{
    return ShortcutExists(linkPath) && ::unlink(linkPath.c_str()) == 0;
}

void RefreshApplicationMenus(const posix::UserEnvironment& env)
{
    const std::string folder = In(posix::DataHome(env), "applications");
    if (folder.empty() || posix::StatPath(folder).kind != posix::EntryKind::Folder) return;
    // Not installed is no error: then the desktop watches the folder itself.
    posix::RunProgram({"update-desktop-database", "-q", folder});
}

bool AnyShortcutLeft(const posix::UserEnvironment& env)
{
    for (ShortcutPlace place : kPlaces)
        if (ShortcutExists(ShortcutPath(place, env))) return true;
    return false;
}

std::string UserIconPath(const posix::UserEnvironment& env)
{
    const std::string data = posix::DataHome(env);
    return data.empty() ? "" : data + kUserIconFile;
}

void RemoveProgramIcon(const posix::UserEnvironment& env)
{
    const std::string icon = UserIconPath(env);
    if (!icon.empty()) ::unlink(icon.c_str());
}

bool InstallProgramIcon(const posix::UserEnvironment& env, std::string_view svg)
{
    // An installed program's icon is not hidden behind a copy of the user's own.
    for (const std::string& dir : posix::DataDirs(env))
        if (posix::StatPath(dir + kUserIconFile).kind == posix::EntryKind::File) return true;
    const std::string icon = UserIconPath(env);
    if (icon.empty() || svg.empty()) return false;
    return posix::WriteFileAtomically(icon, svg, {.makeFolders = true}) == 0;
}

}  // namespace kelvash

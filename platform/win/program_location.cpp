/*
 * Finds the running program's path and, from it, the place of the settings file. That is an .ini
 * named after the program beside it, or one under APPDATA when the program's folder takes no files
 * and has none yet. Whether the folder takes files is tested by creating a probe file. Short paths
 * come from the system for the names that have them.
 */
#include "platform/program_location.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/file_system.h"
#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

// "kelvash.exe" gives "kelvash.ini"; a leading dot starts no extension.
std::string IniNameFor(const std::string& programPath)
{
    std::string name = programPath.substr(FileNameStart(programPath));
    // rfind takes the last dot, and dot > 0 keeps a leading one, so .kelvash gives .kelvash.ini.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".ini";
}

// Whether this user may create files in folder: a probe file, gone again
// as soon as it is closed.
bool FolderTakesFiles(const std::string& folder)
{
    // The process id keeps two running copies from probing with one name. CREATE_NEW never touches
    // an existing file, and FILE_FLAG_DELETE_ON_CLOSE removes the probe when it is closed.
    const std::string probe = JoinPath(folder, "kelvash-probe-" + std::to_string(::GetCurrentProcessId()) + ".tmp");
    const HANDLE h = ::CreateFileW(win::SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

}  // namespace

std::string ProgramFilePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return win::Utf8(std::wstring_view(buffer.data(), n));
        // The buffer doubles from MAX_PATH, 260, 520 and on up to 33280; a name still cut at that
        // size gives "".
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);  // cut short: ask again with room
    }
}

std::string WindowsSettingsFile(const std::string& programPath, bool folderWritable, const std::string& appData)
{
    const std::string beside = JoinPath(ParentFolder(programPath), IniNameFor(programPath));
    // An existing file beside the program always wins, even in a folder that takes no new files.
    if (StatPath(beside).kind == EntryKind::File || folderWritable || appData.empty()) return beside;
    return JoinPath(JoinPath(appData, "Kelvash"), IniNameFor(programPath));
}

std::string SettingsFilePath()
{
    const std::string program = ProgramFilePath();
    const std::wstring appData = [] {
        const wchar_t* value = ::_wgetenv(L"APPDATA");
        return std::wstring(value ? value : L"");
    }();
    return WindowsSettingsFile(program, FolderTakesFiles(ParentFolder(program)), win::Utf8(appData));
}

std::string ShortPath(const std::string& path)
{
    const std::wstring wide = win::SystemPath(path);
    const DWORD need = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    // The call fails on a missing path, which gives ""; any other failure gives the path as it is.
    if (need == 0) return StatPath(path).kind == EntryKind::Missing ? std::string() : path;
    std::wstring shortPath(need, L'\0');
    const DWORD got = ::GetShortPathNameW(wide.c_str(), shortPath.data(), need);
    // got >= need means the name grew between the two calls; the long path is used then.
    if (got == 0 || got >= need) return path;
    shortPath.resize(got);
    return win::Utf8(shortPath);
}

}  // namespace kelvash::platform

/*
 * Turns a shell folder into its path through SHGetKnownFolderPath, asking the shell to create it
 * when missing, and converts that path to UTF-8.
 */
#include "platform/win/shell/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/win/wide_text.h"

namespace kelvash::win {

namespace {

const KNOWNFOLDERID& IdOf(ShellFolder folder)
{
    switch (folder) {
    case ShellFolder::SendTo: return FOLDERID_SendTo;
    case ShellFolder::Desktop: return FOLDERID_Desktop;
    case ShellFolder::StartMenu: return FOLDERID_StartMenu;
    case ShellFolder::Startup: break;
    }
    // Startup, and any value outside the enum, maps to the Startup folder.
    return FOLDERID_Startup;
}

}  // namespace

std::string KnownFolderPath(ShellFolder folder)
{
    wchar_t* path = nullptr;
    const HRESULT hr = ::SHGetKnownFolderPath(IdOf(folder), KF_FLAG_CREATE, nullptr, &path);
    std::string out = SUCCEEDED(hr) && path ? Utf8(path) : std::string();
    ::CoTaskMemFree(path);
    return out;
}

}  // namespace kelvash::win

/*
 * Converts between UTF-8 and UTF-16 and builds paths Win32 accepts beyond MAX_PATH.
 */
#include "platform/win/wide_text.h"

#include <windows.h>

#include <climits>

namespace kelvash::win {

std::wstring Wide(std::string_view utf8)
{
    // The conversion API takes an int length, so both empty text and text above INT_MAX give "".
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf16.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FullPath(const std::wstring& path)
{
    const DWORD need = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (need == 0) return {};
    std::wstring full(need, L'\0');
    const DWORD got = ::GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
    // The first call's size counts the NUL and the second's does not; a result not below need
    // means the path did not fit.
    if (got == 0 || got >= need) return {};
    full.resize(got);
    return full;
}

std::wstring SystemPath(std::string_view utf8Path)
{
    std::wstring path = Wide(utf8Path);
    // Below 248 characters (MAX_PATH - 12), or already prefixed, the path is returned unchanged.
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0) return path;
    // The prefixed form takes no forward slashes, so they are turned into backslashes first.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    const std::wstring full = FullPath(path);
    if (full.empty()) return path;
    // A UNC path such as \\server\share\f becomes \\?\UNC\server\share\f; a drive path C:\f
    // becomes \\?\C:\f.
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace kelvash::win

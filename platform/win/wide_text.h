// UTF-8 inside the program, UTF-16 at the Win32 boundary.
#pragma once

#include <string>
#include <string_view>

namespace kelvash::win {

// UTF-16 of UTF-8 text; bytes that are not UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

// GetFullPathNameW: path joined to the current folder, "." and ".."
// taken out (links are not resolved); "" when it fails.
std::wstring FullPath(const std::wstring& path);

// A path as CreateFileW and its kin take it for any length: from MAX_PATH
// characters on, made absolute and given the \\?\ (or \\?\UNC\) prefix,
// which lifts the limit; shorter paths are left as they are.
std::wstring SystemPath(std::string_view utf8Path);

}  // namespace kelvash::win

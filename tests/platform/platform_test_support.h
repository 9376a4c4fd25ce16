// What the platform tests share: UTF-8 paths of a temporary folder on
// both systems (std::filesystem's narrow strings are in the ANSI code page
// on Windows).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

#ifdef _WIN32
#include "platform/win/wide_text.h"
#endif

namespace kelvash::testing {

inline std::string Utf8Of(const std::filesystem::path& p)
{
#ifdef _WIN32
    return win::Utf8(p.wstring());
#else
    return p.string();
#endif
}

inline std::filesystem::path NativeOf(const std::string& utf8)
{
#ifdef _WIN32
    return win::Wide(utf8);
#else
    return utf8;
#endif
}

// The system's folder separator, for paths the tests build.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

inline std::string Under(const TempDir& dir, const std::string& name)
{
    return Utf8Of(dir.Path()) + kSeparator + name;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(NativeOf(path), std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace kelvash::testing

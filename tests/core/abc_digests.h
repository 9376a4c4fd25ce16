// The digests of "abc", the file content the checksum tests list.
#pragma once

#include <string_view>

namespace kelvash::testing {

inline constexpr std::string_view kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";
inline constexpr std::string_view kSha1Abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
inline constexpr std::string_view kSha256Abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
inline constexpr std::string_view kCrc32Abc = "352441C2";

}  // namespace kelvash::testing

// The program's name and version as both programs print them
// (kelvash --version, kelvash-cli --version).
#pragma once

namespace kelvash {

inline constexpr char kVersionLine[] = "Kelvash v2 2.0.0";

}  // namespace kelvash

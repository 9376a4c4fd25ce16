// Which implementation each algorithm runs on this processor, for
// kelvash-cli --version and the About box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

struct EngineInUse {
    std::string algorithm;            // "CRC-32", then each component's GetAlgorithm
    std::string_view implementation;  // "portable", "sha-ni", ...
};

// The nine algorithms in the order of the algorithm table.
std::vector<EngineInUse> EnginesInUse();

}  // namespace kelvash

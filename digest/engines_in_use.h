// Which implementation each algorithm runs on this processor, for
// kelvash-cli --version and the About box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvash {

struct EngineInUse {
    std::string algorithm;            // the component's GetAlgorithm ("CRC-32", "SHA256")
    std::string_view implementation;  // "portable", "sha-ni", ...
};

// The nine algorithms in the order of the algorithm table.
std::vector<EngineInUse> EnginesInUse();

}  // namespace kelvash

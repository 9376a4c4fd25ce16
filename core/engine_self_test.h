// The engines' self tests, run on the portable path and on the one this
// processor would take, with the name of each implementation.
#pragma once

#include <string>
#include <vector>

namespace kelvash {

struct EngineSelfTest {
    std::string algorithm;       // "CRC-32", "MD5", "SHA256" ...
    std::string portable;        // implementation with every engine forced portable
    bool portablePassed = false;
    std::string accelerated;     // implementation chosen for this processor
    bool acceleratedPassed = false;
    // Both paths give the same digest for a message of many blocks, fed in
    // uneven pieces (the published test strings are one block long).
    bool pathsAgree = false;

    bool Passed() const { return portablePassed && acceleratedPassed && pathsAgree; }
};

// Every engine, CRC-32 first, in the algorithm table's order. Leaves the
// portable switch as it found it.
std::vector<EngineSelfTest> RunEngineSelfTests();

}  // namespace kelvash

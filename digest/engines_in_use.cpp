/*
 * Collects, for each entry of Algorithms() and in the same order, its name and implementation.
 */
#include "digest/engines_in_use.h"

#include "digest/algorithms.h"

namespace kelvash {

std::vector<EngineInUse> EnginesInUse()
{
    std::vector<EngineInUse> engines;
    for (const Algorithm& a : Algorithms()) engines.push_back({a.name(), a.implementation()});
    return engines;
}

}  // namespace kelvash

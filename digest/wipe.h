#pragma once

#include <cstddef>
#include <cstring>

namespace kelvash {

// Zeroes memory in a way the optimiser may not drop (state that held
// message bytes or chaining words).
inline void SecureWipe(void* p, std::size_t n)
{
    std::memset(p, 0, n);
    // The compiler must assume the zeroes are read here, so the stores stay;
    // unlike a volatile byte loop, memset keeps its full width (engines wipe
    // their schedules on every call).
    __asm__ __volatile__("" : : "r"(p) : "memory");
}

}  // namespace kelvash

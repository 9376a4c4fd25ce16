#pragma once

#include <cstddef>

namespace kelvash {

// Zeroes memory in a way the optimiser may not drop (state that held
// message bytes or chaining words).
inline void SecureWipe(void* p, std::size_t n)
{
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--) *v++ = 0;
}

}  // namespace kelvash

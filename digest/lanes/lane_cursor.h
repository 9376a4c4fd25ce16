// The block pointers of a lane kernel. Every lane moves on by one block
// per step, the idle ones too: an idle lane reads an active lane's blocks
// (whose result is thrown away), so no lane needs a step of its own and
// the pointers stay in memory, not in scarce registers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvash::lanes {

template <size_t Lanes, size_t BlockBytes>
struct LaneCursor {
    const uint8_t* base[Lanes];
    size_t offset = 0;

    // active must not be 0.
    LaneCursor(const uint8_t* const* blocks, uint32_t active)
    {
        const uint8_t* some = blocks[__builtin_ctz(active)];
        for (size_t l = 0; l < Lanes; ++l) base[l] = (active >> l & 1) ? blocks[l] : some;
    }
    void Next() { offset += BlockBytes; }
};

}  // namespace kelvash::lanes

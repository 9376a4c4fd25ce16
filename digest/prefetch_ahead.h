// Block loops fast enough to outrun memory fetch the block a little way
// ahead of the one they hash. A file mapped in place comes from memory, not
// from a buffer kept in the core's cache, and the hardware prefetchers
// neither cross a page's end nor start early enough for a loop that needs
// each block in about 40 ns (SHA-NI). One prefetch per block keeps a steady
// stream of fetches in flight; a buffer already in the cache pays next to
// nothing for it. A prefetch never faults, so one past the end of the input
// (or of a mapping) is harmless.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvash {

// Far enough ahead to cover a memory fetch at any block rate the engines
// reach, near enough that the line is still in the cache when the loop gets
// there (measured flat from 512 bytes to 8 KiB; bench/README.md).
inline constexpr size_t kBlockPrefetchAhead = 2048;

inline void PrefetchBlockAhead(const uint8_t* block)
{
    __builtin_prefetch(block + kBlockPrefetchAhead);
}

}  // namespace kelvash

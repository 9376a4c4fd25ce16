// Loads and stores of words in a fixed byte order, whatever the host's.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kelvash::bytes {

// Only sizes 8, 4 and 2 are swapped; any other size, such as one byte, comes back unchanged.
template <typename Word>
constexpr Word ByteSwap(Word w)
{
    if constexpr (sizeof(Word) == 8) return __builtin_bswap64(w);
    else if constexpr (sizeof(Word) == 4) return __builtin_bswap32(w);
    else if constexpr (sizeof(Word) == 2) return __builtin_bswap16(w);
    else return w;
}

template <typename Word>
inline Word LoadLE(const void* p)
{
    Word w;
    // Copying through memcpy lets p be unaligned and avoids reading the bytes through a cast
    // pointer.
    std::memcpy(&w, p, sizeof w);
    // Bytes are reversed only on a big-endian host; bytes 01 02 03 04 load as the uint32_t
    // 0x04030201 on either host.
    if constexpr (std::endian::native == std::endian::big) w = ByteSwap(w);
    return w;
}

template <typename Word>
inline Word LoadBE(const void* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = ByteSwap(w);
    return w;
}

template <typename Word>
inline void StoreLE(void* p, Word w)
{
    if constexpr (std::endian::native == std::endian::big) w = ByteSwap(w);
    std::memcpy(p, &w, sizeof w);
}

template <typename Word>
inline void StoreBE(void* p, Word w)
{
    // On a little-endian host 0x01020304 is swapped first, so memory receives the bytes 01 02 03
    // 04.
    if constexpr (std::endian::native == std::endian::little) w = ByteSwap(w);
    std::memcpy(p, &w, sizeof w);
}

}  // namespace kelvash::bytes

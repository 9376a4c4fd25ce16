// BLAKE2b's initial words, message schedule and the twelve rounds, written
// once for the portable compressor and as the reference of the vector ones.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/blake2b.h"

namespace kelvash::blake2b {

// SHA-512's initial words.
inline constexpr std::array<uint64_t, 8> kIv = {
    0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull, 0xA54FF53A5F1D36F1ull,
    0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full, 0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull,
};

inline constexpr size_t kRounds = 12;

// The message word order of each round; rounds 10 and 11 repeat 0 and 1.
inline constexpr uint8_t kSigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

// The twelve rounds written out, so each round's message schedule is a
// constant where its G are: Round<R>(state...) for R = 0..11.
#define BLAKE2B_TWELVE_ROUNDS(...)                                                                            \
    do {                                                                                                      \
        Round<0>(__VA_ARGS__), Round<1>(__VA_ARGS__), Round<2>(__VA_ARGS__), Round<3>(__VA_ARGS__);           \
        Round<4>(__VA_ARGS__), Round<5>(__VA_ARGS__), Round<6>(__VA_ARGS__), Round<7>(__VA_ARGS__);           \
        Round<8>(__VA_ARGS__), Round<9>(__VA_ARGS__), Round<10>(__VA_ARGS__), Round<11>(__VA_ARGS__);         \
    } while (false)

// Adds blockBytes to the 128-bit counter.
inline void AddToCounter(uint64_t* chain, uint32_t blockBytes)
{
    chain[kCounterLo] += blockBytes;
    if (chain[kCounterLo] < blockBytes) ++chain[kCounterHi];
}

}  // namespace kelvash::blake2b

// The 24 rounds of Keccak-f[1600] on a state of 25 words (word x + 5y is
// lane (x, y)), written once for the scalar variants; a file that includes
// it under a target attribute gets those instructions.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "digest/byte_order.h"

namespace kelvash::keccak {

inline constexpr std::array<uint64_t, 24> kRoundConstants = {
    0x0000000000000001ull, 0x0000000000008082ull, 0x800000000000808Aull, 0x8000000080008000ull,
    0x000000000000808Bull, 0x0000000080000001ull, 0x8000000080008081ull, 0x8000000000008009ull,
    0x000000000000008Aull, 0x0000000000000088ull, 0x0000000080008009ull, 0x000000008000000Aull,
    0x000000008000808Bull, 0x800000000000008Bull, 0x8000000000008089ull, 0x8000000000008003ull,
    0x8000000000008002ull, 0x8000000000000080ull, 0x000000000000800Aull, 0x800000008000000Aull,
    0x8000000080008081ull, 0x8000000000008080ull, 0x0000000080000001ull, 0x8000000080008008ull,
};

// rho's rotation of lane x + 5y.
inline constexpr std::array<int, 25> kRho = {0,  1,  62, 28, 27, 36, 44, 6,  55, 20, 3,  10, 43,
                                             25, 39, 41, 45, 15, 21, 8,  18, 2,  61, 56, 14};

// The same as 64-bit words, for vector rotates.
inline constexpr int64_t kRhoWide[25] = {0,  1,  62, 28, 27, 36, 44, 6,  55, 20, 3,  10, 43,
                                         25, 39, 41, 45, 15, 21, 8,  18, 2,  61, 56, 14};

// pi moves lane (x, y) to (y, 2x + 3y).
constexpr size_t PiTarget(size_t i)
{
    const size_t x = i % 5, y = i / 5;
    return y + 5 * ((2 * x + 3 * y) % 5);
}

// Everything unrolled keeps the 25 lanes in registers.
__attribute__((always_inline)) inline void Permute(uint64_t* s)
{
    for (size_t round = 0; round < 24; ++round) {
        uint64_t c[5], b[25];
#pragma GCC unroll 5
        for (size_t x = 0; x < 5; ++x) c[x] = s[x] ^ s[x + 5] ^ s[x + 10] ^ s[x + 15] ^ s[x + 20];
#pragma GCC unroll 5
        for (size_t x = 0; x < 5; ++x) {
            const uint64_t d = c[(x + 4) % 5] ^ std::rotl(c[(x + 1) % 5], 1);
#pragma GCC unroll 5
            for (size_t y = 0; y < 25; y += 5) s[x + y] ^= d;
        }
#pragma GCC unroll 25
        for (size_t i = 0; i < 25; ++i) b[PiTarget(i)] = std::rotl(s[i], kRho[i]);
#pragma GCC unroll 5
        for (size_t y = 0; y < 25; y += 5) {
#pragma GCC unroll 5
            for (size_t x = 0; x < 5; ++x) s[y + x] = b[y + x] ^ (~b[y + (x + 1) % 5] & b[y + (x + 2) % 5]);
        }
        s[0] ^= kRoundConstants[round];
    }
}

__attribute__((always_inline)) inline void Absorb(uint64_t* state, const uint8_t* blocks, size_t count,
                                                  size_t rateWords)
{
    uint64_t s[25];
    for (size_t i = 0; i < 25; ++i) s[i] = state[i];
    for (; count > 0; --count, blocks += rateWords * 8) {
        for (size_t i = 0; i < rateWords; ++i) s[i] ^= bytes::LoadLE<uint64_t>(blocks + 8 * i);
        Permute(s);
    }
    for (size_t i = 0; i < 25; ++i) state[i] = s[i];
}

}  // namespace kelvash::keccak

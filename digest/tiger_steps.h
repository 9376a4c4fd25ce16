// The Tiger compression function (Anderson and Biham, 1996) over 64-byte
// blocks, written once for the engine and for the generator of its
// substitution tables, which runs it over tables still being built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/byte_order.h"

namespace kelvash {

// t1 to t4, 256 words each (digest/tiger_sboxes.cpp, generated).
extern const uint64_t kTigerSboxes[4][256];

namespace tiger {

// How a step takes bytes 2, 4 and 6 of a word as table indices: they lie
// on its critical path. Shift and mask here; an engine variant may do it in
// one instruction.
struct ShiftedByte {
    static uint64_t At(uint64_t w, unsigned n) { return static_cast<uint8_t>(w >> (8 * n)); }
};

// r3 ^= x; r1 -= t1[r3 byte 0] ^ t2[byte 2] ^ t3[byte 4] ^ t4[byte 6];
// r2 += t4[byte 1] ^ t3[byte 3] ^ t2[byte 5] ^ t1[byte 7]; r2 *= m.
#define TIGER_STEP(r1, r2, r3, x, m)                                                                   \
    r3 ^= x;                                                                                           \
    r1 -= t[0][static_cast<uint8_t>(r3)] ^ t[1][Byte::At(r3, 2)] ^ t[2][Byte::At(r3, 4)] ^             \
          t[3][Byte::At(r3, 6)];                                                                       \
    r2 += t[3][static_cast<uint8_t>(r3 >> 8)] ^ t[2][static_cast<uint8_t>(r3 >> 24)] ^                 \
          t[1][static_cast<uint8_t>(r3 >> 40)] ^ t[0][static_cast<uint8_t>(r3 >> 56)];                \
    r2 *= m;

// Mixes the eight message words between passes.
#define TIGER_KEY_SCHEDULE()                  \
    x0 -= x7 ^ 0xA5A5A5A5A5A5A5A5ULL;         \
    x1 ^= x0;                                 \
    x2 += x1;                                 \
    x3 -= x2 ^ (~x1 << 19);                   \
    x4 ^= x3;                                 \
    x5 += x4;                                 \
    x6 -= x5 ^ (~x4 >> 23);                   \
    x7 ^= x6;                                 \
    x0 += x7;                                 \
    x1 -= x0 ^ (~x7 << 19);                   \
    x2 ^= x1;                                 \
    x3 += x2;                                 \
    x4 -= x3 ^ (~x2 >> 23);                   \
    x5 ^= x4;                                 \
    x6 += x5;                                 \
    x7 -= x6 ^ 0x0123456789ABCDEFULL;

// Whole blocks into the chaining words chain[0..2] (a, b, c), with the
// tables t[0] to t[3]. The block loop is here so that a, b and c stay in
// registers even where the compiler does not inline this.
template <typename Byte = ShiftedByte, typename Tables>
inline void CompressBlocks(uint64_t* chain, const uint8_t* block, size_t count, const Tables& t)
{
    uint64_t a = chain[0], b = chain[1], c = chain[2];
    for (; count > 0; --count, block += 64) {
        uint64_t x0 = bytes::LoadLE<uint64_t>(block), x1 = bytes::LoadLE<uint64_t>(block + 8);
        uint64_t x2 = bytes::LoadLE<uint64_t>(block + 16), x3 = bytes::LoadLE<uint64_t>(block + 24);
        uint64_t x4 = bytes::LoadLE<uint64_t>(block + 32), x5 = bytes::LoadLE<uint64_t>(block + 40);
        uint64_t x6 = bytes::LoadLE<uint64_t>(block + 48), x7 = bytes::LoadLE<uint64_t>(block + 56);
        const uint64_t aa = a, bb = b, cc = c;

        TIGER_STEP(a, b, c, x0, 5)
        TIGER_STEP(b, c, a, x1, 5)
        TIGER_STEP(c, a, b, x2, 5)
        TIGER_STEP(a, b, c, x3, 5)
        TIGER_STEP(b, c, a, x4, 5)
        TIGER_STEP(c, a, b, x5, 5)
        TIGER_STEP(a, b, c, x6, 5)
        TIGER_STEP(b, c, a, x7, 5)
        TIGER_KEY_SCHEDULE()
        TIGER_STEP(c, a, b, x0, 7)
        TIGER_STEP(a, b, c, x1, 7)
        TIGER_STEP(b, c, a, x2, 7)
        TIGER_STEP(c, a, b, x3, 7)
        TIGER_STEP(a, b, c, x4, 7)
        TIGER_STEP(b, c, a, x5, 7)
        TIGER_STEP(c, a, b, x6, 7)
        TIGER_STEP(a, b, c, x7, 7)
        TIGER_KEY_SCHEDULE()
        TIGER_STEP(b, c, a, x0, 9)
        TIGER_STEP(c, a, b, x1, 9)
        TIGER_STEP(a, b, c, x2, 9)
        TIGER_STEP(b, c, a, x3, 9)
        TIGER_STEP(c, a, b, x4, 9)
        TIGER_STEP(a, b, c, x5, 9)
        TIGER_STEP(b, c, a, x6, 9)
        TIGER_STEP(c, a, b, x7, 9)

        a ^= aa;
        b -= bb;
        c += cc;
    }
    chain[0] = a;
    chain[1] = b;
    chain[2] = c;
}

#undef TIGER_STEP
#undef TIGER_KEY_SCHEDULE

// Chaining words after Init.
inline constexpr uint64_t kInitialA = 0x0123456789ABCDEFULL;
inline constexpr uint64_t kInitialB = 0xFEDCBA9876543210ULL;
inline constexpr uint64_t kInitialC = 0xF096A5B4C3B2E187ULL;

}  // namespace tiger
}  // namespace kelvash

// The step tables of the lane kernels: which message word, rotation and
// constant each step takes. The kernels unroll their steps at compile time,
// so every entry must be a constant expression.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest/sha512_steps.h"

namespace kelvash::lanes {

// Index of a rotating working variable: the steps rename the variables
// instead of moving them, so at step t the role k (a = 0, b = 1, ...) of n
// variables sits at (k - t) modulo n.
constexpr size_t Role(size_t t, size_t k, size_t n) { return (k + 16 * n - t % n) % n; }

// The truth table of a three-input boolean function (ternary logic
// immediates): a, b and c stand for 0xF0, 0xCC and 0xAA.
template <typename F>
constexpr int TruthTable(F f)
{
    return f(0xF0, 0xCC, 0xAA) & 0xFF;
}
inline constexpr int kXor3Table = TruthTable([](int a, int b, int c) { return a ^ b ^ c; });
inline constexpr int kChTable = TruthTable([](int a, int b, int c) { return (a & b) | (~a & c); });
inline constexpr int kMajTable = TruthTable([](int a, int b, int c) { return (a & b) | (a & c) | (b & c); });
inline constexpr int kOrNotXorTable = TruthTable([](int a, int b, int c) { return (a | ~b) ^ c; });

namespace md5 {

inline constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation of step t: four per round, repeated.
constexpr int Shift(size_t t)
{
    constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
    return kShifts[t / 16][t % 4];
}

// Message word of step t (RFC 1321: i, 1 + 5i, 5 + 3i, 7i modulo 16).
constexpr size_t Word(size_t t)
{
    constexpr size_t kStart[4] = {0, 1, 5, 0}, kStride[4] = {1, 5, 3, 7};
    return (kStart[t / 16] + kStride[t / 16] * (t % 16)) % 16;
}

}  // namespace md5

namespace ripemd {

// Message word and rotation of each step, of the left line and the right
// line; RIPEMD-128 runs the first 64.
inline constexpr uint8_t kWordLeft[80] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15, 7,  4,  13, 1,  10, 6,  15, 3,  12, 0, 9,
    5, 2, 14, 11, 8,  3,  10, 14, 4,  9, 15, 8,  1,  2,  7,  0,  6,  13, 11, 5,  12, 1,  9,  11, 10, 0, 8,
    12, 4, 13, 3, 7,  15, 14, 5,  6,  2, 4,  0,  5,  9,  7,  12, 2,  10, 14, 1,  3,  8,  11, 6,  15, 13};
inline constexpr uint8_t kWordRight[80] = {
    5,  14, 7,  0, 9, 2, 11, 4,  13, 6,  15, 8,  1,  10, 3,  12, 6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,
    12, 4,  9,  1, 2, 15, 5, 1,  3,  7,  14, 6,  9,  11, 8,  12, 2,  10, 0,  4, 13, 8, 6,  4,  1,  3,  11,
    15, 0,  5,  12, 2, 13, 9, 7,  10, 14, 12, 15, 10, 4,  1,  5,  8,  7,  6,  2, 13, 14, 0, 3,  9,  11};
inline constexpr uint8_t kShiftLeft[80] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9,  8,  7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15,
    9,  11, 7,  13, 12, 11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,  11, 12, 14, 15, 14, 15,
    9,  8,  9,  14, 5,  6,  8,  6,  5,  12, 9,  15, 5,  11, 6,  8,  13, 12, 5,  12, 13, 14, 11, 8,  5,  6};
inline constexpr uint8_t kShiftRight[80] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,  9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12,
    7,  6,  15, 13, 11, 9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,  15, 5,  8,  11, 14, 14,
    6,  14, 6,  9,  12, 9,  12, 5,  15, 8,  8,  5,  12, 9,  12, 5,  14, 6,  8,  13, 6,  5,  15, 13, 11, 11};
// Constants per round of 16 steps. The right line of RIPEMD-128 has four
// rounds and ends with 0 where RIPEMD-160's has 0x7a6d76e9.
inline constexpr uint32_t kLeft[5] = {0x00000000, 0x5a827999, 0x6ed9eba1, 0x8f1bbcdc, 0xa953fd4e};
inline constexpr uint32_t kRight160[5] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x7a6d76e9, 0x00000000};
inline constexpr uint32_t kRight128[4] = {0x50a28be6, 0x5c4dd124, 0x6d703ef3, 0x00000000};

}  // namespace ripemd

namespace sha1 {
inline constexpr uint32_t kK[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
}  // namespace sha1

namespace sha2 {

#define KELVASH_LANES_K_ENTRY(a, b, c, d, e, f, g, h, t, k) k,
inline constexpr uint64_t kK512[80] = {SHA512_STEPS(KELVASH_LANES_K_ENTRY)};
#undef KELVASH_LANES_K_ENTRY

// SHA-256's constants are the first 32 bits of SHA-512's first 64.
constexpr uint32_t K256(size_t t) { return static_cast<uint32_t>(kK512[t] >> 32); }
static_assert(K256(0) == 0x428A2F98u && K256(63) == 0xC67178F2u);

}  // namespace sha2

}  // namespace kelvash::lanes

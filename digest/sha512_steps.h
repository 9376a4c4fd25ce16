// The 80 steps of the SHA-512 compression (FIPS 180-2 4.1.3, 6.3.2) and
// their functions, shared by every compressor of SHA-384 and SHA-512.
#pragma once

#include <bit>
#include <cstdint>

namespace kelvash::sha512 {

// Applied to a in each step. For x = 1 the three rotations set bits 36, 30 and 25. As an XOR of
// rotations it is linear over XOR: BigSigma0(x ^ y) = BigSigma0(x) ^ BigSigma0(y).
inline uint64_t BigSigma0(uint64_t x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
// Applied to e in each step, and for x = 1 it sets bits 50, 46 and 23. Together with Ch(e, f, g),
// the step constant and the schedule word, it forms the sum that the step adds to both d and h.
inline uint64_t BigSigma1(uint64_t x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
// Schedule function on W[t-15]. Its third term is a plain shift, not a rotation, so the top seven
// bits of that term are zero. For x = 1 the rotations give bits 63 and 56 and the shift gives 0,
// which is why the AVX2 engine writes this function as shifts left by 63 and 56 plus shifts right.
inline uint64_t SmallSigma0(uint64_t x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
// Schedule function on W[t-2]. For x = 1, the rotations by 19 and 61 give bits 45 and 3 and the
// shift by 6 gives 0, matching the left shifts by 45 and 3 in the AVX2 form.
inline uint64_t SmallSigma1(uint64_t x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }
// Written so that f ^ g and a ^ b are ready a step early.
inline uint64_t Ch(uint64_t e, uint64_t f, uint64_t g) { return ((f ^ g) & e) ^ g; }
// Where a and b agree, a ^ b is 0 and the result takes b's bit. Where they differ, the result is
// (b ^ c) ^ b, which is c's bit. Either way this is the majority of the three bits: for a = 1, b =
// 0, c = 1 it gives 1. Because of the renaming, this step's a ^ b is the next step's b ^ c.
inline uint64_t Maj(uint64_t a, uint64_t b, uint64_t c) { return ((a ^ b) & (b ^ c)) ^ b; }

}  // namespace kelvash::sha512

// STEP(a, b, c, d, e, f, g, h, t, K) for t = 0..79 with the working
// variables renamed instead of moved, and the constant K of each step.
#define SHA512_STEPS(STEP) \
    STEP(a, b, c, d, e, f, g, h, 0, 0x428a2f98d728ae22ULL) \
    STEP(h, a, b, c, d, e, f, g, 1, 0x7137449123ef65cdULL) \
    STEP(g, h, a, b, c, d, e, f, 2, 0xb5c0fbcfec4d3b2fULL) \
    STEP(f, g, h, a, b, c, d, e, 3, 0xe9b5dba58189dbbcULL) \
    STEP(e, f, g, h, a, b, c, d, 4, 0x3956c25bf348b538ULL) \
    STEP(d, e, f, g, h, a, b, c, 5, 0x59f111f1b605d019ULL) \
    STEP(c, d, e, f, g, h, a, b, 6, 0x923f82a4af194f9bULL) \
    STEP(b, c, d, e, f, g, h, a, 7, 0xab1c5ed5da6d8118ULL) \
    STEP(a, b, c, d, e, f, g, h, 8, 0xd807aa98a3030242ULL) \
    STEP(h, a, b, c, d, e, f, g, 9, 0x12835b0145706fbeULL) \
    STEP(g, h, a, b, c, d, e, f, 10, 0x243185be4ee4b28cULL) \
    STEP(f, g, h, a, b, c, d, e, 11, 0x550c7dc3d5ffb4e2ULL) \
    STEP(e, f, g, h, a, b, c, d, 12, 0x72be5d74f27b896fULL) \
    STEP(d, e, f, g, h, a, b, c, 13, 0x80deb1fe3b1696b1ULL) \
    STEP(c, d, e, f, g, h, a, b, 14, 0x9bdc06a725c71235ULL) \
    STEP(b, c, d, e, f, g, h, a, 15, 0xc19bf174cf692694ULL) \
    STEP(a, b, c, d, e, f, g, h, 16, 0xe49b69c19ef14ad2ULL) \
    STEP(h, a, b, c, d, e, f, g, 17, 0xefbe4786384f25e3ULL) \
    STEP(g, h, a, b, c, d, e, f, 18, 0x0fc19dc68b8cd5b5ULL) \
    STEP(f, g, h, a, b, c, d, e, 19, 0x240ca1cc77ac9c65ULL) \
    STEP(e, f, g, h, a, b, c, d, 20, 0x2de92c6f592b0275ULL) \
    STEP(d, e, f, g, h, a, b, c, 21, 0x4a7484aa6ea6e483ULL) \
    STEP(c, d, e, f, g, h, a, b, 22, 0x5cb0a9dcbd41fbd4ULL) \
    STEP(b, c, d, e, f, g, h, a, 23, 0x76f988da831153b5ULL) \
    STEP(a, b, c, d, e, f, g, h, 24, 0x983e5152ee66dfabULL) \
    STEP(h, a, b, c, d, e, f, g, 25, 0xa831c66d2db43210ULL) \
    STEP(g, h, a, b, c, d, e, f, 26, 0xb00327c898fb213fULL) \
    STEP(f, g, h, a, b, c, d, e, 27, 0xbf597fc7beef0ee4ULL) \
    STEP(e, f, g, h, a, b, c, d, 28, 0xc6e00bf33da88fc2ULL) \
    STEP(d, e, f, g, h, a, b, c, 29, 0xd5a79147930aa725ULL) \
    STEP(c, d, e, f, g, h, a, b, 30, 0x06ca6351e003826fULL) \
    STEP(b, c, d, e, f, g, h, a, 31, 0x142929670a0e6e70ULL) \
    STEP(a, b, c, d, e, f, g, h, 32, 0x27b70a8546d22ffcULL) \
    STEP(h, a, b, c, d, e, f, g, 33, 0x2e1b21385c26c926ULL) \
    STEP(g, h, a, b, c, d, e, f, 34, 0x4d2c6dfc5ac42aedULL) \
    STEP(f, g, h, a, b, c, d, e, 35, 0x53380d139d95b3dfULL) \
    STEP(e, f, g, h, a, b, c, d, 36, 0x650a73548baf63deULL) \
    STEP(d, e, f, g, h, a, b, c, 37, 0x766a0abb3c77b2a8ULL) \
    STEP(c, d, e, f, g, h, a, b, 38, 0x81c2c92e47edaee6ULL) \
    STEP(b, c, d, e, f, g, h, a, 39, 0x92722c851482353bULL) \
    STEP(a, b, c, d, e, f, g, h, 40, 0xa2bfe8a14cf10364ULL) \
    STEP(h, a, b, c, d, e, f, g, 41, 0xa81a664bbc423001ULL) \
    STEP(g, h, a, b, c, d, e, f, 42, 0xc24b8b70d0f89791ULL) \
    STEP(f, g, h, a, b, c, d, e, 43, 0xc76c51a30654be30ULL) \
    STEP(e, f, g, h, a, b, c, d, 44, 0xd192e819d6ef5218ULL) \
    STEP(d, e, f, g, h, a, b, c, 45, 0xd69906245565a910ULL) \
    STEP(c, d, e, f, g, h, a, b, 46, 0xf40e35855771202aULL) \
    STEP(b, c, d, e, f, g, h, a, 47, 0x106aa07032bbd1b8ULL) \
    STEP(a, b, c, d, e, f, g, h, 48, 0x19a4c116b8d2d0c8ULL) \
    STEP(h, a, b, c, d, e, f, g, 49, 0x1e376c085141ab53ULL) \
    STEP(g, h, a, b, c, d, e, f, 50, 0x2748774cdf8eeb99ULL) \
    STEP(f, g, h, a, b, c, d, e, 51, 0x34b0bcb5e19b48a8ULL) \
    STEP(e, f, g, h, a, b, c, d, 52, 0x391c0cb3c5c95a63ULL) \
    STEP(d, e, f, g, h, a, b, c, 53, 0x4ed8aa4ae3418acbULL) \
    STEP(c, d, e, f, g, h, a, b, 54, 0x5b9cca4f7763e373ULL) \
    STEP(b, c, d, e, f, g, h, a, 55, 0x682e6ff3d6b2b8a3ULL) \
    STEP(a, b, c, d, e, f, g, h, 56, 0x748f82ee5defb2fcULL) \
    STEP(h, a, b, c, d, e, f, g, 57, 0x78a5636f43172f60ULL) \
    STEP(g, h, a, b, c, d, e, f, 58, 0x84c87814a1f0ab72ULL) \
    STEP(f, g, h, a, b, c, d, e, 59, 0x8cc702081a6439ecULL) \
    STEP(e, f, g, h, a, b, c, d, 60, 0x90befffa23631e28ULL) \
    STEP(d, e, f, g, h, a, b, c, 61, 0xa4506cebde82bde9ULL) \
    STEP(c, d, e, f, g, h, a, b, 62, 0xbef9a3f7b2c67915ULL) \
    STEP(b, c, d, e, f, g, h, a, 63, 0xc67178f2e372532bULL) \
    STEP(a, b, c, d, e, f, g, h, 64, 0xca273eceea26619cULL) \
    STEP(h, a, b, c, d, e, f, g, 65, 0xd186b8c721c0c207ULL) \
    STEP(g, h, a, b, c, d, e, f, 66, 0xeada7dd6cde0eb1eULL) \
    STEP(f, g, h, a, b, c, d, e, 67, 0xf57d4f7fee6ed178ULL) \
    STEP(e, f, g, h, a, b, c, d, 68, 0x06f067aa72176fbaULL) \
    STEP(d, e, f, g, h, a, b, c, 69, 0x0a637dc5a2c898a6ULL) \
    STEP(c, d, e, f, g, h, a, b, 70, 0x113f9804bef90daeULL) \
    STEP(b, c, d, e, f, g, h, a, 71, 0x1b710b35131c471bULL) \
    STEP(a, b, c, d, e, f, g, h, 72, 0x28db77f523047d84ULL) \
    STEP(h, a, b, c, d, e, f, g, 73, 0x32caab7b40c72493ULL) \
    STEP(g, h, a, b, c, d, e, f, 74, 0x3c9ebe0a15c9bebcULL) \
    STEP(f, g, h, a, b, c, d, e, 75, 0x431d67c49c100d4cULL) \
    STEP(e, f, g, h, a, b, c, d, 76, 0x4cc5d4becb3e42b6ULL) \
    STEP(d, e, f, g, h, a, b, c, 77, 0x597f299cfc657e2aULL) \
    STEP(c, d, e, f, g, h, a, b, 78, 0x5fcb6fab3ad6faecULL) \
    STEP(b, c, d, e, f, g, h, a, 79, 0x6c44198c4a475817ULL)

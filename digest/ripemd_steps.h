// Pieces shared by the RIPEMD-128 and RIPEMD-160 compression functions.
// Only the two engine sources include this.
#pragma once

#include <cstdint>

#include "digest/byte_order.h"
#include "digest/cpu_features.h"

namespace kelvash::ripemd {

// The boolean functions of the rounds, each added to acc (which already holds
// the step's word and constant). x is always the word computed last, so each
// form keeps the operations that wait for x as few as possible.
struct PlainRounds {
    [[gnu::always_inline]] static uint32_t F1(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc + (x ^ (y ^ z));
    }
    [[gnu::always_inline]] static uint32_t F2(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc + (z ^ (x & (y ^ z)));
    }
    [[gnu::always_inline]] static uint32_t F3(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc + ((x | ~y) ^ z);
    }
    // (x & z) | (y & ~z): the terms never share a bit, so they are added, and
    // the one without x is ready early.
    [[gnu::always_inline]] static uint32_t F4(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc + (y & ~z) + (x & z);
    }
    [[gnu::always_inline]] static uint32_t F5(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc + (x ^ (y | ~z));
    }
};

// For processors with ANDN: F3 and F5 are added as their complements
// subtracted (acc + f = acc - ~f - 1), because ~F3 = (~x & y) ^ z and
// ~F5 = x ^ (~y & z) need no separate NOT. The -1 folds into the constant.
struct AndnRounds : PlainRounds {
    [[gnu::always_inline]] static uint32_t F3(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc - 1 - ((~x & y) ^ z);
    }
    [[gnu::always_inline]] static uint32_t F5(uint32_t acc, uint32_t x, uint32_t y, uint32_t z)
    {
        return acc - 1 - (x ^ (~y & z));
    }
};

// Whether the BMI variants may run: BMI1 brings ANDN, BMI2 the
// three-operand rotations.
inline bool RunsBmiRounds(const cpu::Features& f) { return f.bmi1 && f.bmi2; }

}  // namespace kelvash::ripemd

// Message word i of the block being compressed, read straight from the input.
#define RMD_X(i) ::kelvash::bytes::LoadLE<uint32_t>(blocks + 4 * (i))

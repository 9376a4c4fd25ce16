// Pieces shared by the RIPEMD-128 and RIPEMD-160 compression functions.
// Only the two engine sources include this; the macros stay private to them.
#pragma once

#include <bit>
#include <cstdint>

#include "digest/byte_order.h"

// The boolean functions of the rounds; x is always the word computed last,
// so each form keeps the operations on x to as few as possible.
#define RMD_F1(x, y, z) ((x) ^ (y) ^ (z))
#define RMD_F2(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define RMD_F3(x, y, z) (((x) | ~(y)) ^ (z))
// (x & z) | (y & ~z): the two terms never share a bit, so they can be added,
// and the term without x is ready early.
#define RMD_F4(x, y, z) (((x) & (z)) + ((y) & ~(z)))
#define RMD_F5(x, y, z) ((x) ^ ((y) | ~(z)))

// Message word i of the block being compressed, read straight from the input.
#define RMD_X(i) ::kelvash::bytes::LoadLE<uint32_t>(blocks + 4 * (i))

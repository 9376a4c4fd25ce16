// A message of several thousand bytes that no engine sees as special: the
// self tests run it through a fast path and a reference and compare.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvash {

std::vector<uint8_t> SelfTestMessage();

}  // namespace kelvash

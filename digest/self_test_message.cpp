#include "digest/self_test_message.h"

namespace kelvash {

std::vector<uint8_t> SelfTestMessage()
{
    // 10007 bytes: a prime length, so no piece size divides it.
    std::vector<uint8_t> m(10007);
    uint32_t x = 0x9E3779B9u;
    for (uint8_t& b : m) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return m;
}

}  // namespace kelvash

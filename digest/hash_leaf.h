// What every concrete hash class shares whatever its construction: its
// object-level answers taken from its class-level ones, and its self test.
#pragma once

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "digest/hash_component.h"

namespace kelvash {

// Gives a leaf class its object-level answers from its class-level ones.
template <typename Self, typename Base>
class THC_leaf : public Base {
public:
    int Id() const override { return Self::GetId(); }
    std::string Algorithm() const override { return Self::GetAlgorithm(); }
    int HashSize() const override { return Self::GetHashSize(); }
};

// SelfTest of a class: both published strings must give their stored digests.
template <typename Hash>
bool RunSelfTest(std::string_view text1, std::string_view hex1, std::string_view text2,
                 std::string_view hex2)
{
    auto one = [](std::string_view text, std::string_view hex) {
        Hash h;
        h.Init();
        h.UpdateStr(text);
        std::array<uint8_t, 64> out{};
        h.Final(out.data());
        static constexpr char kDigits[] = "0123456789abcdef";
        const size_t n = static_cast<size_t>(Hash::GetHashSize() / 8);
        if (hex.size() != n * 2) return false;
        for (size_t i = 0; i < n; ++i) {
            const char hi = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[2 * i])));
            const char lo = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[2 * i + 1])));
            if (kDigits[out[i] >> 4] != hi || kDigits[out[i] & 15] != lo) return false;
        }
        return true;
    };
    const bool first = one(text1, hex1);
    const bool second = one(text2, hex2);
    return first && second;
}

}  // namespace kelvash

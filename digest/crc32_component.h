// CRC-32 as a hash component, so every algorithm is driven the same way
// (Init, Update, Final). A whole file is still read by FileCrc32
// (digest/io/crc32_file.h), which reads large files in two halves at once.
#pragma once

#include "digest/hash_component.h"

#include <string_view>

namespace kelvash {

class THC_crc32 final : public THC_hash {
public:
    static std::string GetAlgorithm() { return "CRC-32"; }
    static int GetHashSize() { return 32; }
    // The published check value of "123456789", and a long message through
    // the register against the stored table run byte by byte.
    static bool SelfTest();
    static std::string_view ImplementationName();

    ~THC_crc32() override { Burn(); }

    std::string Algorithm() const override { return GetAlgorithm(); }
    int HashSize() const override { return GetHashSize(); }

    void Init() override;
    // The complemented register, most significant byte first, as the
    // digest text writes it.
    void Final(void* digest) override;
    void Burn() override;
    void Update(const void* buffer, uint32_t count) override;

private:
    uint32_t register_ = 0;
};

}  // namespace kelvash

/*
 * Implements SHA-3 as a sponge over State, with Block buffering input that does not yet fill a
 * rate block. Update tops up a partial Block, absorbs whole blocks straight from the caller's
 * buffer through ActiveKeccak().fn, and keeps the tail. Final pads, absorbs the last block and
 * reads the digest from the first lanes of State. Init must come before Update or Final, which
 * otherwise throw EHC_hash; Final ends with Burn, so each digest needs a new Init.
 */
#include "digest/sha3.h"

#include <algorithm>
#include <cstring>

#include "digest/byte_order.h"
#include "digest/wipe.h"

namespace kelvash {

namespace {

constexpr uint8_t kDomainPad = 0x06;  // SHA-3's two domain bits 01, then the pad's first 1
constexpr uint8_t kLastPadBit = 0x80;

// FIPS 202's 1600-bit message: 200 bytes of 0xA3, past SHA3-512's rate.
const std::string kA3Message(200, '\xA3');

}  // namespace

template <size_t OutBytes>
THC_sha3<OutBytes>::~THC_sha3()
{
    if (Initialized) Burn();
}

template <size_t OutBytes>
void THC_sha3<OutBytes>::Burn()
{
    SecureWipe(State.data(), sizeof(State));
    SecureWipe(Block.data(), Block.size());
    BlockFill = 0;
    Initialized = false;
}

// Init has no reset of its own: State, Block and BlockFill start from whatever Burn leaves.
template <size_t OutBytes>
void THC_sha3<OutBytes>::Init()
{
    Burn();
    Initialized = true;
}

template <size_t OutBytes>
void THC_sha3<OutBytes>::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    if (count == 0) return;
    const KeccakAbsorb absorb = ActiveKeccak().fn;
    constexpr size_t kRateWords = kRateBytes / 8;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    size_t left = count;
    // For example, with 10 bytes buffered and 5 arriving, the 5 are appended and the method
    // returns with BlockFill at 15. The block is absorbed only once it is full.
    if (BlockFill > 0) {
        const size_t take = std::min(left, kRateBytes - BlockFill);
        std::memcpy(Block.data() + BlockFill, p, take);
        BlockFill += static_cast<uint32_t>(take);
        p += take;
        left -= take;
        if (BlockFill < kRateBytes) return;
        absorb(State.data(), Block.data(), 1, kRateWords);
        BlockFill = 0;
    }
    // Whole blocks are absorbed straight from the caller's buffer.
    if (const size_t blocks = left / kRateBytes) {
        absorb(State.data(), p, blocks, kRateWords);
        p += blocks * kRateBytes;
        left -= blocks * kRateBytes;
    }
    // Fewer than kRateBytes bytes remain here, so Block always has room and BlockFill stays below
    // kRateBytes.
    std::memcpy(Block.data(), p, left);
    BlockFill = static_cast<uint32_t>(left);
}

template <size_t OutBytes>
void THC_sha3<OutBytes>::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    std::memset(Block.data() + BlockFill, 0, kRateBytes - BlockFill);
    // BlockFill < kRateBytes holds here, so this index is in range. With one byte free, the two
    // XORs give 0x06 ^ 0x80 = 0x86.
    Block[BlockFill] ^= kDomainPad;
    Block[kRateBytes - 1] ^= kLastPadBit;  // the same byte when one byte was free
    ActiveKeccak().fn(State.data(), Block.data(), 1, kRateBytes / 8);
    // The digest fits in the rate, so one squeeze gives all of it.
    uint8_t* out = static_cast<uint8_t*>(digest);
    // OutBytes of 32 gives four 64-bit lanes; 64 gives eight.
    for (size_t i = 0; i < OutBytes / 8; ++i) bytes::StoreLE<uint64_t>(out + 8 * i, State[i]);
    Burn();
}

// The member bodies exist only in this file, so only these two output sizes are instantiated and
// can link.
template class THC_sha3<32>;
template class THC_sha3<64>;

bool THC_sha3_256::SelfTest()
{
    return RunSelfTest<THC_sha3_256>("abc", "3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532",
                                     kA3Message, "79F38ADEC5C20307A98EF76E8324AFBFD46CFD81B22E3973C65FA1BD9DE31787");
}

bool THC_sha3_512::SelfTest()
{
    return RunSelfTest<THC_sha3_512>("abc",
                                     "B751850B1A57168A5693CD924B6B096E08F621827444F70D884F5D0240D2712E"
                                     "10E116E9192AF3C91A7EC57647E3934057340B4CF408D5A56592F8274EEC53F0",
                                     kA3Message,
                                     "E76DFAD22084A8B1467FCF2FFA58361BEC7628EDF5F3FDC0E4805DC48CAEECA8"
                                     "1B7C13C30ADF52A3659584739A2DF46BE589C51CA1A4A8416DF6545A1CE8BA00");
}

}  // namespace kelvash

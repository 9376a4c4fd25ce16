// The shared Merkle-Damgard body of the eight hash components: bit counter,
// block buffer, padding and length, digest output. Each algorithm gives a
// Traits type:
//   using Word = uint32_t | uint64_t;           chaining word
//   static constexpr size_t kChainWords;        words of chaining state
//   static constexpr size_t kBlockBytes;        64 or 128
//   static constexpr size_t kLengthBytes;       8 or 16 (length field)
//   static constexpr bool kBigEndian;           words, length and digest order
//   static constexpr uint8_t kPadByte;          0x80, or 0x01 for Tiger
//   static std::span<const EngineVariant<Fn>> Variants();  compressors
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "digest/byte_order.h"
#include "digest/engine_variants.h"
#include "digest/hash_component.h"
#include "digest/hash_leaf.h"
#include "digest/wipe.h"

namespace kelvash {

template <typename Traits>
class THC_mdhash : public THC_hash {
public:
    using Word = typename Traits::Word;
    using CompressFn = void (*)(Word* chain, const uint8_t* blocks, size_t count);
    static constexpr size_t kBlock = Traits::kBlockBytes;

    ~THC_mdhash() override
    {
        if (Initialized) BurnState();
    }

    void Burn() override { BurnState(); }

    void Update(const void* buffer, uint32_t count) override
    {
        if (!Initialized) throw EHC_hash(kHashNotInitialized);
        AddBits(count);
        const uint8_t* p = static_cast<const uint8_t*>(buffer);
        size_t left = count;
        if (left == 0) return;
        const CompressFn compress = ActiveCompress();
        if (BlockFill > 0) {
            const size_t take = std::min(left, kBlock - BlockFill);
            std::memcpy(BlockBuf.data() + BlockFill, p, take);
            BlockFill += static_cast<uint32_t>(take);
            p += take;
            left -= take;
            if (BlockFill < kBlock) return;
            compress(ChainWords.data(), BlockBuf.data(), 1);
            ClearBlock();
        }
        // Whole blocks are compressed straight from the caller's buffer.
        if (const size_t blocks = left / kBlock) {
            compress(ChainWords.data(), p, blocks);
            p += blocks * kBlock;
            left -= blocks * kBlock;
        }
        std::memcpy(BlockBuf.data(), p, left);
        BlockFill = static_cast<uint32_t>(left);
    }

    // The implementation this processor runs now ("portable", "sha-ni" ...).
    static std::string_view ImplementationName() { return ChosenVariant(Traits::Variants(), Fastest()).name; }

protected:
    // Init of a leaf: a new message starting from its initial chaining words.
    void InitWith(const std::array<Word, Traits::kChainWords>& initial)
    {
        Burn();
        ChainWords = initial;
        Initialized = true;
    }

    // Final of a leaf: pad, length, last block(s), the first outWords
    // chaining words in the algorithm's byte order, then burn.
    void FinalWith(void* digest, size_t outWords)
    {
        if (!Initialized) throw EHC_hash(kHashNotInitialized);
        const CompressFn compress = ActiveCompress();
        std::memset(BlockBuf.data() + BlockFill, 0, kBlock - BlockFill);
        BlockBuf[BlockFill] = Traits::kPadByte;
        if (BlockFill >= kBlock - Traits::kLengthBytes) {
            compress(ChainWords.data(), BlockBuf.data(), 1);
            ClearBlock();
        }
        uint8_t* len = BlockBuf.data() + kBlock - Traits::kLengthBytes;
        if constexpr (Traits::kBigEndian) {
            if constexpr (Traits::kLengthBytes == 16) {
                bytes::StoreBE<uint64_t>(len, BitCountHi);
                bytes::StoreBE<uint64_t>(len + 8, BitCountLo);
            } else {
                bytes::StoreBE<uint64_t>(len, BitCountLo);
            }
        } else {
            bytes::StoreLE<uint64_t>(len, BitCountLo);
            if constexpr (Traits::kLengthBytes == 16) bytes::StoreLE<uint64_t>(len + 8, BitCountHi);
        }
        compress(ChainWords.data(), BlockBuf.data(), 1);
        uint8_t* out = static_cast<uint8_t*>(digest);
        for (size_t i = 0; i < outWords; ++i) {
            if constexpr (Traits::kBigEndian)
                bytes::StoreBE<Word>(out + i * sizeof(Word), ChainWords[i]);
            else
                bytes::StoreLE<Word>(out + i * sizeof(Word), ChainWords[i]);
        }
        Burn();
    }

    // The message length in bits: 128 bits, of which 64-bit-length
    // algorithms use the low half.
    uint64_t BitCountHi = 0;
    uint64_t BitCountLo = 0;
    uint32_t BlockFill = 0;
    std::array<Word, Traits::kChainWords> ChainWords{};
    std::array<uint8_t, kBlock> BlockBuf{};

private:
    static CompressFn ActiveCompress() { return ChosenVariant(Traits::Variants(), Fastest()).fn; }
    // Measured on first use, once per process.
    static size_t Fastest()
    {
        static const size_t fastest = FastestCompressor<Word>(Traits::Variants(), kBlock);
        return fastest;
    }

    void AddBits(uint32_t count)
    {
        const uint64_t bits = static_cast<uint64_t>(count) * 8;  // < 2^35, exact
        BitCountLo += bits;
        if (BitCountLo < bits) ++BitCountHi;
    }

    void ClearBlock()
    {
        SecureWipe(BlockBuf.data(), BlockBuf.size());
        BlockFill = 0;
    }

    void BurnState()
    {
        BitCountHi = BitCountLo = 0;
        BlockFill = 0;
        SecureWipe(BlockBuf.data(), BlockBuf.size());
        SecureWipe(ChainWords.data(), sizeof(ChainWords));
        Initialized = false;
    }
};

}  // namespace kelvash

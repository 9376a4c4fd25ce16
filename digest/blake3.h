// BLAKE3, unkeyed hash mode with a 32-byte output. Input is cut into
// 1024-byte chunks, each chunk's 64-byte blocks are compressed in a chain,
// and the chunks' chaining values are joined pairwise up a binary tree.
// Whole chunks are independent, and so are the parents of one level of a
// subtree: the accelerated variants compress 8 or 16 of them side by side,
// one per 32-bit vector lane.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "digest/engine_variants.h"
#include "digest/md_hash.h"

namespace kelvash {

namespace blake3 {

inline constexpr size_t kBlockBytes = 64;
inline constexpr size_t kChunkBytes = 1024;
inline constexpr size_t kBlocksPerChunk = kChunkBytes / kBlockBytes;

// The initial chaining value (SHA-256's initial words).
inline constexpr std::array<uint32_t, 8> kIv = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                                0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

// Domain flags of a compression.
inline constexpr uint32_t kChunkStart = 1;
inline constexpr uint32_t kChunkEnd = 2;
inline constexpr uint32_t kParent = 4;
inline constexpr uint32_t kRoot = 8;

inline constexpr int kRounds = 7;

// The message word each of a round's sixteen inputs takes: round r uses the
// permutation applied r times to 0..15.
inline constexpr std::array<std::array<uint8_t, 16>, kRounds> kSchedule = [] {
    constexpr uint8_t kPermutation[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
    std::array<std::array<uint8_t, 16>, kRounds> s{};
    for (uint8_t i = 0; i < 16; ++i) s[0][i] = i;
    for (int r = 1; r < kRounds; ++r)
        for (int i = 0; i < 16; ++i) s[r][i] = s[r - 1][kPermutation[i]];
    return s;
}();

// Compresses one block into the eight words of cv (the chaining value out).
void CompressInPlace(uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                     uint32_t flags);

// The whole 16-word output of a compression (the root's first output block).
void CompressOutput(const uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                    uint32_t flags, uint32_t out[16]);

// Compresses `count` inputs side by side, each `blocks` 64-byte blocks
// lying one after the other from input (input i at i * blocks * 64), and
// writes each one's chaining value (32 bytes, little-endian words) to out.
// Input i counts as number counter + i when countUp, else counter; every
// block has flags, the first flagsStart too, the last flagsEnd too. Whole
// chunks: 16 blocks, counting up, kChunkStart and kChunkEnd; parents: one
// block of two chaining values, kParent.
using ManyFn = void (*)(const uint8_t* input, size_t count, size_t blocks, uint64_t counter, bool countUp,
                        uint32_t flags, uint32_t flagsStart, uint32_t flagsEnd, uint8_t* out);

void ManyPortable(const uint8_t* input, size_t count, size_t blocks, uint64_t counter, bool countUp, uint32_t flags,
                  uint32_t flagsStart, uint32_t flagsEnd, uint8_t* out);
#if defined(__x86_64__)
// 8 inputs side by side in AVX2 registers; a rest of fewer goes the portable way.
void ManyAvx2(const uint8_t* input, size_t count, size_t blocks, uint64_t counter, bool countUp, uint32_t flags,
              uint32_t flagsStart, uint32_t flagsEnd, uint8_t* out);
// 16 side by side with AVX-512F, then as ManyAvx2.
void ManyAvx512(const uint8_t* input, size_t count, size_t blocks, uint64_t counter, bool countUp, uint32_t flags,
                uint32_t flagsStart, uint32_t flagsEnd, uint8_t* out);
#endif

std::span<const EngineVariant<ManyFn>> Variants();

}  // namespace blake3

class THC_blake3 final : public THC_leaf<THC_blake3, THC_hash> {
public:
    static int GetId() { return 40; }
    static std::string GetAlgorithm() { return "BLAKE3"; }
    static int GetHashSize() { return 256; }
    static bool SelfTest();
    // The chunk compressor this processor runs now ("portable", "avx2", "avx512").
    static std::string_view ImplementationName();

    ~THC_blake3() override;
    void Init() override;
    void Update(const void* buffer, uint32_t count) override;
    void Final(void* digest) override;
    void Burn() override;
    // 64 MiB (a whole mapped window): whole subtrees side by side, shared
    // with the helper thread from 512 chunks on; each hand-over costs a
    // wake-up, which pieces of 1 MiB paid a sixth of the time for.
    uint32_t LargePiece() const override { return 64u << 20; }

private:
    void MergeStack(uint64_t chunks);
    void PushSubtree(const uint8_t cv[32], uint64_t chunks);
    // False when a read of p faulted (a mapped file cut short).
    bool HashSubtrees(const uint8_t*& p, size_t& left);
    void ChunkUpdate(const uint8_t* p, size_t n);
    void EndChunk();

    // The chaining values of finished subtrees not yet joined, leftmost
    // first: one per set bit of the chunk count, and one more until the
    // next push merges (54 bits count the chunks of 2^64 bytes).
    std::array<std::array<uint8_t, 32>, 56> Stack{};
    size_t StackDepth = 0;
    uint64_t ChunkCounter = 0;        // the chunk being filled
    std::array<uint32_t, 8> ChunkCv{};
    std::array<uint8_t, blake3::kBlockBytes> Block{};
    uint32_t BlockFill = 0;
    uint32_t BlocksDone = 0;          // blocks of this chunk compressed
};

}  // namespace kelvash

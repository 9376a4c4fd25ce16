#include "digest/blake3.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "digest/byte_order.h"
#include "digest/wipe.h"

namespace kelvash {
namespace blake3 {
namespace {

#define BLAKE3_G(a, b, c, d, x, y)         \
    a += b + (x);                          \
    d = std::rotr(d ^ a, 16);              \
    c += d;                                \
    b = std::rotr(b ^ c, 12);              \
    a += b + (y);                          \
    d = std::rotr(d ^ a, 8);               \
    c += d;                                \
    b = std::rotr(b ^ c, 7);

// The seven rounds over the sixteen state words.
void Rounds(uint32_t v[16], const uint8_t* block)
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = bytes::LoadLE<uint32_t>(block + 4 * i);
    for (const auto& s : kSchedule) {
        BLAKE3_G(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]])
        BLAKE3_G(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]])
        BLAKE3_G(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]])
        BLAKE3_G(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]])
        BLAKE3_G(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]])
        BLAKE3_G(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]])
        BLAKE3_G(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]])
        BLAKE3_G(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]])
    }
    SecureWipe(m, sizeof m);
}

#undef BLAKE3_G

void Start(uint32_t v[16], const uint32_t cv[8], uint32_t blockLen, uint64_t counter, uint32_t flags)
{
    std::copy(cv, cv + 8, v);
    std::copy(kIv.begin(), kIv.begin() + 4, v + 8);
    v[12] = static_cast<uint32_t>(counter);
    v[13] = static_cast<uint32_t>(counter >> 32);
    v[14] = blockLen;
    v[15] = flags;
}

const EngineVariant<ChunksFn> kVariants[] = {
    {"portable", &ChunksPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"avx2", &ChunksAvx2, [](const cpu::Features& f) { return f.avx2; }},
    {"avx512", &ChunksAvx512, [](const cpu::Features& f) { return f.avx2 && f.avx512f; }},
#endif
};

// 16 chunks, so the widest variant is timed on a full batch.
constexpr size_t kMeasureChunks = 16;

size_t Fastest()
{
    static const size_t fastest = [] {
        std::vector<uint8_t> sample(kMeasureChunks * kChunkBytes);
        for (size_t i = 0; i < sample.size(); ++i) sample[i] = MeasureSample()[i % kMeasureBytes];
        uint32_t cvs[kMeasureChunks * 8];
        return FastestVariantIndex(
            std::size(kVariants), [](size_t i) { return kVariants[i].runs(cpu::Detected()); },
            [&](size_t i) { kVariants[i].fn(sample.data(), kMeasureChunks, 0, cvs); });
    }();
    return fastest;
}

ChunksFn ActiveChunks() { return ChosenVariant(Variants(), Fastest()).fn; }

}  // namespace

void CompressInPlace(uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                     uint32_t flags)
{
    uint32_t v[16];
    Start(v, cv, blockLen, counter, flags);
    Rounds(v, block);
    for (int i = 0; i < 8; ++i) cv[i] = v[i] ^ v[i + 8];
    SecureWipe(v, sizeof v);
}

void CompressOutput(const uint32_t cv[8], const uint8_t block[kBlockBytes], uint32_t blockLen, uint64_t counter,
                    uint32_t flags, uint32_t out[16])
{
    Start(out, cv, blockLen, counter, flags);
    Rounds(out, block);
    for (int i = 0; i < 8; ++i) {
        out[i] ^= out[i + 8];
        out[i + 8] ^= cv[i];
    }
}

void ChunksPortable(const uint8_t* input, size_t chunks, uint64_t counter, uint32_t* cvs)
{
    for (; chunks > 0; --chunks, ++counter, input += kChunkBytes, cvs += 8) {
        std::copy(kIv.begin(), kIv.end(), cvs);
        for (size_t b = 0; b < kBlocksPerChunk; ++b) {
            const uint32_t flags = (b == 0 ? kChunkStart : 0) | (b == kBlocksPerChunk - 1 ? kChunkEnd : 0);
            CompressInPlace(cvs, input + b * kBlockBytes, kBlockBytes, counter, flags);
        }
    }
}

std::span<const EngineVariant<ChunksFn>> Variants() { return kVariants; }

}  // namespace blake3

using namespace blake3;

bool THC_blake3::SelfTest()
{
    return RunSelfTest<THC_blake3>("", "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262", "abc",
                                   "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
}

std::string_view THC_blake3::ImplementationName() { return ChosenVariant(Variants(), Fastest()).name; }

THC_blake3::~THC_blake3()
{
    if (Initialized) Burn();
}

void THC_blake3::Burn()
{
    SecureWipe(Stack.data(), sizeof Stack);
    SecureWipe(ChunkCv.data(), sizeof ChunkCv);
    SecureWipe(Block.data(), sizeof Block);
    StackDepth = 0;
    ChunkCounter = 0;
    BlockFill = 0;
    BlocksDone = 0;
    Initialized = false;
}

void THC_blake3::Init()
{
    Burn();
    ChunkCv = kIv;
    Initialized = true;
}

// A finished chunk's value, known not to be the last: every subtree it
// completes is joined now (their parents cannot be the root either).
void THC_blake3::AddChunkValue(const uint32_t cv[8])
{
    std::array<uint32_t, 8> value;
    std::copy(cv, cv + 8, value.begin());
    uint8_t block[kBlockBytes];
    for (uint64_t total = ++ChunkCounter; (total & 1) == 0; total >>= 1) {
        const auto& left = Stack[--StackDepth];
        for (int i = 0; i < 8; ++i) {
            bytes::StoreLE<uint32_t>(block + 4 * i, left[i]);
            bytes::StoreLE<uint32_t>(block + 32 + 4 * i, value[i]);
        }
        value = kIv;
        CompressInPlace(value.data(), block, kBlockBytes, 0, kParent);
    }
    Stack[StackDepth++] = value;
    SecureWipe(block, sizeof block);
    SecureWipe(value.data(), sizeof value);
}

// Feeds bytes of the current chunk (no more than it has room for). The
// last block is held back until more bytes come: only then is it known
// not to end the chunk.
void THC_blake3::ChunkUpdate(const uint8_t* p, size_t n)
{
    while (n > 0) {
        if (BlockFill == kBlockBytes) {
            CompressInPlace(ChunkCv.data(), Block.data(), kBlockBytes, ChunkCounter, BlocksDone == 0 ? kChunkStart : 0);
            ++BlocksDone;
            BlockFill = 0;
        }
        const size_t take = std::min(n, kBlockBytes - BlockFill);
        std::memcpy(Block.data() + BlockFill, p, take);
        BlockFill += static_cast<uint32_t>(take);
        p += take;
        n -= take;
    }
}

// Closes the full current chunk, more input to come.
void THC_blake3::EndChunk()
{
    CompressInPlace(ChunkCv.data(), Block.data(), kBlockBytes, ChunkCounter, kChunkEnd);
    AddChunkValue(ChunkCv.data());
    ChunkCv = kIv;
    BlockFill = 0;
    BlocksDone = 0;
}

void THC_blake3::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    size_t left = count;
    auto chunkFill = [&] { return BlocksDone * kBlockBytes + BlockFill; };
    while (left > 0) {
        if (chunkFill() == kChunkBytes) EndChunk();
        // Whole chunks straight from the input, in batches, keeping at
        // least one byte back: the last chunk may be the root.
        if (chunkFill() == 0 && left > kChunkBytes) {
            constexpr size_t kBatch = 64;
            uint32_t cvs[kBatch * 8];
            const ChunksFn chunks = ActiveChunks();
            for (size_t n; (n = std::min((left - 1) / kChunkBytes, kBatch)) > 0;) {
                chunks(p, n, ChunkCounter, cvs);
                for (size_t i = 0; i < n; ++i) AddChunkValue(cvs + 8 * i);
                p += n * kChunkBytes;
                left -= n * kChunkBytes;
            }
            SecureWipe(cvs, sizeof cvs);
        }
        const size_t take = std::min(left, kChunkBytes - chunkFill());
        ChunkUpdate(p, take);
        p += take;
        left -= take;
    }
}

void THC_blake3::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    // The node being closed: its input block, length, counter and flags.
    std::memset(Block.data() + BlockFill, 0, kBlockBytes - BlockFill);
    std::array<uint32_t, 8> cv = ChunkCv;
    uint8_t block[kBlockBytes];
    std::memcpy(block, Block.data(), kBlockBytes);
    uint32_t blockLen = BlockFill;
    uint64_t counter = ChunkCounter;
    uint32_t flags = (BlocksDone == 0 ? kChunkStart : 0) | kChunkEnd;
    for (size_t i = StackDepth; i-- > 0;) {
        CompressInPlace(cv.data(), block, blockLen, counter, flags);
        for (int w = 0; w < 8; ++w) {
            bytes::StoreLE<uint32_t>(block + 4 * w, Stack[i][w]);
            bytes::StoreLE<uint32_t>(block + 32 + 4 * w, cv[w]);
        }
        cv = kIv;
        blockLen = kBlockBytes;
        counter = 0;
        flags = kParent;
    }
    uint32_t out[16];
    CompressOutput(cv.data(), block, blockLen, counter, flags | kRoot, out);
    uint8_t* d = static_cast<uint8_t*>(digest);
    for (int w = 0; w < 8; ++w) bytes::StoreLE<uint32_t>(d + 4 * w, out[w]);
    SecureWipe(out, sizeof out);
    SecureWipe(block, sizeof block);
    SecureWipe(cv.data(), sizeof cv);
    Burn();
}

}  // namespace kelvash

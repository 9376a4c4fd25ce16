/*
 * Computes unkeyed BLAKE2b-512 in a streaming object, handing 128-byte blocks to whichever
 * compression variant was measured fastest on this processor when one is first needed. Update
 * keeps at least one input byte buffered after any nonempty call, so the block that ends the
 * message is always the one Final compresses, with the last-block flag set and only its real
 * length added to the counter. Final writes the digest and wipes the state, so Init must come
 * again before the object is reused.
 */
#include "digest/blake2b.h"

#include <algorithm>
#include <cstring>

#include "digest/blake2b_rounds.h"
#include "digest/byte_order.h"
#include "digest/wipe.h"

namespace kelvash {

namespace {

using blake2b::kBlockBytes;

// Parameter block word 0: digest length 64, no key, fan-out and depth 1.
constexpr uint64_t kParameterWord = 0x01010040;

// The four G of a column or a diagonal step: v[a], v[b], v[c], v[d] with
// message words x and y.
__attribute__((always_inline)) inline void G(uint64_t* v, size_t a, size_t b, size_t c, size_t d, uint64_t x, uint64_t y)
{
    // The four add-xor-rotate steps of G; the additions wrap modulo 2^64 as unsigned arithmetic
    // does.
    v[a] = v[a] + v[b] + x;
    v[d] = std::rotr(v[d] ^ v[a], 32);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 24);
    v[a] = v[a] + v[b] + y;
    v[d] = std::rotr(v[d] ^ v[a], 16);
    v[c] = v[c] + v[d];
    v[b] = std::rotr(v[b] ^ v[c], 63);
}

template <size_t R>
__attribute__((always_inline)) inline void Round(uint64_t* v, const uint64_t* m)
{
    // R % 10 gives rounds 10 and 11 schedule rows 0 and 1; R is a template constant, so every
    // index into m is fixed at compile time.
    constexpr const uint8_t* s = blake2b::kSigma[R % 10];
    G(v, 0, 4, 8, 12, m[s[0]], m[s[1]]);
    G(v, 1, 5, 9, 13, m[s[2]], m[s[3]]);
    G(v, 2, 6, 10, 14, m[s[4]], m[s[5]]);
    G(v, 3, 7, 11, 15, m[s[6]], m[s[7]]);
    G(v, 0, 5, 10, 15, m[s[8]], m[s[9]]);
    G(v, 1, 6, 11, 12, m[s[10]], m[s[11]]);
    G(v, 2, 7, 8, 13, m[s[12]], m[s[13]]);
    G(v, 3, 4, 9, 14, m[s[14]], m[s[15]]);
}

// Each entry pairs a compressor with a test of the detected CPU features; the portable entry's
// test is AlwaysRuns.
const EngineVariant<Blake2bCompress> kBlake2bVariants[] = {
    {"portable", &Blake2bCompressPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"avx2", &Blake2bCompressAvx2, [](const cpu::Features& f) { return f.avx2; }},
    {"avx512", &Blake2bCompressAvx512, [](const cpu::Features& f) { return f.avx2 && f.avx512f && f.avx512vl; }},
#endif
};

size_t FastestBlake2b()
{
    uint64_t chain[blake2b::kChainWords] = {};
    const uint8_t* sample = MeasureSample();
    const std::span<const EngineVariant<Blake2bCompress>> variants = kBlake2bVariants;
    return FastestVariantIndex(
        variants.size(), [&](size_t i) { return variants[i].runs(cpu::Detected()); },
        [&](size_t i) { variants[i].fn(chain, sample, kMeasureBytes / kBlockBytes, kBlockBytes); });
}

// The static local measures once per process on first use, and C++ makes that initialization
// thread-safe; later calls only look the variant up.
const EngineVariant<Blake2bCompress>& ActiveBlake2b()
{
    static const size_t fastest = FastestBlake2b();
    return ChosenVariant(THC_blake2b::Variants(), fastest);
}

}  // namespace

void Blake2bCompressPortable(uint64_t* chain, const uint8_t* blocks, size_t count, uint32_t blockBytes)
{
    // Each pass adds blockBytes to the counter before mixing, so a full block counts 128 and
    // Final's last block counts only its real bytes.
    for (; count > 0; --count, blocks += kBlockBytes) {
        blake2b::AddToCounter(chain, blockBytes);
        uint64_t m[16], v[16];
        for (size_t i = 0; i < 16; ++i) m[i] = bytes::LoadLE<uint64_t>(blocks + 8 * i);
        for (size_t i = 0; i < 8; ++i) {
            v[i] = chain[i];
            v[i + 8] = blake2b::kIv[i];
        }
        // The counter and the last-block flag go into v[12..14]; v[15] keeps its plain initial
        // word, as no second flag is used.
        v[12] ^= chain[blake2b::kCounterLo];
        v[13] ^= chain[blake2b::kCounterHi];
        v[14] ^= chain[blake2b::kLastFlag];
        BLAKE2B_TWELVE_ROUNDS(v, m);
        for (size_t i = 0; i < 8; ++i) chain[i] ^= v[i] ^ v[i + 8];
        SecureWipe(m, sizeof m);
        SecureWipe(v, sizeof v);
    }
}

std::span<const EngineVariant<Blake2bCompress>> THC_blake2b::Variants() { return kBlake2bVariants; }

std::string_view THC_blake2b::ImplementationName() { return ActiveBlake2b().name; }

THC_blake2b::~THC_blake2b()
{
    if (Initialized) Burn();
}

void THC_blake2b::Burn()
{
    SecureWipe(Chain.data(), sizeof(Chain));
    SecureWipe(Block.data(), Block.size());
    BlockFill = 0;
    Initialized = false;
}

void THC_blake2b::Init()
{
    // Burning first clears any earlier message, so Init may be called on an object already used.
    Burn();
    std::copy(blake2b::kIv.begin(), blake2b::kIv.end(), Chain.begin());
    Chain[0] ^= kParameterWord;
    Initialized = true;
}

void THC_blake2b::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    // A zero-length call changes nothing; above all it never compresses a full buffered block that
    // may still be the message's last.
    if (count == 0) return;
    const Blake2bCompress compress = ActiveBlake2b().fn;
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    size_t left = count;
    // A full buffered block is compressed only once more bytes follow it.
    if (BlockFill == kBlockBytes) {
        compress(Chain.data(), Block.data(), 1, kBlockBytes);
        BlockFill = 0;
    }
    if (BlockFill > 0) {
        const size_t take = std::min(left, kBlockBytes - BlockFill);
        std::memcpy(Block.data() + BlockFill, p, take);
        BlockFill += static_cast<uint32_t>(take);
        p += take;
        left -= take;
        // Returns with the block possibly full at 128 bytes, waiting for the next call or Final.
        if (left == 0) return;
        compress(Chain.data(), Block.data(), 1, kBlockBytes);
        BlockFill = 0;
    }
    // Whole blocks straight from the caller's buffer, all but the last
    // byte's block: that one may be the message's last.
    if (left > kBlockBytes) {
        // (left - 1) / 128 holds back between 1 and 128 bytes: 256 bytes compress one block and
        // buffer 128, 257 compress two and buffer 1.
        const size_t blocks = (left - 1) / kBlockBytes;
        compress(Chain.data(), p, blocks, kBlockBytes);
        p += blocks * kBlockBytes;
        left -= blocks * kBlockBytes;
    }
    std::memcpy(Block.data(), p, left);
    BlockFill = static_cast<uint32_t>(left);
}

void THC_blake2b::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    // Zero padding follows the buffered bytes; an empty message becomes one zero block with zero
    // bytes counted.
    std::memset(Block.data() + BlockFill, 0, kBlockBytes - BlockFill);
    Chain[blake2b::kLastFlag] = ~uint64_t{0};
    // BlockFill is passed as blockBytes, so the counter ends at the message's total byte length.
    ActiveBlake2b().fn(Chain.data(), Block.data(), 1, BlockFill);
    uint8_t* out = static_cast<uint8_t*>(digest);
    for (size_t i = 0; i < 8; ++i) bytes::StoreLE<uint64_t>(out + 8 * i, Chain[i]);
    Burn();
}

// Checks two fixed messages against known digests; the second, 200 bytes, is longer than one
// 128-byte block.
bool THC_blake2b::SelfTest()
{
    return RunSelfTest<THC_blake2b>("abc",
                                    "BA80A53F981C4D0D6A2797B69F12F6E94C212F14685AC4B74B12BB6FDBFFA2D1"
                                    "7D87C5392AAB792DC252D5DE4533CC9518D38AA8DBF1925AB92386EDD4009923",
                                    std::string(200, '\xA3'),
                                    "763688D800631280E9FFE005AF43679C5958CCEB80A42D20BAAC8858ECC25DBC"
                                    "9870520C773E2B2D26FBC35F88F40987F88BCAA7AF5EED654CB7C15675852F39");
}

}  // namespace kelvash

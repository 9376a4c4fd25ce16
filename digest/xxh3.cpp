/*
 * Computes a 128-bit hash in streaming form. Messages of at most kShortMax bytes are kept whole in
 * Buffer and hashed in Final by a path chosen by length. Longer ones are fed in 64-byte stripes
 * into eight 64-bit accumulators, which are scrambled after every kStripesPerBlock stripes. Once
 * input passes the buffer, Update holds back the last 1 to 64 bytes and Tail keeps the last
 * consumed stripe, so Final can rebuild the message's final 64 bytes and accumulate them with
 * their own secret offset. The stripe routine is picked once, by timing, and used by every
 * Consume.
 */
#include "digest/xxh3.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "digest/byte_order.h"
#include "digest/wipe.h"

namespace kelvash {
namespace xxh3 {

alignas(64) const uint8_t kSecret[kSecretBytes] = {
    0xb8, 0xfe, 0x6c, 0x39, 0x23, 0xa4, 0x4b, 0xbe, 0x7c, 0x01, 0x81, 0x2c, 0xf7, 0x21, 0xad, 0x1c,
    0xde, 0xd4, 0x6d, 0xe9, 0x83, 0x90, 0x97, 0xdb, 0x72, 0x40, 0xa4, 0xa4, 0xb7, 0xb3, 0x67, 0x1f,
    0xcb, 0x79, 0xe6, 0x4e, 0xcc, 0xc0, 0xe5, 0x78, 0x82, 0x5a, 0xd0, 0x7d, 0xcc, 0xff, 0x72, 0x21,
    0xb8, 0x08, 0x46, 0x74, 0xf7, 0x43, 0x24, 0x8e, 0xe0, 0x35, 0x90, 0xe6, 0x81, 0x3a, 0x26, 0x4c,
    0x3c, 0x28, 0x52, 0xbb, 0x91, 0xc3, 0x00, 0xcb, 0x88, 0xd0, 0x65, 0x8b, 0x1b, 0x53, 0x2e, 0xa3,
    0x71, 0x64, 0x48, 0x97, 0xa2, 0x0d, 0xf9, 0x4e, 0x38, 0x19, 0xef, 0x46, 0xa9, 0xde, 0xac, 0xd8,
    0xa8, 0xfa, 0x76, 0x3f, 0xe3, 0x9c, 0x34, 0x3f, 0xf9, 0xdc, 0xbb, 0xc7, 0xc7, 0x0b, 0x4f, 0x1d,
    0x8a, 0x51, 0xe0, 0x4b, 0xcd, 0xb4, 0x59, 0x31, 0xc8, 0x9f, 0x7e, 0xc9, 0xd9, 0x78, 0x73, 0x64,
    0xea, 0xc5, 0xac, 0x83, 0x34, 0xd3, 0xeb, 0xc3, 0xc5, 0x81, 0xa0, 0xff, 0xfa, 0x13, 0x63, 0xeb,
    0x17, 0x0d, 0xdd, 0x51, 0xb7, 0xf0, 0xda, 0x49, 0xd3, 0x16, 0x55, 0x26, 0x29, 0xd4, 0x68, 0x9e,
    0x2b, 0x16, 0xbe, 0x58, 0x7d, 0x47, 0xa1, 0xfc, 0x8f, 0xf8, 0xb8, 0xd1, 0x7a, 0xd0, 0x31, 0xce,
    0x45, 0xcb, 0x3a, 0x8f, 0x95, 0x16, 0x04, 0x28, 0xaf, 0xd7, 0xfb, 0xca, 0xbb, 0x4b, 0x40, 0x7e,
};

namespace {

constexpr uint32_t kPrime32_1 = kScramblePrime;
constexpr uint32_t kPrime32_2 = 0x85EBCA77u;
constexpr uint32_t kPrime32_3 = 0xC2B2AE3Du;
constexpr uint64_t kPrime64_1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime64_2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime64_3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime64_4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime64_5 = 0x27D4EB2F165667C5ull;
constexpr uint64_t kPrimeMx1 = 0x165667919E3779F9ull;
constexpr uint64_t kPrimeMx2 = 0x9FB21C651E98DF25ull;

// Where the secret's parts for the final stripe and the merge begin.
constexpr size_t kLastStripeSecret = kSecretBytes - kStripeBytes - 7;
constexpr size_t kMergeSecret = 11;

uint64_t Read64(const uint8_t* p) { return bytes::LoadLE<uint64_t>(p); }
uint32_t Read32(const uint8_t* p) { return bytes::LoadLE<uint32_t>(p); }

Hash128 Multiply(uint64_t a, uint64_t b)
{
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<uint64_t>(p), static_cast<uint64_t>(p >> 64)};
}

// Folds the 128-bit product to 64 bits: a = b = 2^32 gives 2^64, whose low word is 0 and high word
// is 1, so the result is 1.
uint64_t MultiplyFold(uint64_t a, uint64_t b)
{
    const Hash128 p = Multiply(a, b);
    return p.low ^ p.high;
}

// Final mix for the 0 to 3 byte paths, while Avalanche below serves the other lengths. Zero maps
// to zero, since every step keeps 0 at 0.
uint64_t Avalanche64(uint64_t h)
{
    h ^= h >> 33;
    h *= kPrime64_2;
    h ^= h >> 29;
    h *= kPrime64_3;
    return h ^ (h >> 32);
}

uint64_t Avalanche(uint64_t h)
{
    h ^= h >> 37;
    h *= kPrimeMx1;
    return h ^ (h >> 32);
}

uint64_t Mix16(const uint8_t* in, const uint8_t* secret)
{
    return MultiplyFold(Read64(in) ^ Read64(secret), Read64(in + 8) ^ Read64(secret + 8));
}

// Each half adds the folded product of one 16-byte piece and then XORs in the plain word sum of
// the other piece, so both pieces reach both halves.
void Mix32(Hash128& acc, const uint8_t* a, const uint8_t* b, const uint8_t* secret)
{
    acc.low += Mix16(a, secret);
    acc.low ^= Read64(b) + Read64(b + 8);
    acc.high += Mix16(b, secret + 16);
    acc.high ^= Read64(a) + Read64(a + 8);
}

// len is 1 to 3. The first byte goes to bits 16–23, the middle byte to 24–31, the last byte to 0–7
// and the length to 8–15. For "abc" that gives b, a, 3, c from the top; for a single byte, all
// three byte fields hold that byte.
Hash128 UpTo3(const uint8_t* in, size_t len)
{
    const uint32_t combinedLow = (uint32_t{in[0]} << 16) | (uint32_t{in[len >> 1]} << 24) | in[len - 1] |
                                 (static_cast<uint32_t>(len) << 8);
    const uint32_t combinedHigh = std::rotl(bytes::ByteSwap(combinedLow), 13);
    const uint64_t flipLow = Read32(kSecret) ^ Read32(kSecret + 4);
    const uint64_t flipHigh = Read32(kSecret + 8) ^ Read32(kSecret + 12);
    return {Avalanche64(combinedLow ^ flipLow), Avalanche64(combinedHigh ^ flipHigh)};
}

// len is 4 to 8, and the two 4-byte reads overlap below 8: at len 5 they take bytes 0–3 and 1–4.
// The length also enters through the multiplier, kPrime64_1 + 4 × len.
Hash128 UpTo8(const uint8_t* in, size_t len)
{
    const uint64_t input = Read32(in) + (uint64_t{Read32(in + len - 4)} << 32);
    const uint64_t flip = Read64(kSecret + 16) ^ Read64(kSecret + 24);
    Hash128 m = Multiply(input ^ flip, kPrime64_1 + (len << 2));
    m.high += m.low << 1;
    m.low ^= m.high >> 3;
    m.low ^= m.low >> 35;
    m.low *= kPrimeMx2;
    m.low ^= m.low >> 28;
    m.high = Avalanche(m.high);
    return m;
}

// len is 9 to 16, and the 8-byte reads from both ends overlap below 16. (len - 1) << 54 places 8
// to 15 in bits 54 to 57.
Hash128 UpTo16(const uint8_t* in, size_t len)
{
    const uint64_t flipLow = Read64(kSecret + 32) ^ Read64(kSecret + 40);
    const uint64_t flipHigh = Read64(kSecret + 48) ^ Read64(kSecret + 56);
    const uint64_t inLow = Read64(in);
    uint64_t inHigh = Read64(in + len - 8);
    Hash128 m = Multiply(inLow ^ inHigh ^ flipLow, kPrime64_1);
    m.low += static_cast<uint64_t>(len - 1) << 54;
    inHigh ^= flipHigh;
    m.high += inHigh + uint64_t{static_cast<uint32_t>(inHigh)} * (kPrime32_2 - 1);
    m.low ^= bytes::ByteSwap(m.high);
    Hash128 h = Multiply(m.low, kPrime64_2);
    h.high += m.high * kPrime64_2;
    return {Avalanche(h.low), Avalanche(h.high)};
}

Hash128 Finish(const Hash128& acc, size_t len)
{
    const uint64_t low = acc.low + acc.high;
    const uint64_t high = acc.low * kPrime64_1 + acc.high * kPrime64_4 + len * kPrime64_2;
    return {Avalanche(low), 0 - Avalanche(high)};
}

// len is 17 to 128, hashed in (len - 1) / 32 + 1 pairs. len 17 gives one pair, bytes 0–15 and 1–16
// against kSecret. len 100 gives four pairs, and the innermost one, k = 3, takes bytes 48–63 and
// 36–51.
Hash128 UpTo128(const uint8_t* in, size_t len)
{
    Hash128 acc{len * kPrime64_1, 0};
    // Pairs of 16 bytes from both ends inwards, the outermost last.
    for (size_t k = (len - 1) / 32 + 1; k-- > 0;) Mix32(acc, in + 16 * k, in + len - 16 * (k + 1), kSecret + 32 * k);
    return Finish(acc, len);
}

// len is above 128. Bytes 0–127 go in against secret offsets 0 to 96 and are then avalanched.
// After that, 32-byte chunks 4 through len / 32 - 1 use offsets starting at 3, and the last 32
// bytes, with their halves swapped, use offset 103. At len 240 the middle loop takes bytes 128–223
// and the last call takes bytes 208–239.
Hash128 UpTo240(const uint8_t* in, size_t len)
{
    constexpr size_t kStartOffset = 3, kLastOffset = 17, kSecretMin = 136;
    Hash128 acc{len * kPrime64_1, 0};
    for (size_t i = 0; i < 4; ++i) Mix32(acc, in + 32 * i, in + 32 * i + 16, kSecret + 32 * i);
    acc = {Avalanche(acc.low), Avalanche(acc.high)};
    for (size_t i = 4; i < len / 32; ++i)
        Mix32(acc, in + 32 * i, in + 32 * i + 16, kSecret + kStartOffset + 32 * (i - 4));
    Mix32(acc, in + len - 16, in + len - 32, kSecret + kSecretMin - kLastOffset - 16);
    return Finish(acc, len);
}

// Chooses a path by length for the messages Final keeps whole. An empty message reads no input,
// only four secret words.
Hash128 Short(const uint8_t* in, size_t len)
{
    if (len == 0)
        return {Avalanche64(Read64(kSecret + 64) ^ Read64(kSecret + 72)),
                Avalanche64(Read64(kSecret + 80) ^ Read64(kSecret + 88))};
    if (len <= 3) return UpTo3(in, len);
    if (len <= 8) return UpTo8(in, len);
    if (len <= 16) return UpTo16(in, len);
    if (len <= 128) return UpTo128(in, len);
    return UpTo240(in, len);
}

// Adds the folded products of the four accumulator pairs, each keyed by 16 secret bytes, onto
// start. The two halves of the digest differ only in their secret offset and start value.
uint64_t Merge(const uint64_t acc[8], const uint8_t* secret, uint64_t start)
{
    uint64_t result = start;
    for (int i = 0; i < 4; ++i)
        result += MultiplyFold(acc[2 * i] ^ Read64(secret + 16 * i), acc[2 * i + 1] ^ Read64(secret + 16 * i + 8));
    return Avalanche(result);
}

const EngineVariant<StripesFn> kVariants[] = {
    {"portable", &StripesPortable, &AlwaysRuns},
#if defined(__x86_64__)
    {"avx2", &StripesAvx2, [](const cpu::Features& f) { return f.avx2; }},
    {"avx512", &StripesAvx512, [](const cpu::Features& f) { return f.avx2 && f.avx512f; }},
#endif
};

// The sample sixteen times over: 4 KiB took the AVX-512 form a
// microsecond, short enough for a slow moment to pick the AVX2 one.
constexpr size_t kMeasureRepeats = 16;

// Computed once, on the first call, in a static initialiser. The body runs variant i
// kMeasureRepeats times over the sample, and acc and stripe are scratch whose contents are
// discarded.
size_t Fastest()
{
    static const size_t fastest = [] {
        uint64_t acc[8] = {};
        uint32_t stripe = 0;
        return FastestVariantIndex(
            std::size(kVariants), [](size_t i) { return kVariants[i].runs(cpu::Detected()); },
            [&](size_t i) {
                for (size_t k = 0; k < kMeasureRepeats; ++k)
                    kVariants[i].fn(acc, MeasureSample(), kMeasureBytes / kStripeBytes, &stripe);
            });
    }();
    return fastest;
}

StripesFn ActiveStripes() { return ChosenVariant(Variants(), Fastest()).fn; }

constexpr std::array<uint64_t, 8> kInitialAcc = {kPrime32_3, kPrime64_1, kPrime64_2, kPrime64_3,
                                                 kPrime64_4, kPrime32_2, kPrime64_5, kPrime32_1};

}  // namespace

// For each 8-byte lane i, the raw word goes to the neighbour lane i ^ 1 (0↔1, 2↔3, …), and lane i
// gains the product of the two 32-bit halves of data ^ secret, which always fits in 64 bits. For
// example, key 0x0000000300000005 adds 15.
void AccumulatePortable(uint64_t acc[8], const uint8_t* input, const uint8_t* secret)
{
    for (int i = 0; i < 8; ++i) {
        const uint64_t data = Read64(input + 8 * i);
        const uint64_t key = data ^ Read64(secret + 8 * i);
        acc[i ^ 1] += data;
        acc[i] += (key & 0xFFFFFFFFu) * (key >> 32);
    }
}

// The secret for stripe s starts 8 × s bytes in. *stripe persists across calls, so after every
// kStripesPerBlock stripes, wherever they fall between calls, it resets and each accumulator is
// xorshifted, keyed and multiplied by kScramblePrime.
void StripesPortable(uint64_t acc[8], const uint8_t* input, size_t stripes, uint32_t* stripe)
{
    for (; stripes > 0; --stripes, input += kStripeBytes) {
        AccumulatePortable(acc, input, kSecret + 8 * *stripe);
        if (++*stripe < kStripesPerBlock) continue;
        *stripe = 0;
        const uint8_t* secret = kSecret + kScrambleSecret;
        for (int i = 0; i < 8; ++i) {
            uint64_t x = acc[i];
            x ^= x >> 47;
            x ^= Read64(secret + 8 * i);
            acc[i] = x * kScramblePrime;
        }
    }
}

std::span<const EngineVariant<StripesFn>> Variants() { return kVariants; }

}  // namespace xxh3

using namespace xxh3;

bool THC_xxh3_128::SelfTest()
{
    return RunSelfTest<THC_xxh3_128>("", "99aa06d3014798d86001c324468d497f", "abc",
                                     "06b05ab6733a618578af5f94892f3950");
}

std::string_view THC_xxh3_128::ImplementationName() { return ChosenVariant(Variants(), Fastest()).name; }

THC_xxh3_128::~THC_xxh3_128()
{
    if (Initialized) Burn();
}

// Leaves the object uninitialized, so Update and Final throw until the next Init.
void THC_xxh3_128::Burn()
{
    SecureWipe(Acc.data(), sizeof Acc);
    SecureWipe(Buffer.data(), sizeof Buffer);
    SecureWipe(Tail.data(), sizeof Tail);
    Total = 0;
    Stripe = 0;
    BufferFill = 0;
    Initialized = false;
}

void THC_xxh3_128::Init()
{
    Burn();
    Acc = kInitialAcc;
    Initialized = true;
}

// stripes must be at least 1. Tail receives the last consumed stripe, which for 3 stripes is bytes
// 128–191 of p.
void THC_xxh3_128::Consume(const uint8_t* p, size_t stripes)
{
    ActiveStripes()(Acc.data(), p, stripes, &Stripe);
    std::memcpy(Tail.data(), p + stripes * kStripeBytes - kStripeBytes, kStripeBytes);
}

void THC_xxh3_128::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    size_t left = count;
    Total += left;
    // A completely full buffer still stays unconsumed, because no stripe is accumulated until a
    // later byte shows it is not the final one, which Final handles with its own secret.
    if (BufferFill + left <= kBufferBytes) {
        if (left > 0) std::memcpy(Buffer.data() + BufferFill, p, left);
        BufferFill += static_cast<uint32_t>(left);
        return;
    }
    // More than the buffer holds: the message is long, and every stripe
    // with a byte after it can be accumulated.
    if (BufferFill > 0) {
        const size_t take = kBufferBytes - BufferFill;
        std::memcpy(Buffer.data() + BufferFill, p, take);
        p += take;
        left -= take;
        Consume(Buffer.data(), kBufferBytes / kStripeBytes);
        BufferFill = 0;
    }
    // left is at least 1 here, and (left - 1) / 64 keeps 1 to 64 bytes back: 128 bytes consume one
    // stripe and keep 64, while 129 bytes consume two and keep 1.
    if (const size_t stripes = (left - 1) / kStripeBytes) {
        Consume(p, stripes);
        p += stripes * kStripeBytes;
        left -= stripes * kStripeBytes;
    }
    std::memcpy(Buffer.data(), p, left);
    BufferFill = static_cast<uint32_t>(left);
}

void THC_xxh3_128::Final(void* digest)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    Hash128 h;
    // Short reads Total bytes from Buffer, so this path relies on kBufferBytes being at least
    // kShortMax.
    if (Total <= kShortMax) {
        h = Short(Buffer.data(), Total);
    } else {
        if (const size_t stripes = (BufferFill - 1) / kStripeBytes) Consume(Buffer.data(), stripes);
        // The last 64 bytes of the message, wherever they lie.
        uint8_t last[kStripeBytes];
        // The last kept bytes of the final stripe are in Buffer and the rest comes from the end of
        // Tail. With BufferFill 10, that is Tail bytes 10–63 followed by the 10 buffer bytes.
        const size_t kept = std::min<size_t>(BufferFill, kStripeBytes);
        std::memcpy(last, Tail.data() + kept, kStripeBytes - kept);
        std::memcpy(last + kStripeBytes - kept, Buffer.data() + BufferFill - kept, kept);
        // Accumulated with its own secret offset, without advancing Stripe and without scrambling.
        AccumulatePortable(Acc.data(), last, kSecret + kLastStripeSecret);
        SecureWipe(last, sizeof last);
        h.low = Merge(Acc.data(), kSecret + kMergeSecret, Total * kPrime64_1);
        h.high = Merge(Acc.data(), kSecret + kSecretBytes - kStripeBytes - kMergeSecret, ~(Total * kPrime64_2));
    }
    uint8_t* d = static_cast<uint8_t*>(digest);
    // The high word is written first, big-endian, so the 16 bytes read as one 128-bit big-endian
    // number.
    bytes::StoreBE<uint64_t>(d, h.high);
    bytes::StoreBE<uint64_t>(d + 8, h.low);
    // Wipes the state, so the object needs Init again before reuse.
    Burn();
}

}  // namespace kelvash

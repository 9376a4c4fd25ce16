// Every engine fed a message in random pieces gives the digest of the
// message fed whole, on the accelerated path and on the portable one; so
// does CRC-32 through its 16-bit update, its any-length update and the
// combination of two halves.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "digest/cpu_features.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

// The message comes last; the pieces are taken from the bytes before it.
struct Case {
    const kelvash::Algorithm* algorithm;
    std::vector<size_t> pieces;     // sizes, the last one takes the rest
    std::vector<uint8_t> message;
};

Case Read(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    Case c;
    c.algorithm = &kelvash::Algorithms()[in.ConsumeIntegralInRange<size_t>(0, kelvash::kAlgorithmCount - 1)];
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 16);
    for (size_t i = 0; i < count; ++i) c.pieces.push_back(in.ConsumeIntegralInRange<size_t>(0, 300));
    c.message = in.ConsumeRemainingBytes<uint8_t>();
    return c;
}

template <class Feed>
void InPieces(const Case& c, Feed feed)
{
    size_t at = 0;
    for (size_t piece : c.pieces) {
        const size_t n = std::min(piece, c.message.size() - at);
        feed(c.message.data() + at, n);
        at += n;
    }
    feed(c.message.data() + at, c.message.size() - at);
}

std::vector<uint8_t> Digest(kelvash::THC_hash& h, const Case& c, bool whole)
{
    h.Init();
    if (whole)
        h.Update(c.message.data(), static_cast<uint32_t>(c.message.size()));
    else
        InPieces(c, [&](const uint8_t* p, size_t n) { h.Update(p, static_cast<uint32_t>(n)); });
    std::vector<uint8_t> out(static_cast<size_t>(h.DigestBytes()));
    h.Final(out.data());
    return out;
}

void CheckComponent(const Case& c)
{
    static kelvash::DigestEngines engines;
    kelvash::THC_hash& h = engines.ComponentFor(c.algorithm->id);
    const std::vector<uint8_t> whole = Digest(h, c, true);
    Check(Digest(h, c, false) == whole);
    kelvash::cpu::ForcePortable(true);
    const std::vector<uint8_t> portable = Digest(h, c, false);
    kelvash::cpu::ForcePortable(false);
    Check(portable == whole);
}

void CheckCrc32(const Case& c)
{
    const uint32_t whole = kelvash::Crc32Update(0xFFFFFFFFu, c.message.data(), c.message.size());
    uint32_t pieces = 0xFFFFFFFFu;
    InPieces(c, [&](const uint8_t* p, size_t n) {
        pieces = kelvash::UpdateCrc32(pieces, p, static_cast<uint16_t>(n));
    });
    Check(pieces == whole);

    kelvash::cpu::ForcePortable(true);
    const uint32_t portable = kelvash::Crc32Update(0xFFFFFFFFu, c.message.data(), c.message.size());
    kelvash::cpu::ForcePortable(false);
    Check(portable == whole);

    // Two halves joined, at the first piece's size.
    const size_t cut = c.pieces.empty() ? c.message.size() / 2 : std::min(c.pieces[0], c.message.size());
    const uint32_t a = ~kelvash::Crc32Update(0xFFFFFFFFu, c.message.data(), cut);
    const uint32_t b = ~kelvash::Crc32Update(0xFFFFFFFFu, c.message.data() + cut, c.message.size() - cut);
    Check(kelvash::Crc32Combine(a, b, c.message.size() - cut) == ~whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Case c = Read(data, size);
    if (c.algorithm->id == kelvash::AlgorithmId::Crc32)
        CheckCrc32(c);
    else
        CheckComponent(c);
    return 0;
}

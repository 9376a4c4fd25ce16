// Every engine (BLAKE3 and XXH3-128 on every case) fed a message in random
// pieces gives the digest of the message fed whole, on the accelerated
// path and on the portable one; so
// does CRC-32 through its 16-bit update, its any-length update and the
// combination of two halves. Every lane engine this processor runs digests
// several messages cut from the input at once, fed in pieces and ending
// at different times, each as its single-stream component does.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "digest/blake3.h"
#include "digest/cpu_features.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"
#include "digest/lanes/lane_engine.h"
#include "digest/xxh3.h"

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

void CheckPieces(kelvash::THC_hash& h, const Case& c)
{
    const std::vector<uint8_t> whole = Digest(h, c, true);
    Check(Digest(h, c, false) == whole);
    kelvash::cpu::ForcePortable(true);
    const std::vector<uint8_t> portable = Digest(h, c, false);
    kelvash::cpu::ForcePortable(false);
    Check(portable == whole);
}

void CheckComponent(const Case& c)
{
    static kelvash::DigestEngines engines;
    CheckPieces(engines.ComponentFor(c.algorithm->id), c);
}

// BLAKE3 and XXH3-128 take every case: their edges (chunks held back for
// the tree, the last stripe partly accumulated) need more cases than a
// turn in the table gives.
void CheckTreeEngines(const Case& c)
{
    static kelvash::THC_blake3 blake3;
    static kelvash::THC_xxh3_128 xxh3;
    CheckPieces(blake3, c);
    CheckPieces(xxh3, c);
}

// Lane k digests the message from byte 3k^2 on (so the lanes' lengths
// differ), fed in the case's piece sizes starting at piece k; a lane whose
// bytes are all given ends in that round. With every third case the lanes
// run alone on the single-stream engine while fewer than three are busy.
void CheckLanes(const Case& c, kelvash::AlgorithmId id)
{
    const size_t size = c.message.size();
    for (std::string_view variant : kelvash::LaneVariantNames(id)) {
        const auto engine = kelvash::MakeLaneEngine(id, variant, c.pieces.size() % 3 == 0 ? 3 : 0);
        if (!engine) continue;
        const size_t lanes = engine->Lanes();
        std::vector<size_t> start(lanes), at(lanes), piece(lanes);
        std::vector<bool> open(lanes, true);
        for (size_t k = 0; k < lanes; ++k) {
            start[k] = at[k] = std::min(3 * k * k, size);
            piece[k] = k;
            engine->Start(k);
        }
        for (size_t busy = lanes; busy > 0;) {
            std::vector<size_t> ended;
            for (size_t k = 0; k < lanes; ++k) {
                if (!open[k]) continue;
                const size_t want = c.pieces.empty() ? size : std::max<size_t>(1, c.pieces[piece[k]++ % c.pieces.size()]);
                const size_t n = std::min(want, size - at[k]);
                engine->Update(k, c.message.data() + at[k], n);
                at[k] += n;
                if (at[k] == size) {
                    engine->End(k);
                    open[k] = false;
                    ended.push_back(k);
                }
            }
            engine->Run();
            for (size_t k : ended) {
                std::vector<uint8_t> lane(static_cast<size_t>(engine->DigestBytes()));
                engine->Digest(k, lane.data());
                const std::unique_ptr<kelvash::THC_hash> h = kelvash::AlgorithmOf(id).make();
                h->Init();
                h->Update(c.message.data() + start[k], static_cast<uint32_t>(size - start[k]));
                std::vector<uint8_t> single(static_cast<size_t>(h->DigestBytes()));
                h->Final(single.data());
                Check(lane == single);
                --busy;
            }
        }
    }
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
    CheckTreeEngines(c);
    if (c.algorithm->id == kelvash::AlgorithmId::Crc32)
        CheckCrc32(c);
    else {
        CheckComponent(c);
        CheckLanes(c, c.algorithm->id);
    }
    return 0;
}

/*
 * Runs each algorithm's self test twice, first with the portable path forced on and then off, and
 * checks that both paths give one digest for a long message fed in uneven pieces.
 * RunEngineSelfTests saves the portable switch, calls RunBoth for each algorithm in table order,
 * then puts the switch back as it was.
 */
#include "core/engine_self_test.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "digest/algorithms.h"
#include "digest/cpu_features.h"
#include "digest/file_digest.h"
#include "digest/self_test_message.h"

namespace kelvash {

namespace {

// Piece lengths that cross block edges in every way.
constexpr std::array<size_t, 6> kPieces = {1, 63, 64, 65, 1000, 4096};

// Feeds m through h in pieces that cycle through kPieces, the last one cut short. For 1200 bytes
// the pieces are 1, 63, 64, 65, 1000, then 7. Returns the first DigestBytes bytes of the digest in
// upper-case hex.
std::string DigestOfPieces(THC_hash& h, const std::vector<uint8_t>& m)
{
    h.Init();
    size_t at = 0;
    for (size_t i = 0; at < m.size(); ++i) {
        const size_t n = std::min(kPieces[i % kPieces.size()], m.size() - at);
        h.Update(m.data() + at, static_cast<uint32_t>(n));
        at += n;
    }
    std::array<uint8_t, kLongestDigestBytes> out{};
    h.Final(out.data());
    return HexUpper(std::span<const uint8_t>(out.data(), static_cast<size_t>(h.DigestBytes())));
}

// Runs one engine on the portable path, then on the one in force here.
EngineSelfTest RunBoth(const Algorithm& algorithm, const std::vector<uint8_t>& message)
{
    const std::unique_ptr<THC_hash> h = algorithm.make();
    EngineSelfTest t;
    t.algorithm = algorithm.name();
    cpu::ForcePortable(true);
    t.portable = algorithm.implementation();
    t.portablePassed = algorithm.selfTest();
    const std::string portableDigest = DigestOfPieces(*h, message);
    cpu::ForcePortable(false);
    t.accelerated = algorithm.implementation();
    t.acceleratedPassed = algorithm.selfTest();
    // An empty portable digest never counts as agreement, so two empty texts cannot pass.
    t.pathsAgree = !portableDigest.empty() && DigestOfPieces(*h, message) == portableDigest;
    return t;
}

}  // namespace

std::vector<EngineSelfTest> RunEngineSelfTests()
{
    const bool wasForced = cpu::PortableForced();
    const std::vector<uint8_t> message = SelfTestMessage();
    std::vector<EngineSelfTest> tests;
    for (const Algorithm& a : Algorithms()) tests.push_back(RunBoth(a, message));
    cpu::ForcePortable(wasForced);
    return tests;
}

}  // namespace kelvash

#include "core/engine_self_test.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "digest/algorithms.h"
#include "digest/cpu_features.h"
#include "digest/file_digest.h"

namespace kelvash {

namespace {

// A message of several thousand bytes that no engine sees as special.
std::vector<uint8_t> LongMessage()
{
    std::vector<uint8_t> m(10007);
    uint32_t x = 0x9E3779B9u;
    for (uint8_t& b : m) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return m;
}

// Piece lengths that cross block edges in every way.
constexpr std::array<size_t, 6> kPieces = {1, 63, 64, 65, 1000, 4096};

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
    t.pathsAgree = !portableDigest.empty() && DigestOfPieces(*h, message) == portableDigest;
    return t;
}

}  // namespace

std::vector<EngineSelfTest> RunEngineSelfTests()
{
    const bool wasForced = cpu::PortableForced();
    const std::vector<uint8_t> message = LongMessage();
    std::vector<EngineSelfTest> tests;
    for (const Algorithm& a : Algorithms()) tests.push_back(RunBoth(a, message));
    cpu::ForcePortable(wasForced);
    return tests;
}

}  // namespace kelvash

#include "core/engine_self_test.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "digest/cpu_features.h"
#include "digest/crc32.h"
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

// The CRC-32 has no component: its published check value, and the stored
// table run byte by byte as the reference for a long message.
bool Crc32CheckValue()
{
    static constexpr std::string_view kDigits = "123456789";
    return ~Crc32Update(0xFFFFFFFFu, kDigits.data(), kDigits.size()) == 0xCBF43926u;
}

std::string Crc32OfPieces(const std::vector<uint8_t>& m)
{
    uint32_t crc = 0xFFFFFFFFu;
    size_t at = 0;
    for (size_t i = 0; at < m.size(); ++i) {
        const size_t n = std::min(kPieces[i % kPieces.size()], m.size() - at);
        crc = Crc32Update(crc, m.data() + at, n);
        at += n;
    }
    return Crc32Text(~crc);
}

std::string Crc32ByTable(const std::vector<uint8_t>& m)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : m) crc = (crc >> 8) ^ Crc32Table[(crc ^ b) & 0xFF];
    return Crc32Text(~crc);
}

std::string ComponentOfPieces(THC_hash& h, const std::vector<uint8_t>& m)
{
    h.Init();
    size_t at = 0;
    for (size_t i = 0; at < m.size(); ++i) {
        const size_t n = std::min(kPieces[i % kPieces.size()], m.size() - at);
        h.Update(m.data() + at, static_cast<uint32_t>(n));
        at += n;
    }
    std::array<uint8_t, 64> out{};
    h.Final(out.data());
    return HexUpper(std::span<const uint8_t>(out.data(), static_cast<size_t>(h.DigestBytes())));
}

struct Engine {
    std::string (*algorithm)();
    bool (*selfTest)();
    std::string_view (*implementation)();
    std::unique_ptr<THC_hash> (*make)();
};

template <typename T>
Engine EngineOf()
{
    return {&T::GetAlgorithm, &T::SelfTest, &T::ImplementationName,
            [] { return std::unique_ptr<THC_hash>(new T); }};
}

// Runs one engine on both paths; forced says which one, digest gives the
// long message's digest on the path in force.
template <typename SelfTest, typename Name, typename Digest>
EngineSelfTest RunBoth(std::string algorithm, SelfTest selfTest, Name implementation, Digest digest)
{
    EngineSelfTest t;
    t.algorithm = std::move(algorithm);
    cpu::ForcePortable(true);
    t.portable = implementation();
    t.portablePassed = selfTest();
    const std::string portableDigest = digest();
    cpu::ForcePortable(false);
    t.accelerated = implementation();
    t.acceleratedPassed = selfTest();
    t.pathsAgree = !portableDigest.empty() && digest() == portableDigest;
    return t;
}

}  // namespace

std::vector<EngineSelfTest> RunEngineSelfTests()
{
    const bool wasForced = cpu::PortableForced();
    const std::vector<uint8_t> message = LongMessage();
    std::vector<EngineSelfTest> tests;

    const std::string crcReference = Crc32ByTable(message);
    tests.push_back(RunBoth(
        "CRC-32", [] { return Crc32CheckValue(); }, [] { return std::string(Crc32ImplementationName()); },
        [&] {
            const std::string d = Crc32OfPieces(message);
            return d == crcReference ? d : std::string();
        }));

    const std::array<Engine, 8> engines = {
        EngineOf<THC_md5>(),    EngineOf<THC_ripemd128>(), EngineOf<THC_ripemd160>(), EngineOf<THC_sha1>(),
        EngineOf<THC_sha256>(), EngineOf<THC_sha384>(),    EngineOf<THC_sha512>(),    EngineOf<THC_tiger>(),
    };
    for (const Engine& e : engines) {
        const std::unique_ptr<THC_hash> h = e.make();
        tests.push_back(RunBoth(
            e.algorithm(), e.selfTest, [&] { return std::string(e.implementation()); },
            [&] { return ComponentOfPieces(*h, message); }));
    }
    cpu::ForcePortable(wasForced);
    return tests;
}

}  // namespace kelvash

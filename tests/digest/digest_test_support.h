// Shared by the digest tests: every hash class side by side, the
// digests file of vectors/, feeding a message in pieces and reading a
// stream whole.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "digest/blake2b.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"
#include "digest/io/file_stream.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha1.h"
#include "digest/sha3.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/tiger.h"

namespace kelvash::testing {

// One hash class with its class-level answers, reachable without naming it.
struct HashClass {
    AlgorithmId id;
    std::string_view name;  // kelvash-cli name, as in the digests file
    std::unique_ptr<THC_hash> (*make)();
    int (*getId)();
    std::string (*getAlgorithm)();
    int (*getHashSize)();
    bool (*selfTest)();
    std::string_view (*implementation)();          // the compressor in use now
    std::string_view (*portableImplementation)();  // the first, portable one
};

template <typename Traits>
Traits TraitsOf(const THC_mdhash<Traits>*);

// The name of a class's first, portable variant: from its traits, or from
// the class itself for the engines outside the Merkle-Damgard body.
template <typename T>
std::string_view PortableVariantName()
{
    if constexpr (requires { T::Variants(); })
        return T::Variants().front().name;
    else
        return decltype(TraitsOf(static_cast<const T*>(nullptr)))::Variants().front().name;
}

template <typename T>
HashClass DescribeClass(AlgorithmId id, std::string_view name)
{
    return {id,
            name,
            [] { return std::unique_ptr<THC_hash>(new T); },
            &T::GetId,
            &T::GetAlgorithm,
            &T::GetHashSize,
            &T::SelfTest,
            &T::ImplementationName,
            &PortableVariantName<T>};
}

inline const std::vector<HashClass>& HashClasses()
{
    static const std::vector<HashClass> all = {
        DescribeClass<THC_md5>(AlgorithmId::Md5, "md5"),
        DescribeClass<THC_ripemd128>(AlgorithmId::Ripemd128, "rmd128"),
        DescribeClass<THC_ripemd160>(AlgorithmId::Ripemd160, "rmd160"),
        DescribeClass<THC_sha1>(AlgorithmId::Sha1, "sha1"),
        DescribeClass<THC_sha256>(AlgorithmId::Sha256, "sha256"),
        DescribeClass<THC_sha384>(AlgorithmId::Sha384, "sha384"),
        DescribeClass<THC_sha512>(AlgorithmId::Sha512, "sha512"),
        DescribeClass<THC_tiger>(AlgorithmId::Tiger, "tiger"),
        DescribeClass<THC_sha3_256>(AlgorithmId::Sha3_256, "sha3-256"),
        DescribeClass<THC_sha3_512>(AlgorithmId::Sha3_512, "sha3-512"),
        DescribeClass<THC_blake2b>(AlgorithmId::Blake2b, "blake2b"),
    };
    return all;
}

inline const HashClass* HashClassNamed(std::string_view name)
{
    for (const HashClass& c : HashClasses())
        if (c.name == name) return &c;
    return nullptr;
}

// Every algorithm by kelvash-cli name, CRC-32 first.
inline std::vector<std::string> AlgorithmNames()
{
    std::vector<std::string> names{"crc32"};
    for (const HashClass& c : HashClasses()) names.emplace_back(c.name);
    return names;
}

inline std::vector<std::string> HashClassNames()
{
    std::vector<std::string> names;
    for (const HashClass& c : HashClasses()) names.emplace_back(c.name);
    return names;
}

inline std::span<const uint8_t> Bytes(std::string_view s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

// Piece sizes adding up to total, mixing sizes around the 64- and 128-byte
// blocks and the 8192-byte stream piece; each stays below 65536 so the
// CRC-32 register update takes it too.
inline std::vector<size_t> RandomPieces(size_t total, uint32_t seed)
{
    static constexpr size_t kSizes[] = {1, 2, 5, 55, 56, 63, 64, 65, 111, 112, 127, 128, 129, 1000, 8192, 40000};
    std::mt19937 rng(seed);
    std::vector<size_t> pieces;
    for (size_t left = total; left > 0;) {
        const size_t n = std::min(left, kSizes[rng() % std::size(kSizes)]);
        pieces.push_back(n);
        left -= n;
    }
    return pieces;
}

// Called with the number of each piece before it is fed.
using BeforePiece = std::function<void(size_t piece)>;

// Digest text of data fed as the given pieces (one Update when empty).
inline std::string DigestOf(THC_hash& h, std::span<const uint8_t> data, const std::vector<size_t>& pieces = {},
                            const BeforePiece& before = {})
{
    h.Init();
    if (pieces.empty()) {
        h.Update(data.data(), static_cast<uint32_t>(data.size()));
    } else {
        size_t at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (before) before(i);
            h.Update(data.data() + at, static_cast<uint32_t>(pieces[i]));
            at += pieces[i];
        }
    }
    uint8_t out[64] = {};
    h.Final(out);
    return HexUpper(std::span<const uint8_t>(out, static_cast<size_t>(h.HashSize() / 8)));
}

// The bytes as a std::string, e.g. to write them to a file; the first size
// bytes when size is given.
inline std::string AsText(const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
{
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

// Every hash component digests the file at path as it digests data in memory.
inline void ExpectComponentFileDigestsEqual(const std::string& path, std::span<const uint8_t> data)
{
    DigestEngines engines;
    for (const HashClass& c : HashClasses()) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(engines.FileDigest(path, c.id).text, DigestOf(*c.make(), data));
    }
}

// CRC-32 text of data: one register update when pieces is empty, else
// UpdateCrc32 per piece.
inline std::string Crc32Of(std::span<const uint8_t> data, const std::vector<size_t>& pieces = {},
                           const BeforePiece& before = {})
{
    uint32_t crc = 0xFFFFFFFFu;
    if (pieces.empty()) {
        crc = Crc32Update(crc, data.data(), data.size());
    } else {
        size_t at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (before) before(i);
            crc = UpdateCrc32(crc, data.data() + at, static_cast<uint16_t>(pieces[i]));
            at += pieces[i];
        }
    }
    return Crc32Text(~crc);
}

// Which pieces ReadAll asks for in place first, as UpdateStream does; the
// others are copied out with Read.
enum class Lending { EveryPiece, EveryOtherPiece };

// Everything the stream delivers, asking for pieces of the given sizes in
// turn until a piece comes back short.
inline std::vector<uint8_t> ReadAll(TFileStream& stream, const std::vector<uint32_t>& pieces, Lending lending)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(*std::max_element(pieces.begin(), pieces.end()));
    for (size_t i = 0;; ++i) {
        const uint32_t ask = pieces[i % pieces.size()];
        uint32_t got = 0;
        const bool inPlace = lending == Lending::EveryPiece || i % 2 == 0;
        if (const uint8_t* lent = inPlace ? stream.ReadInPlace(ask, got) : nullptr) {
            out.insert(out.end(), lent, lent + got);
        } else {
            got = stream.Read(buffer.data(), ask);
            out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        }
        EXPECT_LE(got, ask);
        if (got < ask) return out;
    }
}

// Any algorithm by name.
inline std::string DigestByName(std::string_view algorithm, std::span<const uint8_t> data,
                                const std::vector<size_t>& pieces = {}, const BeforePiece& before = {})
{
    if (algorithm == "crc32") return Crc32Of(data, pieces, before);
    const HashClass* c = HashClassNamed(algorithm);
    if (!c) throw std::invalid_argument("no algorithm " + std::string(algorithm));
    return DigestOf(*c->make(), data, pieces, before);
}

// One line of vectors/digests.txt.
struct DigestVector {
    std::string algorithm;
    size_t repeat = 1;
    std::string text;
    std::string digest;
    int line = 0;

    std::string Message() const
    {
        std::string m;
        m.reserve(text.size() * repeat);
        for (size_t i = 0; i < repeat; ++i) m += text;
        return m;
    }
    std::string Label() const
    {
        return "digests.txt:" + std::to_string(line) + " " + algorithm + " " + std::to_string(repeat) + " x \"" +
               text.substr(0, 20) + "\"";
    }
};

inline std::vector<DigestVector> LoadDigestVectors()
{
    const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "vectors" / "digests.txt";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<DigestVector> out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open == std::string::npos || close <= open) throw std::runtime_error("bad line " + std::to_string(n));
        DigestVector v;
        std::istringstream head(line.substr(0, open));
        std::istringstream tail(line.substr(close + 1));
        head >> v.algorithm >> v.repeat;
        tail >> v.digest;
        v.text = line.substr(open + 1, close - open - 1);
        v.line = n;
        if (v.algorithm.empty() || v.digest.empty() || v.repeat == 0)
            throw std::runtime_error("bad line " + std::to_string(n));
        out.push_back(std::move(v));
    }
    return out;
}

inline const std::vector<DigestVector>& DigestVectors()
{
    static const std::vector<DigestVector> all = LoadDigestVectors();
    return all;
}

// The stored digest of text (taken once) with the algorithm; throws when
// the file has none, so a test cannot pass on a missing value.
inline const std::string& StoredDigest(std::string_view algorithm, std::string_view text)
{
    for (const DigestVector& v : DigestVectors())
        if (v.algorithm == algorithm && v.repeat == 1 && v.text == text) return v.digest;
    throw std::out_of_range("no stored digest for " + std::string(algorithm) + " \"" + std::string(text) + "\"");
}

// Test-name part for a parameter that is an algorithm name.
struct AlgorithmParamName {
    // Test names take letters, digits and underscores ("sha3-256" is sha3_256).
    std::string operator()(const ::testing::TestParamInfo<std::string>& info) const
    {
        std::string name = info.param;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    }
};

}  // namespace kelvash::testing

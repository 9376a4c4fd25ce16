// The algorithm table: every fact about an algorithm in one row, and the
// one name resolver that -a, tag lines and the window's captions share.
// Lists that go by algorithm iterate this table; nothing else counts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "digest/hash_component.h"

namespace kelvash {

// An algorithm. Its value is what the settings file stores for it, so a
// value never moves and a new algorithm takes a new one.
enum class AlgorithmId : uint8_t {
    Crc32 = 0,
    Md5 = 1,
    Ripemd128 = 2,
    Ripemd160 = 3,
    Sha1 = 4,
    Sha256 = 5,
    Sha384 = 6,
    Sha512 = 7,
    Tiger = 8,
    Blake3 = 9,
    Sha3_256 = 10,
    Sha3_512 = 11,
    Blake2b = 12,
    Xxh128 = 13,
};

// How a whole file is read for the algorithm.
enum class FileReader : uint8_t {
    Crc32Halves,  // FileCrc32: large files in two halves at once, combined
    Stream,       // TFileStream through the component's UpdateStream
};

struct Algorithm {
    AlgorithmId id;
    std::string_view caption;   // the window's item ("SHA256")
    std::string_view cliName;   // kelvash-cli -a NAME
    std::string_view tag;       // the tag line's name, as coreutils writes it
    // Other spellings met in tags and -a (rhash writes RMD160), compared
    // as the names above are: without hyphens, in any case.
    std::array<std::string_view, 2> aliases;
    int digestBytes;
    // An untagged digest of this length stands for this algorithm (RIPEMD
    // shares its lengths with MD5 and SHA-1 and is only ever named).
    bool byLength;
    FileReader reader;
    std::unique_ptr<THC_hash> (*make)();
    bool (*selfTest)();
    std::string_view (*implementation)();  // the variant this processor runs
    std::string (*name)();                 // the component's own name ("SHA256")

    int SettingsValue() const { return static_cast<int>(id); }
    size_t DigestDigits() const { return static_cast<size_t>(digestBytes) * 2; }
};

inline constexpr size_t kAlgorithmCount = 14;
// The most bytes any algorithm's digest has.
inline constexpr size_t kLongestDigestBytes = 64;

// Every algorithm, in the order the window lists them.
std::span<const Algorithm, kAlgorithmCount> Algorithms();

// The row of an algorithm; its position in the table.
const Algorithm& AlgorithmOf(AlgorithmId id);
size_t PositionOf(AlgorithmId id);

// The algorithm stored as value in the settings file, or nullptr.
const Algorithm* AlgorithmBySettingsValue(int value);

// The algorithm a name stands for: its command-line name, caption, tag or
// an alias, in any case and with or without hyphens ("sha-256",
// "RIPEMD-160", "MD-5", "rmd160"); nullptr when none.
const Algorithm* AlgorithmByName(std::string_view name);

// The algorithm an untagged digest of this many hexadecimal digits stands
// for; nullptr for any other length.
const Algorithm* AlgorithmByDigestDigits(size_t hexDigits);

}  // namespace kelvash

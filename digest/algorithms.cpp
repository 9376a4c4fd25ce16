/*
 * Builds one fixed table of every algorithm, each row filled from its hash component's static
 * members, and answers lookups by id, by settings value, by name and by an untagged digest's
 * length. Every lookup scans the table in order, so where two rows could match, the earlier one
 * wins. Names are compared only after Normal folds case and drops hyphens, on both sides.
 */
#include "digest/algorithms.h"

#include <array>
#include <cctype>
#include <tuple>

#include "digest/blake3.h"
#include "digest/xxh3.h"
#include "digest/blake2b.h"
#include "digest/crc32_component.h"
#include "digest/md5.h"
#include "digest/ripemd128.h"
#include "digest/ripemd160.h"
#include "digest/sha3.h"
#include "digest/sha1.h"
#include "digest/sha256.h"
#include "digest/sha512.h"
#include "digest/tiger.h"

namespace kelvash {

namespace {

// Fills a row from Component's statics: digestBytes is its hash size in bits over eight (256 gives
// 32), and make returns a new Component the caller owns through the unique_ptr. Only the CRC-32
// row passes a reader other than Stream.
template <typename Component>
constexpr Algorithm Row(AlgorithmId id, std::string_view caption, std::string_view cliName, std::string_view tag,
                        std::array<std::string_view, 2> aliases, bool byLength,
                        FileReader reader = FileReader::Stream)
{
    return {id,
            caption,
            cliName,
            tag,
            aliases,
            Component::GetHashSize() / 8,
            byLength,
            reader,
            [] { return std::unique_ptr<THC_hash>(new Component); },
            &Component::SelfTest,
            &Component::ImplementationName,
            &Component::GetAlgorithm};
}

// This order is the window's order and the tie-break for both the name and the length lookups.
const auto kTable = std::to_array<Algorithm>({
    Row<THC_crc32>(AlgorithmId::Crc32, "CRC-32", "crc32", "CRC32", {}, true, FileReader::Crc32Halves),
    Row<THC_md5>(AlgorithmId::Md5, "MD-5", "md5", "MD5", {}, true),
    Row<THC_ripemd128>(AlgorithmId::Ripemd128, "RMD128", "rmd128", "RIPEMD128", {}, false),
    Row<THC_ripemd160>(AlgorithmId::Ripemd160, "RMD160", "rmd160", "RIPEMD160", {}, false),
    Row<THC_sha1>(AlgorithmId::Sha1, "SHA-1", "sha1", "SHA1", {}, true),
    Row<THC_sha256>(AlgorithmId::Sha256, "SHA256", "sha256", "SHA256", {"SHA2256"}, true),
    Row<THC_sha384>(AlgorithmId::Sha384, "SHA384", "sha384", "SHA384", {"SHA2384"}, true),
    Row<THC_sha512>(AlgorithmId::Sha512, "SHA512", "sha512", "SHA512", {"SHA2512"}, true),
    Row<THC_tiger>(AlgorithmId::Tiger, "TIGER", "tiger", "TIGER", {}, true),
    // The digests below share their lengths with older ones, so an untagged
    // digest never stands for them.
    Row<THC_blake3>(AlgorithmId::Blake3, "BLAKE3", "blake3", "BLAKE3", {}, false),
    Row<THC_sha3_256>(AlgorithmId::Sha3_256, "SHA3-256", "sha3-256", "SHA3-256", {}, false),
    Row<THC_sha3_512>(AlgorithmId::Sha3_512, "SHA3-512", "sha3-512", "SHA3-512", {}, false),
    Row<THC_blake2b>(AlgorithmId::Blake2b, "BLAKE2b", "blake2b", "BLAKE2b", {"BLAKE2b512"}, false),
    // xxhsum -H2 tags its lines XXH128.
    Row<THC_xxh3_128>(AlgorithmId::Xxh128, "XXH3-128", "xxh128", "XXH128", {"XXH3128"}, false),
});
// A row left out would stand zeroed in the table (no engine, no names).
static_assert(std::tuple_size_v<decltype(kTable)> == kAlgorithmCount, "kAlgorithmCount must count the table's rows");

// Upper-case letters, hyphens dropped: how names are compared.
std::string Normal(std::string_view name)
{
    // Each char is cast to unsigned char before std::toupper, which is undefined for negative
    // values; "sha-256" becomes "SHA256".
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != '-') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::span<const Algorithm, kAlgorithmCount> Algorithms() { return kTable; }

size_t PositionOf(AlgorithmId id)
{
    for (size_t i = 0; i < kTable.size(); ++i)
        if (kTable[i].id == id) return i;
    return 0;  // every id has a row (a test holds the table to it)
}

const Algorithm& AlgorithmOf(AlgorithmId id) { return kTable[PositionOf(id)]; }

const Algorithm* AlgorithmBySettingsValue(int value)
{
    // The settings value is the id's number, so 5 finds SHA256 and any value outside 0 to 13 finds
    // none.
    for (const Algorithm& a : kTable)
        if (a.SettingsValue() == value) return &a;
    return nullptr;
}

const Algorithm* AlgorithmByName(std::string_view name)
{
    if (name.empty()) return nullptr;
    const std::string normal = Normal(name);
    for (const Algorithm& a : kTable) {
        if (normal == Normal(a.cliName) || normal == Normal(a.caption) || normal == Normal(a.tag)) return &a;
        // Empty alias slots are skipped: a name of only hyphens, such as "-", normalizes to an
        // empty string and would otherwise match the first row with an empty slot.
        for (std::string_view alias : a.aliases)
            if (!alias.empty() && normal == Normal(alias)) return &a;
    }
    return nullptr;
}

const Algorithm* AlgorithmByDigestDigits(size_t hexDigits)
{
    // Only byLength rows count, so 64 digits give SHA256 and never BLAKE3 or SHA3-256, and 40 give
    // SHA-1 rather than RIPEMD-160.
    for (const Algorithm& a : kTable)
        if (a.byLength && a.DigestDigits() == hexDigits) return &a;
    return nullptr;
}

}  // namespace kelvash

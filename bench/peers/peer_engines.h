// The peers' digest engines behind one interface, for the speed benches:
// Crypto++ (the nine, SHA-3 and BLAKE2b), OpenSSL's EVP (those it has), zlib and
// isa-l (CRC-32), and "read", which digests nothing. Never linked into the
// program.
#pragma once

// Crypto++ keeps MD5 in its Weak namespace and declares it only when this macro is 1 before its
// headers are included, so it must come first; MakeEngine's "md5" case uses CryptoPP::Weak::MD5.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1

#include <crypto++/blake2.h>
#include <crypto++/crc.h>
#include <crypto++/md5.h>
#include <crypto++/ripemd.h>
#include <crypto++/sha.h>
#include <crypto++/sha3.h>
#include <crypto++/tiger.h>
#include <isa-l/crc.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace peers {


// Feeds bytes; Finish returns the digest as lower-case hexadecimal.
struct Engine {
    // Called once per block, in file order. An Engine whose feed is empty means no engine:
    // OpensslEngine returns {} on failure and MakeEngine tests feed.
    std::function<void(const uint8_t*, size_t)> feed;
    // Called once, after the last feed, to end the digest and format it.
    std::function<std::string()> finish;
};

// High nibble first, so each byte gives two characters: byte 0xA5 gives "a5", and n bytes give 2n
// characters.
inline std::string Hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

// Prints the value itself with zero padding to eight digits, e.g. 0x1f gives "0000001f"; the ninth
// char is the terminator.
inline std::string Hex32(uint32_t v)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

template <typename Hash>
Engine CryptoppEngine()
{
    // A shared_ptr lets both lambdas reach the one hash object, and copies of the Engine stay
    // usable while any copy lives.
    auto h = std::make_shared<Hash>();
    return {[h](const uint8_t* p, size_t n) { h->Update(p, n); },
            [h] {
                // Sized by the hash itself, so one template serves MD5's 16 bytes as well as
                // SHA-512's 64.
                std::vector<uint8_t> out(h->DigestSize());
                h->Final(out.data());
                return Hex(out.data(), out.size());
            }};
}

inline Engine CryptoppCrc32()
{
    auto h = std::make_shared<CryptoPP::CRC32>();
    return {[h](const uint8_t* p, size_t n) { h->Update(p, n); },
            [h] {
                // Crypto++ writes the register little-endian; print the value.
                uint8_t out[4];
                h->Final(out);
                // Byte 0 is the lowest: bytes 26 39 f4 cb give 0xcbf43926, printed "cbf43926".
                return Hex32(uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 |
                             uint32_t(out[3]) << 24);
            }};
}

// OpenSSL's EVP digests; RIPEMD-160 lives in the legacy provider.
inline Engine OpensslEngine(const char* name)
{
    // The static runs once per process, on the first call. The default provider is loaded
    // explicitly because, once any provider is loaded by hand, OpenSSL no longer loads the default
    // on its own.
    static const bool providers = OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default");
    (void)providers;
    // An unknown name gives null and an empty Engine, which MakeEngine turns into false.
    const EVP_MD* md = EVP_get_digestbyname(name);
    if (!md) return {};
    // EVP_MD_CTX_free runs when the last copy of either lambda goes.
    std::shared_ptr<EVP_MD_CTX> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) return {};
    return {[ctx](const uint8_t* p, size_t n) { EVP_DigestUpdate(ctx.get(), p, n); },
            [ctx] {
                unsigned char out[EVP_MAX_MD_SIZE];
                unsigned int size = 0;
                // size comes back as the digest's length, e.g. 32 for SHA256, so Hex prints only
                // those bytes.
                EVP_DigestFinal_ex(ctx.get(), out, &size);
                return Hex(out, size);
            }};
}

// Returns false for an unknown library or algorithm, and for openssl also when EVP cannot give the
// digest.
inline bool MakeEngine(const std::string& library, const std::string& algorithm, Engine* engine)
{
    if (library == "cryptopp") {
        if (algorithm == "crc32") *engine = CryptoppCrc32();
        else if (algorithm == "md5") *engine = CryptoppEngine<CryptoPP::Weak::MD5>();
        else if (algorithm == "rmd128") *engine = CryptoppEngine<CryptoPP::RIPEMD128>();
        else if (algorithm == "rmd160") *engine = CryptoppEngine<CryptoPP::RIPEMD160>();
        else if (algorithm == "sha1") *engine = CryptoppEngine<CryptoPP::SHA1>();
        else if (algorithm == "sha256") *engine = CryptoppEngine<CryptoPP::SHA256>();
        else if (algorithm == "sha384") *engine = CryptoppEngine<CryptoPP::SHA384>();
        else if (algorithm == "sha512") *engine = CryptoppEngine<CryptoPP::SHA512>();
        else if (algorithm == "tiger") *engine = CryptoppEngine<CryptoPP::Tiger>();
        else if (algorithm == "sha3-256") *engine = CryptoppEngine<CryptoPP::SHA3_256>();
        else if (algorithm == "sha3-512") *engine = CryptoppEngine<CryptoPP::SHA3_512>();
        else if (algorithm == "blake2b") *engine = CryptoppEngine<CryptoPP::BLAKE2b>();  // 64 bytes, no key
        else return false;
        return true;
    }
    if (library == "openssl") {
        // Our names beside EVP's. There is no rmd128, tiger or crc32 here, so openssl rejects
        // those.
        static const char* const names[][2] = {{"md5", "MD5"},       {"rmd160", "RIPEMD160"},
                                               {"sha1", "SHA1"},     {"sha256", "SHA256"},
                                               {"sha384", "SHA384"}, {"sha512", "SHA512"},
                                               {"sha3-256", "SHA3-256"}, {"sha3-512", "SHA3-512"},
                                               {"blake2b", "BLAKE2B-512"}};
        for (const auto& n : names)
            if (algorithm == n[0]) {
                *engine = OpensslEngine(n[1]);
                // feed is empty exactly when OpensslEngine failed.
                return static_cast<bool>(engine->feed);
            }
        return false;
    }
    // Past here only crc32 and ("read", "none") go on: ("zlib", "none") returns false, while
    // ("read", "crc32") goes on and gets the read engine.
    if (algorithm != "crc32" && !(library == "read" && algorithm == "none")) return false;
    // One shared value, used as the CRC register or as the byte sum of "read".
    auto crc = std::make_shared<uint32_t>(0);
    // Each feed continues from the stored register, so the blocks chain into one CRC over the
    // whole file.
    if (library == "zlib") {
        *crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
        *engine = {[crc](const uint8_t* p, size_t n) {
                       *crc = static_cast<uint32_t>(crc32(*crc, p, static_cast<uInt>(n)));
                   },
                   [crc] { return Hex32(*crc); }};
    } else if (library == "isal") {
        *engine = {[crc](const uint8_t* p, size_t n) {
                       *crc = crc32_gzip_refl(*crc, p, static_cast<uint64_t>(n));
                   },
                   [crc] { return Hex32(*crc); }};
    } else if (library == "read") {
        // Touch one byte per block so the loop cannot be called idle.
        *engine = {[crc](const uint8_t* p, size_t n) { *crc += n ? p[n - 1] : 0; },
                   [crc] { return Hex32(*crc); }};
    } else {
        // A library name none of the branches knows.
        return false;
    }
    return true;
}

}  // namespace peers

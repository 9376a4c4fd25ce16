// Peer digests for the speed bench: reads each file with read() in large
// blocks into one buffer and feeds a library's engine, printing the digest
// and the path as sha256sum does. The "read" library hashes nothing: it is
// the ceiling a digest of the same file could reach.
//
//   peer_harness [-b BLOCK] LIBRARY ALGORITHM FILE...
//   LIBRARY: cryptopp (crc32 md5 rmd128 rmd160 sha1 sha256 sha384 sha512
//            tiger), zlib (crc32), isal (crc32), read (none)
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1

#include <crypto++/crc.h>
#include <crypto++/md5.h>
#include <crypto++/ripemd.h>
#include <crypto++/sha.h>
#include <crypto++/tiger.h>
#include <fcntl.h>
#include <isa-l/crc.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds bytes; Finish returns the digest as lower-case hexadecimal.
struct Engine {
    std::function<void(const uint8_t*, size_t)> feed;
    std::function<std::string()> finish;
};

std::string Hex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string Hex32(uint32_t v)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

template <typename Hash>
Engine CryptoppEngine()
{
    auto h = std::make_shared<Hash>();
    return {[h](const uint8_t* p, size_t n) { h->Update(p, n); },
            [h] {
                std::vector<uint8_t> out(h->DigestSize());
                h->Final(out.data());
                return Hex(out.data(), out.size());
            }};
}

Engine CryptoppCrc32()
{
    auto h = std::make_shared<CryptoPP::CRC32>();
    return {[h](const uint8_t* p, size_t n) { h->Update(p, n); },
            [h] {
                // Crypto++ writes the register little-endian; print the value.
                uint8_t out[4];
                h->Final(out);
                return Hex32(uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 |
                             uint32_t(out[3]) << 24);
            }};
}

bool MakeEngine(const std::string& library, const std::string& algorithm, Engine* engine)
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
        else return false;
        return true;
    }
    if (algorithm != "crc32" && !(library == "read" && algorithm == "none")) return false;
    auto crc = std::make_shared<uint32_t>(0);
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
        return false;
    }
    return true;
}

int Usage()
{
    std::fputs("usage: peer_harness [-b BLOCK] cryptopp|zlib|isal|read ALGORITHM FILE...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    size_t block = 128 * 1024;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "-b") == 0) {
        block = std::strtoul(argv[arg + 1], nullptr, 10);
        arg += 2;
    }
    if (argc - arg < 3 || block == 0) return Usage();
    const std::string library = argv[arg];
    const std::string algorithm = argv[arg + 1];
    // Page-aligned, as a program that cares about copy speed would have it.
    std::unique_ptr<uint8_t, decltype(&std::free)> owner(
        static_cast<uint8_t*>(std::aligned_alloc(4096, (block + 4095) / 4096 * 4096)), &std::free);
    if (!owner) return Usage();
    uint8_t* const buffer = owner.get();
    int status = 0;
    for (int i = arg + 2; i < argc; ++i) {
        Engine engine;
        if (!MakeEngine(library, algorithm, &engine)) return Usage();
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::fprintf(stderr, "peer_harness: %s: %s\n", argv[i], std::strerror(errno));
            status = 1;
            continue;
        }
        bool failed = false;
        for (;;) {
            const ssize_t got = read(fd, buffer, block);
            if (got > 0) {
                engine.feed(buffer, static_cast<size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                failed = got < 0;
                break;
            }
        }
        close(fd);
        if (failed) {
            std::fprintf(stderr, "peer_harness: %s: read failed\n", argv[i]);
            status = 1;
            continue;
        }
        std::printf("%s  %s\n", engine.finish().c_str(), argv[i]);
    }
    return status;
}

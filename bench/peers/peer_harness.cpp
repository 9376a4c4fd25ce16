// Peer digests for the speed bench: reads each file with read() in large
// blocks into one buffer and feeds a library's engine, printing the digest
// and the path as sha256sum does. The "read" library hashes nothing: it is
// the ceiling a digest of the same file could reach.
//
//   peer_harness [-b BLOCK] LIBRARY ALGORITHM FILE...
//   LIBRARY: cryptopp (crc32 md5 rmd128 rmd160 sha1 sha256 sha384 sha512
//            tiger), openssl (md5 rmd160 sha1 sha256 sha384 sha512),
//            zlib (crc32), isal (crc32), read (none)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "peer_engines.h"

namespace {

using peers::Engine;
using peers::MakeEngine;

int Usage()
{
    std::fputs("usage: peer_harness [-b BLOCK] cryptopp|openssl|zlib|isal|read ALGORITHM FILE...\n", stderr);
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

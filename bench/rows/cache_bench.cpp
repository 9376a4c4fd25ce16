// The digest cache with 100,000 rows: heap bytes per entry, the time to
// keep and find 100,000 digests, and a fill of 100,000 small files read
// without the cache, through it with nothing known, with everything known,
// and with one file added, side by side with ratios to the fill without it.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_measure.h"
#include "core/digest_cache.h"
#include "core/parallel_digest.h"
#include "platform/file_identity.h"

namespace {

using kelvash::bench::HeapInUse;
using kelvash::bench::MedianMs;
using kelvash::bench::Milliseconds;

// A made-up identity that differs for each i in inode, size and both times on one device, while
// the same i always gives the same identity; i = 5 gives inode 1000005 and size 4101.
kelvash::platform::FileIdentity Identity(size_t i)
{
    return {.device = 2049, .inode = 1000000 + i, .size = 4096 + i, .modified = 1700000000000000000 + int64_t(i),
            .changed = 1700000000000000000 + int64_t(i)};
}

// Every digest read; false when any failed.
bool Fill(const std::vector<std::string>& paths, kelvash::DigestCache* cache)
{
    kelvash::ParallelDigestOptions options;
    options.cache = cache;
    bool ok = true;
    kelvash::DigestFilesInOrder(
        paths, kelvash::AlgorithmId::Sha256,
        [&](size_t, kelvash::FileDigestOutcome& o) {
            // Once any outcome has an error or an empty text, ok stays false.
            ok = ok && !o.error && !o.result.text.empty();
            return true;
        },
        options);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    // The optional first argument sets the row count; without it, 100,000 rows.
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    std::printf("digest cache, %zu rows (capacity %zu entries)\n\nmemory (heap bytes per entry)\n", n,
                kelvash::DigestCache::kDefaultCapacity);
    std::printf("%-10s %12s %12s %12s\n", "digest", "per entry", "total MiB", "keep ms");
    const struct {
        const char* what;
        size_t chars;
    } digests[] = {{"CRC-32", 8}, {"SHA-256", 64}, {"SHA-512", 128}};
    // All three rows keep Sha256 entries; only the text length (8, 64 or 128 characters) differs
    // between them.
    for (const auto& d : digests) {
        const std::string text(d.chars, 'A');
        // Taken before the cache is made, so the cache object counts too; it is freed only after
        // the measure, at the end of the iteration.
        const size_t before = HeapInUse();
        auto cache = std::make_unique<kelvash::DigestCache>();
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < n; ++i) cache->Keep(Identity(i), kelvash::AlgorithmId::Sha256, text);
        const double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        const size_t bytes = HeapInUse() - before;
        // Worked example: 12,800,000 bytes of growth over 100,000 rows prints 128.0 per entry and
        // 12.2 MiB.
        std::printf("%-10s %12.1f %12.1f %12.1f\n", d.what, double(bytes) / double(n), double(bytes) / 1048576.0, ms);
    }
    {
        kelvash::DigestCache cache;
        const std::string text(64, 'A');
        for (size_t i = 0; i < n; ++i) cache.Keep(Identity(i), kelvash::AlgorithmId::Sha256, text);
        size_t found = 0;
        // found adds up over all five rounds, so the print divides by 5: 100,000 hits per round
        // make 500,000, printed as 100,000.
        const double ms = MedianMs(5, [&] {
            for (size_t i = 0; i < n; ++i) found += cache.Find(Identity(i), kelvash::AlgorithmId::Sha256).has_value();
        });
        std::printf("find all %zu: %.1f ms (median of 5; %zu found)\n", n, ms, found / 5);
        // Taken after cache above is filled, so only full's growth is counted.
        const size_t before = HeapInUse();
        kelvash::DigestCache full;
        // kDefaultCapacity + n distinct identities go into one cache; Size shows how many it kept
        // after passing its capacity.
        for (size_t i = 0; i < kelvash::DigestCache::kDefaultCapacity + n; ++i)
            full.Keep(Identity(i), kelvash::AlgorithmId::Sha256, text);
        std::printf("full (%zu kept of %zu): %.1f MiB\n", full.Size(), kelvash::DigestCache::kDefaultCapacity + n,
                    double(HeapInUse() - before) / 1048576.0);
    }

    // Small files of 1 to 4 KiB, in the page cache, written well before.
    char folder[] = "/tmp/kelvash-cache-bench-XXXXXX";
    // mkdtemp fills in the X's in place; if it fails, the bench ends before any file is written.
    if (!::mkdtemp(folder)) return 1;
    std::vector<std::string> paths;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (size_t i = 0; i < n; ++i) {
        // A thousand files per subfolder: i = 2345 goes to folder "2" as "f2345". Each folder is
        // made at the first i of its thousand.
        const std::string dir = std::string(folder) + "/" + std::to_string(i / 1000);
        if (i % 1000 == 0) std::filesystem::create_directory(dir);
        paths.push_back(dir + "/f" + std::to_string(i));
        // Between 1024 and 4095 bytes of one letter. For i = 100: 3700 % 3072 = 628, so 1652 bytes
        // of 'w' (100 % 26 = 22).
        std::ofstream(paths.back(), std::ios::binary) << std::string(1024 + (i * 37) % 3072, char('a' + i % 26));
        // Set after the write, so the write leaves no fresh time behind.
        std::filesystem::last_write_time(paths.back(), old);
    }
    std::vector<std::string> plusOne = paths;
    // The same paths plus one 3-byte file at the top of the folder.
    plusOne.push_back(std::string(folder) + "/added");
    std::ofstream(plusOne.back()) << "abc";
    std::filesystem::last_write_time(plusOne.back(), old);

    std::printf("\nfill of %zu files of 1-4 KiB, SHA-256, in the page cache (ms, median of 3)\n", n);
    bool ok = true;
    const double without = MedianMs(3, [&] { ok &= Fill(paths, nullptr); });
    // A new cache inside each round, so every round starts with nothing known.
    const double firstRun = MedianMs(3, [&] {
        kelvash::DigestCache cache;
        ok &= Fill(paths, &cache);
    });
    kelvash::DigestCache cache;
    // An untimed warm-up fill leaves every digest in cache before allKnown; its result is not
    // added to ok.
    Fill(paths, &cache);
    const double allKnown = MedianMs(3, [&] { ok &= Fill(paths, &cache); });
    // The same full cache again, now with one unknown path.
    const double oneAdded = MedianMs(3, [&] { ok &= Fill(plusOne, &cache); });
    // Reference times for the identities alone, by stat and by opening; ok also needs every
    // identity to be found.
    const double stats = MedianMs(3, [&] {
        for (const std::string& p : paths) ok &= kelvash::platform::StatFileIdentity(p).has_value();
    });
    const double openings = MedianMs(3, [&] {
        for (const std::string& p : paths) ok &= kelvash::platform::OpenedFileIdentity(p).has_value();
    });
    std::printf("%-32s %10s %8s\n", "run", "ms", "ratio");
    const std::pair<const char*, double> runs[] = {{"without the cache", without},
                                                   {"cache, nothing known", firstRun},
                                                   {"cache, everything known", allKnown},
                                                   {"cache, one file added", oneAdded},
                                                   {"(identities by stat alone)", stats},
                                                   {"(identities of files opened)", openings}};
    // Each time over the time without the cache, so the first row always prints 1.00.
    for (const auto& [what, ms] : runs) std::printf("%-32s %10.1f %8.2f\n", what, ms, ms / without);
    if (!ok) std::printf("(some digests failed)\n");
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}

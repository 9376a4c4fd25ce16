// Digest engines in memory, ours beside the peers' libraries: no file, no
// read(), only the engines on a buffer that stays in the cache. The file
// bench (digest_speed.sh) shows what a user waits for; this one shows what
// each engine costs by itself, so a gap there can be told apart from the
// reading around it.
//
//   engine_speed [--rounds N] [--only crc32,sha512,...]
//
// A trial feeds one engine the same 1 MiB buffer until about 20 ms have
// passed (a fixed byte count per algorithm, set from our engine's first
// trials). A round runs one trial of every engine of the algorithm, starting
// one further along each round, so slow phases of a shared machine fall on
// all of them alike. Per engine it prints the median MB/s, and per algorithm
// our rate over the fastest peer's twice: as the ratio of the medians, and
// as the median of the ratios within each round (the steadier of the two
// when the machine's speed drifts).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "digest/cpu_features.h"
#include "digest/crc32.h"
#include "digest/file_digest.h"
#include "bench_options.h"
#include "peer_engines.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kBufferBytes = size_t{1} << 20;
constexpr double kTrialSeconds = 0.02;

struct Contender {
    std::string name;
    bool ours = false;  // our engine as the program runs it
    bool peer = false;  // a peer's library (our portable path is neither)
    // Feeds `bytes` bytes (the buffer over and over) into a fresh engine
    // and returns a byte of the digest, so no work can be left out.
    std::function<uint8_t(const uint8_t* buffer, size_t bytes)> run;
    std::vector<double> seconds;
};

// Our engine through the interface the program uses: Init / Update / Final
// of the hash component.
Contender Ours(int index, bool portable)
{
    Contender c;
    c.ours = !portable;
    c.name = portable ? "kelvash (portable)" : "kelvash";
    c.run = [index, portable](const uint8_t* buffer, size_t bytes) -> uint8_t {
        kelvash::cpu::ForcePortable(portable);
        static kelvash::DigestEngines engines;
        kelvash::THC_hash& h = engines.ComponentFor(kelvash::Algorithms()[static_cast<size_t>(index)].id);
        uint8_t digest[kelvash::kLongestDigestBytes];
        h.Init();
        for (size_t done = 0; done < bytes; done += kBufferBytes)
            h.Update(buffer, static_cast<uint32_t>(std::min(kBufferBytes, bytes - done)));
        h.Final(digest);
        kelvash::cpu::ForcePortable(false);
        return digest[0];
    };
    return c;
}

Contender Peer(const std::string& library, const std::string& algorithm)
{
    Contender c;
    c.name = library;
    c.peer = true;
    c.run = [library, algorithm](const uint8_t* buffer, size_t bytes) -> uint8_t {
        peers::Engine e;
        if (!peers::MakeEngine(library, algorithm, &e)) return 0;
        for (size_t done = 0; done < bytes; done += kBufferBytes)
            e.feed(buffer, std::min(kBufferBytes, bytes - done));
        return static_cast<uint8_t>(e.finish()[0]);
    };
    return c;
}

std::vector<Contender> ContendersFor(int index, const std::string& algorithm)
{
    std::vector<Contender> list{Ours(index, false), Ours(index, true)};
    for (const char* library : {"openssl", "cryptopp", "isal", "zlib"}) {
        peers::Engine probe;
        if (peers::MakeEngine(library, algorithm, &probe)) list.push_back(Peer(library, algorithm));
    }
    return list;
}

// isa-l's CRC-32 returns with the upper halves of the vector registers in
// use, and SSE-encoded code that runs after it in the same process (the
// SHA-NI engines of kelvash and of Crypto++) then ran 22 % slower here. A
// well-behaved library clears them (VZEROUPPER) before it returns; this
// does it for every contender, so each trial starts as in a clean program.
#if defined(__x86_64__)
__attribute__((target("avx"))) void ClearUpperHalves() { _mm256_zeroupper(); }
#endif

double Seconds(Contender& c, const uint8_t* buffer, size_t bytes, uint8_t& sink)
{
    const auto start = Clock::now();
    sink ^= c.run(buffer, bytes);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) ClearUpperHalves();
#endif
    return seconds;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.rounds = 40;
    if (!bench::ReadOptions(argc, argv, "engine_speed", options)) return 2;
    const int rounds = options.rounds;
    const std::vector<uint8_t> buffer = bench::RandomBuffer(kBufferBytes);
    uint8_t sink = 0;

    std::printf("Kelvash digest engines in memory: a %zu KiB buffer in the cache, %d rounds\n",
                kBufferBytes / 1024, rounds);
    std::printf("CPU flags: %s\n", kelvash::cpu::FlagsText().c_str());
    std::printf("MB/s = 10^6 bytes/s, median of the rounds.\n");

    for (int index = 0; index < static_cast<int>(kelvash::kAlgorithmCount); ++index) {
        const std::string algorithm(kelvash::AlgorithmAt(index)->cliName);
        if (!options.Wants(algorithm)) continue;
        std::vector<Contender> list = ContendersFor(index, algorithm);

        // Bytes per trial from our engine's speed after a warm-up.
        Seconds(list[0], buffer.data(), kBufferBytes, sink);
        const double one = Seconds(list[0], buffer.data(), 4 * kBufferBytes, sink) / 4;
        const size_t bytes = kBufferBytes * std::max<size_t>(1, static_cast<size_t>(kTrialSeconds / one));

        std::vector<double> pairedRatios;
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < list.size(); ++k) {
                Contender& c = list[(k + r) % list.size()];
                c.seconds.push_back(Seconds(c, buffer.data(), bytes, sink));
            }
            double bestPeer = 0;
            for (const Contender& c : list)
                if (c.peer)
                    bestPeer = bestPeer == 0 ? c.seconds.back() : std::min(bestPeer, c.seconds.back());
            if (bestPeer > 0) pairedRatios.push_back(bestPeer / list[0].seconds.back());
        }

        std::printf("\n  %-10s %-22s %9s\n", kelvash::AlgorithmAt(index)->caption.data(), "", "MB/s");
        double ourRate = 0, bestRate = 0;
        std::string bestName;
        for (const Contender& c : list) {
            const double rate = bytes / bench::Median(c.seconds) / 1e6;
            std::printf("  %-33s %9.0f\n", c.name.c_str(), rate);
            if (c.ours) ourRate = rate;
            else if (c.peer && rate > bestRate) {
                bestRate = rate;
                bestName = c.name;
            }
        }
        if (bestRate > 0)
            std::printf("  ours / fastest peer (%s): %.2f; median of the rounds' ratios %.2f\n",
                        bestName.c_str(), ourRate / bestRate, bench::Median(pairedRatios));
    }
    std::printf("\n(sink %02x)\n", sink);
    return 0;
}

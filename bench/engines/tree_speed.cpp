// BLAKE3 and XXH3-128 in memory: each engine as the program runs it, on
// its portable path, and each accelerated variant's inner loop alone,
// beside b3sum and xxhsum -H2 on the same bytes in a file under /dev/shm
// (a whole process each: start, mmap or read, digest).
//
//   tree_speed [--rounds N] [--only blake3,xxh128] [--mib M]
//
// A round runs every contender once on the whole buffer (M MiB, 256 by
// default), starting one further along each round; per contender the
// median MB/s, and ours over the fastest peer as the ratio of the medians.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_options.h"
#include "digest/blake3.h"
#include "digest/cpu_features.h"
#include "digest/xxh3.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Contender {
    std::string name;
    bool ours = false;
    bool peer = false;
    std::function<void()> run;
    std::vector<double> seconds;
};

// Runs f held to the CPU this thread is on (so the engine sees one CPU
// and starts no helper), then gives the thread its CPUs back.
void OnOneCpu(const std::function<void()>& f)
{
    cpu_set_t all, one;
    if (sched_getaffinity(0, sizeof all, &all) != 0) return f();
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    f();
    sched_setaffinity(0, sizeof all, &all);
}

template <typename Hash>
Contender Ours(const std::vector<uint8_t>& buffer, bool portable, uint8_t& sink, bool oneCpu = false)
{
    Contender c;
    c.ours = !portable && !oneCpu;
    c.name = portable ? "kelvash (portable)" : "kelvash (" + std::string(Hash::ImplementationName()) + ")";
    if (oneCpu) c.name += " on one CPU";
    c.run = [&buffer, portable, &sink, oneCpu] {
        if (oneCpu) {
            OnOneCpu([&] { Ours<Hash>(buffer, portable, sink).run(); });
            return;
        }
        kelvash::cpu::ForcePortable(portable);
        Hash h;
        h.Init();
        constexpr size_t kPiece = size_t{1} << 20;  // as the program's reads hand it over
        for (size_t at = 0; at < buffer.size(); at += kPiece)
            h.Update(buffer.data() + at, static_cast<uint32_t>(std::min(kPiece, buffer.size() - at)));
        uint8_t digest[32];
        h.Final(digest);
        kelvash::cpu::ForcePortable(false);
        sink ^= digest[0];
    };
    return c;
}

// A peer tool on the file, its output thrown away.
Contender Tool(const std::string& name, const std::string& command, const std::string& file)
{
    Contender c;
    c.name = name;
    c.peer = true;
    const std::string line = command + " '" + file + "' >/dev/null 2>&1";
    c.run = [line] {
        if (std::system(line.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", line.c_str());
    };
    return c;
}

bool Installed(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

void Report(const char* title, std::vector<Contender>& list, size_t bytes, int rounds)
{
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < list.size(); ++k) {
            Contender& c = list[(k + static_cast<size_t>(r)) % list.size()];
            const auto start = Clock::now();
            c.run();
            c.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    std::printf("\n  %-40s %9s\n", title, "MB/s");
    double ours = 0, best = 0;
    std::string bestName;
    for (const Contender& c : list) {
        const double rate = static_cast<double>(bytes) / bench::Median(c.seconds) / 1e6;
        std::printf("  %-40s %9.0f\n", c.name.c_str(), rate);
        if (c.ours) ours = rate;
        if (c.peer && rate > best) {
            best = rate;
            bestName = c.name;
        }
    }
    if (best > 0) std::printf("  ours / fastest peer (%s): %.2f\n", bestName.c_str(), ours / best);
}

}  // namespace

int main(int argc, char** argv)
{
    // --mib is ours; the rest goes to the shared options.
    size_t mib = 256;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--mib" && i + 1 < argc) mib = std::strtoul(argv[++i], nullptr, 10);
        else rest.push_back(argv[i]);
    }
    bench::Options options;
    options.rounds = 7;
    if (mib == 0 || !bench::ReadOptions(static_cast<int>(rest.size()), rest.data(), "tree_speed", options)) return 2;
    const std::vector<uint8_t> buffer = bench::RandomBuffer(mib << 20);
    const std::string file = "/dev/shm/kelvash_tree_speed_" + std::to_string(::getpid());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(buffer.data()),
                                                static_cast<std::streamsize>(buffer.size()));
    double load[3] = {};
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf("BLAKE3 and XXH3-128: %zu MiB in memory, peers on the same bytes in /dev/shm, %d rounds\n", mib,
                options.rounds);
    cpu_set_t allowed;
    const int cpus = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    std::printf("CPU flags: %s; CPUs allowed: %d; load average at the start %.2f %.2f %.2f\n",
                kelvash::cpu::FlagsText().c_str(), cpus, load[0], load[1], load[2]);
    std::printf("MB/s = 10^6 bytes/s, median of the rounds.\n");
    uint8_t sink = 0;

    if (options.Wants("blake3")) {
        std::vector<Contender> list{Ours<kelvash::THC_blake3>(buffer, false, sink),
                                    Ours<kelvash::THC_blake3>(buffer, false, sink, true),
                                    Ours<kelvash::THC_blake3>(buffer, true, sink)};
        static std::vector<uint8_t> cvs((buffer.size() / kelvash::blake3::kChunkBytes) * 32);
        for (const auto& v : kelvash::blake3::Variants()) {
            if (!v.runs(kelvash::cpu::Detected())) continue;
            list.push_back({"chunks only, " + std::string(v.name), false, false, [&buffer, fn = v.fn] {
                                using namespace kelvash::blake3;
                                fn(buffer.data(), buffer.size() / kChunkBytes, kBlocksPerChunk, 0, true, 0,
                                   kChunkStart, kChunkEnd, cvs.data());
                            }, {}});
        }
        if (Installed("b3sum")) {
            list.push_back(Tool("b3sum", "b3sum", file));
            list.push_back(Tool("b3sum --num-threads 1", "b3sum --num-threads 1", file));
        }
        Report("BLAKE3", list, buffer.size(), options.rounds);
    }
    if (options.Wants("xxh128")) {
        std::vector<Contender> list{Ours<kelvash::THC_xxh3_128>(buffer, false, sink),
                                    Ours<kelvash::THC_xxh3_128>(buffer, true, sink)};
        for (const auto& v : kelvash::xxh3::Variants()) {
            if (!v.runs(kelvash::cpu::Detected())) continue;
            list.push_back({"stripes only, " + std::string(v.name), false, false, [&buffer, &sink, fn = v.fn] {
                                uint64_t acc[8] = {};
                                uint32_t stripe = 0;
                                fn(acc, buffer.data(), buffer.size() / kelvash::xxh3::kStripeBytes, &stripe);
                                sink ^= static_cast<uint8_t>(acc[0]);
                            }, {}});
        }
        if (Installed("xxhsum")) list.push_back(Tool("xxhsum -H2", "xxhsum -H2", file));
        Report("XXH3-128", list, buffer.size(), options.rounds);
    }
    std::remove(file.c_str());
    std::printf("\n(sink %02x)\n", sink);
    return 0;
}

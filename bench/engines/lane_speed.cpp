// The lane engines against the single-stream engines, in memory: how many
// bytes a second one core digests when it hashes many messages side by
// side in vector lanes, against one message after the other.
//
//   lane_speed [--rounds N] [--only md5,sha256,...]
//
// Single stream: one component (Init / Update / Final) fed a 1 MiB buffer
// in the cache, as the program feeds a file. Lanes: every lane of the
// engine has a message of its own, fed in 64 KiB pieces from different
// places of the same buffer, one Run per piece in every lane; the rate
// counts the bytes of all lanes. A round runs one trial of every contender,
// starting one further along each round; per contender the median MB/s,
// per lane variant its rate over the single stream's (the ratio of the
// medians and the median of the rounds' ratios). run_lanes.sh runs it free
// and held to one CPU.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "digest/algorithms.h"
#include "digest/cpu_features.h"
#include "digest/lanes/lane_engine.h"
#include "bench_options.h"

namespace {

using Clock = std::chrono::steady_clock;
using kelvash::AlgorithmId;

constexpr size_t kBufferBytes = size_t{1} << 20;
constexpr size_t kPieceBytes = 64 << 10;
constexpr size_t kMessageBytes = 4 * kBufferBytes;  // per message, single stream and lanes alike
constexpr double kTrialSeconds = 0.05;

struct Contender {
    std::string name;
    // Digests `messages` messages of kMessageBytes; returns a digest byte.
    std::function<uint8_t(size_t messages)> run;
    size_t lanes = 1;
    std::vector<double> seconds;
};

Contender Single(AlgorithmId id, const std::vector<uint8_t>& buffer)
{
    Contender c;
    c.name = "single stream (" + std::string(kelvash::AlgorithmOf(id).implementation()) + ")";
    c.run = [id, &buffer](size_t messages) -> uint8_t {
        const std::unique_ptr<kelvash::THC_hash> h = kelvash::AlgorithmOf(id).make();
        uint8_t digest[kelvash::kLongestDigestBytes] = {};
        uint8_t sink = 0;
        for (size_t m = 0; m < messages; ++m) {
            h->Init();
            for (size_t done = 0; done < kMessageBytes; done += kBufferBytes)
                h->Update(buffer.data(), static_cast<uint32_t>(kBufferBytes));
            h->Final(digest);
            sink ^= digest[0];
        }
        return sink;
    };
    return c;
}

// Every lane digests messages of its own, all lanes in step.
Contender Lanes(AlgorithmId id, std::string_view variant, size_t soloBelow, const std::vector<uint8_t>& buffer)
{
    Contender c;
    auto probe = kelvash::MakeLaneEngine(id, variant, soloBelow);
    c.name = "lanes " + std::string(variant);
    c.lanes = probe->Lanes();
    c.run = [id, variant = std::string(variant), soloBelow, &buffer](size_t messages) -> uint8_t {
        const auto engine = kelvash::MakeLaneEngine(id, variant, soloBelow);
        const size_t lanes = engine->Lanes();
        uint8_t digest[kelvash::kLongestDigestBytes] = {};
        uint8_t sink = 0;
        // messages per lane, rounded up to whole rounds of all lanes
        for (size_t done = 0; done < messages; done += lanes) {
            for (size_t l = 0; l < lanes; ++l) engine->Start(l);
            for (size_t at = 0; at < kMessageBytes; at += kPieceBytes) {
                for (size_t l = 0; l < lanes; ++l)
                    engine->Update(l, buffer.data() + (at + l * kPieceBytes) % kBufferBytes, kPieceBytes);
                engine->Run();
            }
            for (size_t l = 0; l < lanes; ++l) engine->End(l);
            engine->Run();
            for (size_t l = 0; l < lanes; ++l) {
                engine->Digest(l, digest);
                sink ^= digest[0];
            }
        }
        return sink;
    };
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Options options;
    options.rounds = 15;
    if (!bench::ReadOptions(argc, argv, "lane_speed", options)) return 2;
    const int rounds = options.rounds;
    const std::vector<uint8_t> buffer = bench::RandomBuffer(kBufferBytes);
    uint8_t sink = 0;

    std::printf("Kelvash lane engines in memory: messages of %zu MiB, %d rounds, one thread\n",
                kMessageBytes >> 20, rounds);
    std::printf("CPU flags: %s\n", kelvash::cpu::FlagsText().c_str());
    std::printf("MB/s = 10^6 bytes/s of all lanes together, median of the rounds.\n");

    for (const kelvash::Algorithm& algorithm : kelvash::Algorithms()) {
        const AlgorithmId id = algorithm.id;
        if (kelvash::LaneVariantNames(id).empty()) continue;
        if (!options.Wants(algorithm.cliName)) continue;
        const kelvash::LaneMeasurement* measured = kelvash::MeasuredLanes(id);

        std::vector<Contender> list{Single(id, buffer)};
        for (std::string_view variant : kelvash::LaneVariantNames(id))
            if (kelvash::LaneVariantRuns(id, variant)) list.push_back(Lanes(id, variant, 0, buffer));

        // Messages per trial from the single stream's speed after a warm-up.
        sink ^= list[0].run(1);
        const auto start = Clock::now();
        sink ^= list[0].run(2);
        const double one = std::chrono::duration<double>(Clock::now() - start).count() / 2;
        const size_t messages = std::max<size_t>(kelvash::kMaxLanes, static_cast<size_t>(kTrialSeconds / one));
        // Whole rounds of every engine's lanes: a multiple of 16.
        const size_t perTrial = (messages + kelvash::kMaxLanes - 1) / kelvash::kMaxLanes * kelvash::kMaxLanes;

        std::vector<std::vector<double>> ratios(list.size());
        for (int r = 0; r < rounds; ++r) {
            for (size_t k = 0; k < list.size(); ++k) {
                Contender& c = list[(k + static_cast<size_t>(r)) % list.size()];
                const auto t0 = Clock::now();
                sink ^= c.run(perTrial);
                c.seconds.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            }
            for (size_t k = 1; k < list.size(); ++k)
                ratios[k].push_back(list[0].seconds.back() / list[k].seconds.back());
        }

        std::printf("\n  %-10s measured: %s, a step %.0f ns against a block %.1f ns, break-even %zu lanes, %s\n",
                    algorithm.caption.data(), measured->variant.data(), measured->laneStepSeconds * 1e9,
                    measured->blockSeconds * 1e9, measured->breakEvenLanes,
                    measured->paysOff ? "lanes pay off" : "one stream per core stays");
        const double bytes = static_cast<double>(perTrial * kMessageBytes);
        const double singleRate = bytes / bench::Median(list[0].seconds) / 1e6;
        for (size_t k = 0; k < list.size(); ++k) {
            const double rate = bytes / bench::Median(list[k].seconds) / 1e6;
            if (k == 0)
                std::printf("  %-34s %8.0f MB/s\n", list[k].name.c_str(), rate);
            else
                std::printf("  %-34s %8.0f MB/s  lanes / single %.2f; median of the rounds' ratios %.2f\n",
                            list[k].name.c_str(), rate, rate / singleRate, bench::Median(ratios[k]));
        }
    }
    std::printf("\n(sink %02x)\n", sink);
    return 0;
}

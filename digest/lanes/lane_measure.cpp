// Whether lanes pay off is measured, not read from the flags: a lane step
// over 16 MD5 blocks costs a few single blocks, but SHA-1 and SHA-256 run
// one stream on the SHA instructions, and AVX-512 runs at a lower clock on
// some processors.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "digest/engine_variants.h"
#include "digest/lanes/lane_engine.h"
#include "digest/lanes/lane_variants.h"

namespace kelvash {
namespace {

using namespace lanes;
using Clock = std::chrono::steady_clock;

// Rounds of every contender in turn; the shortest time of each counts, so
// a moment when another program had the CPU spoils one round of one only.
constexpr int kRounds = 5;
// Every contender hashes kMaxLanes times the sample: the single-stream
// engine in one go per copy, a lane variant in steps over all its lanes.
constexpr size_t kCopies = kMaxLanes;

template <typename Traits>
LaneMeasurement Measure()
{
    using Word = typename Traits::Word;
    constexpr size_t kBlock = Traits::kBlockBytes;
    constexpr size_t kSampleBlocks = kMeasureBytes / kBlock;
    const auto variants = LaneVariants<Traits>();
    const uint8_t* sample = MeasureSample();

    // The single-stream engine as the program measured it, even while the
    // tests force the portable one.
    const auto single = cpu::PortableForced()
                            ? Traits::Variants()[FastestCompressor<Word>(Traits::Variants(), kBlock)].fn
                            : SingleCompress<Traits>();
    std::vector<size_t> candidates;
    for (size_t i = 1; i < variants.size(); ++i)
        if (variants[i].runs(cpu::Detected())) candidates.push_back(i);
    LaneMeasurement m;
    m.variant = variants.front().name;
    m.lanes = variants.front().lanes;
    if (candidates.empty()) return m;

    Word chain[Traits::kChainWords] = {};
    std::vector<Word> chains(Traits::kChainWords * kMaxLanes);
    const uint8_t* at[kMaxLanes];
    std::fill(std::begin(at), std::end(at), sample);
    auto time = [](auto run) {
        const auto start = Clock::now();
        run();
        return Clock::now() - start;
    };
    Clock::duration singleTime = Clock::duration::max();
    std::vector<Clock::duration> laneTime(variants.size(), Clock::duration::max());
    for (int round = 0; round < kRounds; ++round) {
        singleTime = std::min(singleTime, time([&] {
                                  for (size_t c = 0; c < kCopies; ++c) single(chain, sample, kSampleBlocks);
                              }));
        for (size_t i : candidates) {
            const LaneVariant<Word>& v = variants[i];
            const uint32_t all = static_cast<uint32_t>((uint64_t{1} << v.lanes) - 1);
            laneTime[i] = std::min(laneTime[i], time([&] {
                                       for (size_t c = 0; c < kCopies; c += v.lanes)
                                           v.fn(chains.data(), at, all, kSampleBlocks);
                                   }));
        }
    }
    // Within a few per cent the wider one (the last) stays, so the choice
    // does not flip from one run to the next.
    size_t best = candidates.back();
    for (size_t i : candidates)
        if (laneTime[i] * 103 / 100 < laneTime[best]) best = i;

    const LaneVariant<Word>& v = variants[best];
    m.variant = v.name;
    m.lanes = v.lanes;
    const double steps = static_cast<double>(kCopies / v.lanes * kSampleBlocks);
    m.laneStepSeconds = std::chrono::duration<double>(laneTime[best]).count() / steps;
    m.blockSeconds = std::chrono::duration<double>(singleTime).count() / (kCopies * kSampleBlocks);
    m.breakEvenLanes = m.blockSeconds > 0
                           ? static_cast<size_t>(std::max(1.0, std::ceil(m.laneStepSeconds / m.blockSeconds)))
                           : v.lanes + 1;
    // Both hashed the same bytes; noise is a few per cent.
    m.paysOff = laneTime[best] * 103 / 100 < singleTime;
    return m;
}

template <typename Traits>
const LaneMeasurement& MeasurementOf()
{
    static const LaneMeasurement measured = Measure<Traits>();
    return measured;
}

}  // namespace

const LaneMeasurement* MeasuredLanes(AlgorithmId id)
{
    return WithLaneAlgorithm<const LaneMeasurement*>(id, [](const auto& algorithm) {
        using Traits = typename std::decay_t<decltype(algorithm)>::Traits;
        return &MeasurementOf<Traits>();
    });
}

bool LanesPayOff(AlgorithmId id)
{
    if (cpu::PortableForced()) return false;
    const LaneMeasurement* measured = MeasuredLanes(id);
    return measured && measured->paysOff;
}

}  // namespace kelvash

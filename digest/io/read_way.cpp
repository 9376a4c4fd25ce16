#include "digest/io/read_way.h"

#include <algorithm>
#include <atomic>

#include "digest/io/usable_cpus.h"

namespace kelvash {

namespace {

enum Found : int { kUndecided, kTrying, kOwnThread, kHelper };

std::atomic<int> g_found[kReadWayKeys];

std::atomic<int>* Slot(int key) { return key >= 0 && key < kReadWayKeys ? &g_found[key] : nullptr; }

// The helper must beat the hashing thread by this much: it also keeps a
// second core busy.
constexpr double kHelperMargin = 0.97;

float Median(float* samples, int count)
{
    if (count == 0) return 0;
    std::nth_element(samples, samples + count / 2, samples + count);
    return samples[count / 2];
}

}  // namespace

ReadWay TReadWayTrial::Found(int key)
{
    const std::atomic<int>* slot = Slot(key);
    return slot && slot->load() == kHelper ? ReadWay::Helper : ReadWay::OwnThread;
}

void TReadWayTrial::SetFound(int key, ReadWay way)
{
    if (std::atomic<int>* slot = Slot(key)) slot->store(way == ReadWay::Helper ? kHelper : kOwnThread);
}

void TReadWayTrial::Forget(int key)
{
    if (std::atomic<int>* slot = Slot(key)) slot->store(kUndecided);
}

void TReadWayTrial::Begin(int key, uint64_t size)
{
    End();
    key_ = key;
    way_ = ReadWay::OwnThread;
    std::atomic<int>* slot = Slot(key);
    // Held to one CPU, the helper would only take turns with the hashing
    // thread; a small file does not pay for starting it.
    if (!slot || size < kHelperFrom || UsableCpus() < 2) return;
    int found = slot->load();
    if (found == kHelper || found == kOwnThread) {
        way_ = found == kHelper ? ReadWay::Helper : ReadWay::OwnThread;
        return;
    }
    if (size < kTrialFrom || found != kUndecided || !slot->compare_exchange_strong(found, kTrying)) return;
    trying_ = true;
    lastTurn_ = -1;
    lastCounts_ = false;
    sampleCount_[0] = sampleCount_[1] = 0;
}

ReadWay TReadWayTrial::Next(uint64_t delivered)
{
    if (!trying_) return way_;
    const auto now = std::chrono::steady_clock::now();
    const int way = lastTurn_ > 0 ? lastTurn_ % 2 : 0;
    if (lastCounts_ && delivered > lastDelivered_ && sampleCount_[way] < kMostSamples) {
        const double nanos = std::chrono::duration<double, std::nano>(now - last_).count();
        samples_[way][sampleCount_[way]++] = static_cast<float>(nanos / static_cast<double>(delivered - lastDelivered_));
    }
    const int turn = delivered < kWarmUp ? -1 : static_cast<int>((delivered - kWarmUp) / kTurn);
    if (turn >= 2 * kTurnsEach) {
        Decide();
        return way_;
    }
    // The first block of a turn pays for the switch (and the helper's first
    // read is not hidden): it is not counted.
    lastCounts_ = turn >= 0 && turn == lastTurn_;
    lastTurn_ = turn;
    last_ = now;
    lastDelivered_ = delivered;
    return turn >= 0 && turn % 2 == 1 ? ReadWay::Helper : ReadWay::OwnThread;
}

void TReadWayTrial::Decide()
{
    // Medians over many blocks of interleaved turns: a moment when another
    // program had the CPU spoils a few blocks of either way, not the choice.
    const float own = Median(samples_[0], sampleCount_[0]);
    const float helper = Median(samples_[1], sampleCount_[1]);
    way_ = helper > 0 && own > 0 && helper < own * kHelperMargin ? ReadWay::Helper : ReadWay::OwnThread;
    trying_ = false;
    SetFound(key_, way_);
}

void TReadWayTrial::End()
{
    if (trying_) Forget(key_);
    trying_ = false;
    way_ = ReadWay::OwnThread;
}

}  // namespace kelvash

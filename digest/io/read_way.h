// Which thread reads a large file for a hash component: the hashing thread
// itself, block by block, or the helper thread (TReadAhead) while the
// hashing thread digests the block before. The helper hides the copy out of
// the page cache, but its bytes reach the hashing core from another core's
// cache; where that hand-over is dear (CPUs far apart) or the engine is fast
// (little hashing to hide the copy behind), reading on the hashing thread
// wins. So it is measured, not guessed: the first large file an engine
// digests in a process is read both ways in turns, and the faster way is
// kept for that engine for the rest of the process. Held to one CPU, a
// process always reads on the hashing thread.
#pragma once

#include <chrono>
#include <cstdint>

#include "digest/algorithms.h"
#include "digest/io/read_ahead.h"

namespace kelvash {

enum class ReadWay { OwnThread, Helper };

// The engines the choice is kept for, keyed by their place in the
// algorithm table.
inline constexpr int kReadWayKeys = static_cast<int>(kAlgorithmCount);

class TReadWayTrial {
public:
    // Where a trial starts (the first bytes warm the caches and are not
    // timed), how long each turn is, how many turns each way takes, and so
    // the smallest file a trial is made on.
    static constexpr uint64_t kWarmUp = uint64_t{1} << 20;
    static constexpr uint64_t kTurn = uint64_t{4} << 20;
    static constexpr int kTurnsEach = 4;
    static constexpr uint64_t kTrialFrom = kWarmUp + 2 * kTurnsEach * kTurn + (uint64_t{4} << 20);
    // Smaller files are always read on the hashing thread.
    static constexpr uint64_t kHelperFrom = TReadAhead::kFrom;

    TReadWayTrial() = default;
    ~TReadWayTrial() { End(); }
    TReadWayTrial(const TReadWayTrial&) = delete;
    TReadWayTrial& operator=(const TReadWayTrial&) = delete;

    // A new file of size bytes for engine key (-1: none, always own
    // thread): the way already found for the engine, or a trial when none
    // is and the file is large enough (one trial per engine at a time).
    void Begin(int key, uint64_t size);
    // Called before each block with the bytes delivered so far: the way to
    // get the next block.
    ReadWay Next(uint64_t delivered);
    // The file is done: an unfinished trial is left for a later file.
    void End();

    // What the process has found for an engine; OwnThread until found.
    static ReadWay Found(int key);
    // Sets or forgets what was found (the tests take each way so).
    static void SetFound(int key, ReadWay way);
    static void Forget(int key);

private:
    void Decide();

    int key_ = -1;
    ReadWay way_ = ReadWay::OwnThread;
    bool trying_ = false;
    // The timing: the time and bytes at the last block, its turn, whether
    // the block after it counts, and per way the nanoseconds per byte of
    // every block counted (a block is getting it and hashing it).
    std::chrono::steady_clock::time_point last_{};
    uint64_t lastDelivered_ = 0;
    int lastTurn_ = -1;
    bool lastCounts_ = false;
    static constexpr int kMostSamples = 256;
    float samples_[2][kMostSamples] = {};
    int sampleCount_[2] = {};
};

}  // namespace kelvash

// Digests of several messages side by side, one per lane of a vector
// register (MD5, RIPEMD-128/160, SHA-1, SHA-256, SHA-384/512; CRC-32 and
// Tiger have none). Each lane is an independent message that starts, takes
// bytes and ends on its own; its digest is the bytes the single-stream
// component (THC_md5 ...) gives for the same message.
//
// A round of use: Start a message in a free lane, Update each open lane
// with its next bytes, End the lanes whose messages are complete, then Run
// hashes every lane's given bytes together; after it, Digest takes each
// ended lane's digest and frees the lane for the next message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "digest/algorithms.h"

namespace kelvash {

// The most lanes any variant has.
inline constexpr size_t kMaxLanes = 16;

class LaneEngine {
public:
    virtual ~LaneEngine() = default;

    // How many messages this engine holds at once.
    virtual size_t Lanes() const = 0;
    // "avx512 x16", "avx2 x8", "portable x4".
    virtual std::string_view VariantName() const = 0;
    virtual int DigestBytes() const = 0;

    // A new message in lane, whatever the lane held before.
    virtual void Start(size_t lane) = 0;
    // The lane's next bytes. Whole blocks are hashed in place by the next
    // Run, so data must stay as it is until that Run returns; a second
    // Update of the same lane before it runs the first one's first.
    virtual void Update(size_t lane, const void* data, size_t size) = 0;
    // The lane's message is complete; its last block(s) go with the next Run.
    virtual void End(size_t lane) = 0;
    // Hashes all the bytes given to every lane, side by side.
    virtual void Run() = 0;
    // The digest (DigestBytes() bytes) of a lane that was ended and has
    // run since; the lane is free afterwards.
    virtual void Digest(size_t lane, uint8_t* out) = 0;

    // Misuse (a lane out of range, Update of an ended lane, Digest before
    // its Run) throws std::logic_error.
};

// The lane variants this build has for the algorithm, "portable x4" first
// (the single-stream engine on one lane after the other), the vector ones
// after it; empty for CRC-32 and Tiger.
std::vector<std::string_view> LaneVariantNames(AlgorithmId id);
// Whether this processor can run the named variant.
bool LaneVariantRuns(AlgorithmId id, std::string_view variant);

// The engine on the named variant, or nullptr when this processor cannot
// run it or the algorithm has none. While fewer than soloBelow lanes have
// bytes to hash, Run hashes them one by one on the single-stream engine.
std::unique_ptr<LaneEngine> MakeLaneEngine(AlgorithmId id, std::string_view variant, size_t soloBelow = 0);

// What measuring found on this processor: the lane variant that runs
// fastest, the time of one step of it (a block in every lane) against a
// block of the single-stream engine, and from that the fewest busy lanes
// at which a lane step is worth it.
struct LaneMeasurement {
    std::string_view variant;
    size_t lanes = 0;
    double laneStepSeconds = 0;
    double blockSeconds = 0;
    // A step with fewer busy lanes than this costs more than their blocks
    // one by one.
    size_t breakEvenLanes = 0;
    // Full lanes beat one stream per core by more than the measuring's noise.
    bool paysOff = false;
};

// Measured on first use, once per process and algorithm (SHA-384 and
// SHA-512 share one); nullptr for CRC-32 and Tiger.
const LaneMeasurement* MeasuredLanes(AlgorithmId id);

// Whether several files side by side in lanes beat one file per core for
// the algorithm on this processor. False while the tests force the
// portable engines.
bool LanesPayOff(AlgorithmId id);

// The engine on the variant measured fastest, solo below its break-even
// count; nullptr for CRC-32 and Tiger. The portable one while the tests
// force the portable engines.
std::unique_ptr<LaneEngine> MakeLaneEngine(AlgorithmId id);

}  // namespace kelvash

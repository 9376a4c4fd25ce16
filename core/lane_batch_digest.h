// A batch digest that reads several files side by side and hashes their
// blocks together, one file per lane of a lane engine (digest/lanes/):
// MD5 or SHA-256 of many files runs at several single streams' speed on
// one core. A lane takes the next job as soon as its file ends, so lanes
// stay full whatever the sizes; a file's failure (a read error, a stop, a
// file gone) ends only its own lane. Jobs whose algorithm has no lanes
// worth using, a job with further algorithms, and a file that holds the
// turn at a rotating disk, are read one at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "core/batch_digest.h"
#include "core/digest_job.h"
#include "digest/io/read_control.h"

namespace kelvash {

// The lane batch of a thread; control as for OneByOneDigest. always: lanes
// for every algorithm that has them, whether or not they pay off here (the
// tests force them so).
std::unique_ptr<BatchDigest> LaneBatchDigest(TReadControl* control, bool always = false);

// The fewest busy lanes at which a lane step beats the single stream, the
// largest among the jobs' algorithms whose lanes pay off on this processor
// (measured, as LanesPayOff); 0 where none has lanes that pay off.
size_t LaneBreakEvenFor(std::span<const FileJob> jobs);

}  // namespace kelvash

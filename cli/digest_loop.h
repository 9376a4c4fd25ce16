// The one place kelvash-cli reads files: every job's digest, handed to the
// caller in order (core/input_jobs.h: runs of files several at once,
// standard input, pipes and devices on their own, read as a stream), with
// the progress line.
#pragma once

#include <span>

#include "core/input_jobs.h"

namespace kelvash::cli {

class Progress;

// done gets each job's index and outcome in the jobs' order; it returns
// false to stop (standard output has failed). Shows the progress line: a
// line of its own, or progress's, which the jobs are added to.
void DigestJobs(std::span<const InputJob> jobs, const InputJobDone& done, Progress* progress = nullptr);

}  // namespace kelvash::cli

// The one place kelvash-cli reads files: every listed file's digest, handed
// to the caller in order. Runs of files with one algorithm are digested
// several at once (core/parallel_digest.h); standard input, pipes and
// devices on their own, read as a stream.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/digest_outcome.h"

namespace kelvash::cli {

struct DigestJob {
    std::string path;
    int algorithm = 0;
    bool standardInput = false;  // "-": read standard input instead of path
    bool stream = false;         // a pipe, FIFO or device: read to its end, as named
};

class Progress;

// done gets each job's index and outcome in the jobs' order; it returns
// false to stop (standard output has failed). Shows the progress line: a
// line of its own, or progress's, which the jobs are added to.
using DigestDone = std::function<bool(size_t index, const DigestOutcome& outcome)>;
void DigestJobs(const std::vector<DigestJob>& jobs, const DigestDone& done, Progress* progress = nullptr);

}  // namespace kelvash::cli

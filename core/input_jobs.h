// Jobs whose input may be a file, standard input, or a pipe or device the
// user named, and the one loop that digests them in order: runs of files
// several at once whatever their algorithms (DigestJobsInOrder), standard
// input and streams on the calling thread, read to their end. kelvash-cli
// reads everything through it, and so does a check (checksum_verify.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/digest_job.h"
#include "core/digest_outcome.h"
#include "core/parallel_digest.h"

namespace kelvash {

struct InputJob {
    enum class Source : uint8_t {
        File,           // a file as the window reads it: a FIFO or device is refused
        StandardInput,  // read standard input instead of the path
        Stream,         // a pipe, FIFO or device named: read to its end, as sha256sum reads it
    };
    FileJob file;  // the path is the name shown ("-" for standard input)
    Source source = Source::File;

    bool Alone() const { return source != Source::File; }
};

// done gets each job's index and outcome in the jobs' order; it returns
// false to stop: no job is begun after that.
using InputJobDone = std::function<bool(size_t index, const DigestOutcome& outcome)>;

// options go to DigestJobsInOrder for the runs of files (without their
// file info: the outcomes have none).
void DigestInputJobs(std::span<const InputJob> jobs, const InputJobDone& done,
                     const ParallelDigestOptions& options = {});

}  // namespace kelvash

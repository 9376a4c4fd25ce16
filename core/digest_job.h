// One file to digest with one algorithm, what it came to, and which of its
// failures end a fill and which end only its own row.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "digest/algorithms.h"
#include "digest/file_digest.h"

namespace kelvash {

// Named apart from kelvash-cli's DigestJob, which also stands for standard
// input.
struct FileJob {
    std::string path;
    AlgorithmId algorithm{};
    // Further algorithms the file is digested with in the same read (none
    // of them algorithm, none twice).
    std::vector<AlgorithmId> more{};
};

// What one file came to, in the order FillList asks: its size as found just
// before the digest (unless not asked for), then the digest, or the
// exception that ends a fill at this file (error; see KeepFailure).
struct FileDigestOutcome {
    FileInfo info;
    DigestResult result;
    std::exception_ptr error;
    // The results of the job's further algorithms (FileJob::more), in
    // their order; none when error is set.
    std::vector<DigestResult> more{};
};

// The result of a digest that ran out of memory: no digest, told as a read
// failed with the system's out-of-memory error.
DigestResult OutOfMemoryResult(AlgorithmId algorithm);

// Files what a job's digest raised into its outcome. A lack of memory ends
// only this file, as OutOfMemoryResult: the next file may fit, and the row
// tells what happened. Anything else (the CRC-32 reader's EInOutError, as
// the one-file-at-a-time fill raises it) goes to outcome.error and ends a
// fill at this row.
void KeepFailure(FileDigestOutcome& outcome, AlgorithmId algorithm, std::exception_ptr error);

// Whether the outcome ends a fill at its row (the window's fill and the
// background digest end there; kelvash-cli tells it and goes on).
inline bool EndsFill(const FileDigestOutcome& outcome) { return static_cast<bool>(outcome.error); }

}  // namespace kelvash

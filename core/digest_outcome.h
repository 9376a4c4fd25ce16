// The digest of one file, or why there is none, told the same way
// whichever algorithm ran: the CRC-32 reader raises its I/O error, the hash
// components report a file they cannot open, and both end up here as one
// error code with one text.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "digest/file_digest.h"
#include "platform/file_handle.h"

namespace kelvash {

struct DigestOutcome {
    std::string digest;  // upper-case digest text; empty on failure
    int errorCode = 0;   // the I/O error code (EInOutError's); 0 when read whole
    // The digests of the job's further algorithms (FileJob::more), in their
    // order; none on failure.
    std::vector<std::string> more{};
    bool Ok() const { return errorCode == 0; }
    // Nothing by that name exists.
    bool Missing() const;
};

// The text shown for a failure code; every message about a file that could
// not be read goes through here.
std::string FailureText(int errorCode);

// The code a system error number gives.
int FailureCodeFromErrno(int err);

// What a digest routine's result, or the exception it raised, comes to:
// a file the components could not open, the CRC-32 reader's I/O error, or
// anything else that stopped the read (told as an I/O error).
DigestOutcome OutcomeOf(const DigestResult& result, std::exception_ptr error = nullptr);

// The same for a job with further algorithms: their digests from results.
DigestOutcome OutcomeOf(const DigestResult& result, std::span<const DigestResult> more,
                        std::exception_ptr error = nullptr);

// The digest of everything read from an open file (standard input, a pipe)
// until its end, and those of the further algorithms (more) from the same
// bytes. bytesRead, when given, is advanced as the bytes arrive.
DigestOutcome DigestDescriptor(DigestEngines& engines, platform::FileHandle input, AlgorithmId algorithm,
                               std::atomic<uint64_t>* bytesRead = nullptr, std::span<const AlgorithmId> more = {});

}  // namespace kelvash

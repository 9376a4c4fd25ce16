// Checking the files a checksum file lists. The checksum file is read a
// block at a time, never whole, so a list of any length takes the same
// memory and the lines of a slow pipe are checked as they come; each entry's
// file is found (FindListedFile), the entries of a block are digested
// together as jobs whatever their algorithms, and each entry's verdict is
// handed on in line order, among the lines that are no entry. kelvash-cli
// prints them (and the summary, checksum_check.h); a window can list them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/checksum_check.h"
#include "core/checksum_file.h"
#include "core/input_jobs.h"

namespace kelvash {

// What one entry came to.
struct EntryCheck {
    const ChecksumEntry& entry;
    const std::string& path;  // where its file was read ("-": standard input)
    const DigestOutcome& outcome;
    CheckVerdict verdict;
};

struct ChecksumVerifyOptions {
    // -a: the algorithm of every line without a tag; none to go by the
    // digest's length.
    std::optional<AlgorithmId> algorithm;
    bool ignoreMissing = false;
    // Relative names are read from the checksum file's folder only, never
    // from the current folder: a window has no current folder the user
    // chose, and a list opened from anywhere names the files beside it.
    bool namesBesideList = false;
    // Digests the jobs of a block (DigestInputJobs unless given;
    // kelvash-cli adds its progress line).
    std::function<void(std::span<const InputJob> jobs, const InputJobDone& done)> digest;
};

// Each returns false to end the check: nothing more is read or digested.
struct ChecksumVerifyHandlers {
    // Each entry's verdict, in line order.
    std::function<bool(const EntryCheck& check)> verdict;
    // A badly formed line, or one of an algorithm not computed here
    // (entry.line tells which), in line order among the verdicts.
    std::function<bool(const ChecksumLine& line)> badLine;
    // After the verdicts of each block, before the next read, which may
    // wait on a slow pipe.
    std::function<bool()> blockDone;
    // The checksum file could not be opened (nothing else follows), or a
    // read of it failed (the lines before the failure are still checked):
    // the system's error number.
    std::function<void(int error)> fileError;
};

struct ChecksumFileCheck {
    CheckTally tally;
    bool opened = false;
    bool readFailed = false;
    bool ended = false;  // a handler ended the check
};

// Checks the files checksumFile lists ("-": the list comes from standard
// input). A listed "-" is standard input, as in coreutils, unless the list
// itself comes from there; a relative name is read from the current folder
// first, else from the checksum file's folder (namesBesideList: only from
// there).
ChecksumFileCheck VerifyChecksumFile(const std::string& checksumFile, const ChecksumVerifyOptions& options,
                                     const ChecksumVerifyHandlers& handlers);

}  // namespace kelvash

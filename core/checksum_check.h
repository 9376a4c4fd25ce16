// Verifying the files a checksum file lists: the verdict of each line, the
// line printed for it and the summary, worded as sha256sum -c words them.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/checksum_file.h"
#include "core/digest_outcome.h"

namespace kelvash {

enum class CheckVerdict {
    Ok,
    Failed,          // read whole, another digest
    Unreadable,      // missing, or could not be opened or read
    MissingIgnored,  // missing, with --ignore-missing
};

// Digests compare without regard to the case of A-F (DigestsEqual).
CheckVerdict Verify(const ChecksumEntry& entry, const DigestOutcome& outcome, bool ignoreMissing);

// "NAME: OK\n", "NAME: FAILED\n" or "NAME: FAILED open or read\n"; a name
// holding a newline or a carriage return is escaped and the line starts with
// a backslash. Empty for MissingIgnored.
std::string CheckResultLine(std::string_view name, CheckVerdict verdict);

// What one checksum file came to.
struct CheckTally {
    size_t entries = 0;           // well-formed lines
    size_t malformed = 0;
    size_t unknownAlgorithm = 0;  // tag lines of an algorithm not computed here
    size_t ok = 0;
    size_t failed = 0;
    size_t unreadable = 0;
    size_t missingIgnored = 0;

    // Failed lines whose algorithm only the digest's length chose, and
    // those algorithms (by their place in the table, PositionOf).
    size_t failedFromLength = 0;
    std::bitset<kAlgorithmCount> lengthAlgorithms;

    void Add(CheckVerdict verdict);
    // The same, minding how the entry's algorithm was chosen.
    void Add(const ChecksumEntry& entry, CheckVerdict verdict);
    size_t Verified() const { return ok + failed + unreadable; }
};

struct CheckRules {
    bool ignoreMissing = false;
    bool strict = false;    // badly formed lines fail the check
    bool statusOnly = false;  // --status: no warnings but the one of no lines
};

// The closing messages for one checksum file (without the program's name
// in front), e.g. "WARNING: 2 computed checksums did NOT match". When
// every computed checksum failed and only their length chose the
// algorithm, each other algorithm of that length is named with the -a
// that chooses it (40 digits: SHA-1, or RIPEMD-160).
std::vector<std::string> CheckSummary(const CheckTally& tally, std::string_view checksumFile,
                                      const CheckRules& rules);

// Whether the checksum file passes: well-formed lines, at least one file
// verified, every one of them OK, and with --strict no bad line.
bool CheckPassed(const CheckTally& tally, const CheckRules& rules);

}  // namespace kelvash

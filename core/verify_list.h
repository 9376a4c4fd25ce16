// A checksum file checked for the window's list: one row per entry, in
// line order, with where its file was read, the expected digest and the
// verdict, and the counts the status pane shows. The check itself is
// VerifyChecksumFile's; this only keeps what the list shows, so a huge
// checksum file costs one row per entry and nothing more (bad lines are
// counted, not kept).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/checksum_check.h"
#include "core/checksum_verify.h"

namespace kelvash {

enum class EntryVerdict { Match, Mismatch, Missing, Unreadable };

struct VerifiedEntry {
    std::string path;       // where its file was read (bytes as listed, joined to the list's folder)
    AlgorithmId algorithm{};
    std::string expected;   // the digest as the checksum file writes it
    std::string actual;     // the digest computed (upper case); empty when not read
    EntryVerdict verdict = EntryVerdict::Unreadable;
    std::string reason;     // why it was not read (FailureText); empty otherwise
    std::optional<uint64_t> size;  // its size, for a file that was read
    size_t line = 0;        // its line in the checksum file (1-based)
};

struct VerificationCounts {
    size_t match = 0;
    size_t mismatch = 0;
    size_t missing = 0;
    size_t unreadable = 0;

    void Add(EntryVerdict verdict);
    size_t Failing() const { return mismatch + missing + unreadable; }
};

struct ListVerification {
    std::string checksumFile;
    std::vector<VerifiedEntry> entries;
    VerificationCounts counts;
    CheckTally tally;        // as kelvash-cli -c counts: badly formed lines too
    bool opened = false;
    bool readFailed = false;
    bool ended = false;      // stopped on request
    int fileError = 0;       // the system's error number when not opened or a read failed

    // The first row that did not match, or -1.
    int FirstFailing() const;
    // kelvash-cli -c's closing warnings for this file (badly formed lines,
    // unknown algorithms, unreadable files, mismatches, none well formed).
    std::vector<std::string> Warnings() const;
};

struct ListVerifyOptions {
    // The algorithm of every untagged line; none: the checksum file's
    // name, else the digest's length (ChecksumFileAlgorithm).
    std::optional<AlgorithmId> algorithm;
    // As in ChecksumVerifyOptions (a window passes its progress here).
    std::function<void(std::span<const InputJob> jobs, const InputJobDone& done)> digest;
    // After each block of the checksum file; false stops the check there.
    // It may take the entries so far out of sofar.entries (a window that
    // lists them keeps them once, not twice); the counts stay.
    std::function<bool(ListVerification& sofar)> blockDone;
};

// Checks the files checksumFile lists, each name read from the checksum
// file's folder (so it works wherever the list lies), and keeps a row per
// entry.
ListVerification VerifyListFile(const std::string& checksumFile, const ListVerifyOptions& options = {});

// The verdict's word: 一致, 不一致, 見つかりません, 読めません.
std::string VerdictWord(EntryVerdict verdict);

// "検証: 一致 120、不一致 1、見つかりません 2", and "、読めません N" when
// any file could not be read.
std::string VerificationStatusText(const VerificationCounts& counts);

}  // namespace kelvash

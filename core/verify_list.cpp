/*
 * Verifies a checksum list and collects one row per entry. VerifyListFile calls VerifyChecksumFile
 * with handlers: each entry's verdict becomes a VerifiedEntry, with its verdict counted in counts;
 * a file error is stored; blockDone, if given, sees the partial result. After the run the tally
 * and the open, read and end flags are copied in, and Warnings summarises the tally for an opened
 * list.
 */
#include "core/verify_list.h"

#include <utility>

#include "core/checksum_kind.h"
#include "core/file_list.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

// Both Unreadable and MissingIgnored are told apart by the outcome: a missing file is Missing, any
// other failure Unreadable.
EntryVerdict VerdictOf(CheckVerdict verdict, const DigestOutcome& outcome)
{
    switch (verdict) {
    case CheckVerdict::Ok: return EntryVerdict::Match;
    case CheckVerdict::Failed: return EntryVerdict::Mismatch;
    case CheckVerdict::Unreadable:
    case CheckVerdict::MissingIgnored: break;
    }
    return outcome.Missing() ? EntryVerdict::Missing : EntryVerdict::Unreadable;
}

}  // namespace

void VerificationCounts::Add(EntryVerdict verdict)
{
    switch (verdict) {
    case EntryVerdict::Match: ++match; break;
    case EntryVerdict::Mismatch: ++mismatch; break;
    case EntryVerdict::Missing: ++missing; break;
    case EntryVerdict::Unreadable: ++unreadable; break;
    }
}

// Gives -1 when every row matches, including when there are no rows.
int ListVerification::FirstFailing() const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].verdict != EntryVerdict::Match) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> ListVerification::Warnings() const
{
    // A list that was never opened has no summary to give.
    if (!opened) return {};
    return CheckSummary(tally, checksumFile, CheckRules{});
}

ListVerification VerifyListFile(const std::string& checksumFile, const ListVerifyOptions& options)
{
    ListVerification result;
    result.checksumFile = checksumFile;

    ChecksumVerifyOptions verify;
    // An algorithm from the options wins; otherwise the list's file name decides.
    verify.algorithm = options.algorithm ? options.algorithm : ChecksumFileAlgorithm(checksumFile);
    verify.namesBesideList = true;
    verify.digest = options.digest;

    ChecksumVerifyHandlers handlers;
    handlers.verdict = [&](const EntryCheck& c) {
        VerifiedEntry row;
        row.path = c.path;
        row.algorithm = c.entry.algorithm;
        row.expected = c.entry.digest;
        row.actual = c.outcome.digest;
        row.verdict = VerdictOf(c.verdict, c.outcome);
        // A failed digest gets a reason and no size; only a readable, existing non-folder path has
        // its size queried.
        if (!c.outcome.Ok()) {
            row.reason = FailureText(c.outcome.errorCode);
        } else if (const FileInfo info = QueryFileInfo(c.path); info.exists && !info.isFolder) {
            row.size = info.size;  // the list shows it as for every other row
        }
        row.line = c.entry.line;
        result.counts.Add(row.verdict);
        result.entries.push_back(std::move(row));
        return true;
    };
    handlers.fileError = [&](int error) { result.fileError = error; };
    // The callback receives result by reference while rows are still being added, so it sees the
    // counts so far.
    if (options.blockDone) handlers.blockDone = [&] { return options.blockDone(result); };

    const ChecksumFileCheck check = VerifyChecksumFile(checksumFile, verify, handlers);
    result.tally = check.tally;
    result.opened = check.opened;
    result.readFailed = check.readFailed;
    result.ended = check.ended;
    return result;
}

std::string VerdictWord(EntryVerdict verdict)
{
    switch (verdict) {
    case EntryVerdict::Match: return texts::Translate("core", "一致");
    case EntryVerdict::Mismatch: return texts::Translate("core", "不一致");
    case EntryVerdict::Missing: return texts::Translate("core", "見つかりません");
    case EntryVerdict::Unreadable: break;
    }
    return texts::Translate("core", "読めません");
}

std::string VerificationStatusText(const VerificationCounts& counts)
{
    std::string text = texts::Format(texts::Translate("core", "検証: 一致 %1、不一致 %2、見つかりません %3"),
                                     {std::to_string(counts.match), std::to_string(counts.mismatch),
                                      std::to_string(counts.missing)});
    // The unreadable count is added only when nonzero, so the usual line shows three figures.
    if (counts.unreadable)
        text += texts::Format(texts::Translate("core", "、読めません %1"), {std::to_string(counts.unreadable)});
    return text;
}

}  // namespace kelvash

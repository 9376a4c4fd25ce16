// -c: every checksum file is read and parsed whole, its listed files are
// digested in order, and each gets its OK or FAILED line, then the file's
// summary goes to standard error.
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/modes.h"
#include "core/checksum_check.h"
#include "core/checksum_file.h"
#include "digest/io/io_error.h"
#include "platform/whole_file.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// The checksum file's content, or an errno. A pipe is read too, as the
// user named it (kelvash-cli -c <(sha256sum ...)); a folder is not.
// inFolder tells whether it is a file in a folder, whose names are taken
// from there.
int ReadChecksumFile(const std::string& file, std::string& text, bool& inFolder)
{
    text.clear();
    inFolder = false;
    if (file == "-") return platform::ReadStandardInputToEnd(text);
    return platform::ReadToEnd(file, text, &inFolder);
}

// Verifies one checksum file; false when it does not pass.
bool CheckOneFile(const Options& o, const std::string& file, Output& out)
{
    std::string text;
    bool inFolder = false;
    if (const int err = ReadChecksumFile(file, text, inFolder)) {
        ComplainAbout(file, EInOutError::TextForErrno(err));
        return false;
    }
    ChecksumParseOptions parse;
    parse.givenAlgorithm = o.algorithmGiven ? o.algorithm : -1;
    parse.sfvFirst = IsSfvFileName(file);
    const ChecksumList list = ParseChecksumText(text, parse);
    if (o.warn) {
        for (size_t line : list.malformedLines)
            ComplainAbout(file, texts::Format(texts::Translate("cli", "%1: チェックサム行の形式が正しくありません"), {std::to_string(line)}));
        for (size_t line : list.unknownAlgorithmLines)
            ComplainAbout(file, texts::Format(texts::Translate("cli", "%1: 対応していないアルゴリズムです"), {std::to_string(line)}));
    }

    CheckRules rules;
    rules.ignoreMissing = o.ignoreMissing;
    rules.strict = o.strict;
    rules.statusOnly = o.status;
    CheckTally tally;
    tally.entries = list.entries.size();
    tally.malformed = list.malformedLines.size();
    tally.unknownAlgorithm = list.unknownAlgorithmLines.size();

    std::vector<DigestJob> jobs;
    jobs.reserve(list.entries.size());
    for (const ChecksumEntry& e : list.entries) jobs.push_back({ListedFilePath(inFolder ? file : "-", e.name), e.algorithm, false});
    DigestJobs(jobs, [&](size_t i, const DigestOutcome& outcome) {
        const CheckVerdict verdict = Verify(list.entries[i], outcome, o.ignoreMissing);
        tally.Add(verdict);
        // Why a file could not be read is told even with --status, as
        // coreutils tells it.
        if (verdict == CheckVerdict::Unreadable) ComplainAbout(jobs[i].path, FailureText(outcome.errorCode));
        if (o.status) return true;
        if (verdict == CheckVerdict::Ok && o.quiet) return true;
        return out.Write(CheckResultLine(jobs[i].path, verdict));
    });
    for (const std::string& line : CheckSummary(tally, file, rules)) Complain(line);
    return CheckPassed(tally, rules);
}

}  // namespace

int RunCheck(const Options& o)
{
    std::vector<std::string> files = o.paths;
    if (files.empty()) files.push_back("-");
    Output out(o.outputFile);
    int status = 0;
    for (const std::string& file : files) {
        if (!CheckOneFile(o, file, out)) status = 1;
        if (out.Failed()) break;
    }
    if (!out.Finish()) status = 1;
    return status;
}

}  // namespace kelvash::cli

// -c: every checksum file is checked as core/checksum_verify.h reads it,
// a block at a time; each listed file gets its OK or FAILED line, in line
// order with the warnings of -w, so the first verdict comes before the list
// ends. Then the file's summary goes to standard error.
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/modes.h"
#include "cli/progress.h"
#include "core/checksum_check.h"
#include "core/checksum_verify.h"
#include "digest/io/io_error.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// Checks one checksum file; false when it does not pass.
bool CheckFile(const Options& o, const std::string& file, Output& out, Progress& progress)
{
    CheckRules rules;
    rules.ignoreMissing = o.ignoreMissing;
    rules.strict = o.strict;
    rules.statusOnly = o.status;

    ChecksumVerifyOptions options;
    if (o.algorithmGiven) options.algorithm = o.algorithm;
    options.ignoreMissing = o.ignoreMissing;
    options.digest = [&](std::span<const InputJob> jobs, const InputJobDone& done) {
        DigestJobs(jobs, done, &progress);
    };

    ChecksumVerifyHandlers handlers;
    handlers.verdict = [&](const EntryCheck& c) {
        // Why a file could not be read is told even with --status, as
        // coreutils tells it.
        if (c.verdict == CheckVerdict::Unreadable) ComplainAbout(c.path, FailureText(c.outcome.errorCode));
        if (o.status || (c.verdict == CheckVerdict::Ok && o.quiet)) return true;
        return out.Write(CheckResultLine(c.path, c.verdict));
    };
    if (o.warn) {
        handlers.badLine = [&](const ChecksumLine& line) {
            const char* text = line.kind == ChecksumLineKind::UnknownAlgorithm
                                   ? TEXT_NOOP("cli", "%1: 対応していないアルゴリズムです")
                                   : TEXT_NOOP("cli", "%1: チェックサム行の形式が正しくありません");
            ComplainAbout(file, texts::Format(texts::Translate("cli", text), {std::to_string(line.entry.line)}));
            return true;
        };
    }
    handlers.blockDone = [&] { return out.Flush(); };
    handlers.fileError = [&](int error) { ComplainAbout(file, EInOutError::TextForErrno(error)); };

    const ChecksumFileCheck check = VerifyChecksumFile(file, options, handlers);
    if (!check.opened) return false;
    for (const std::string& line : CheckSummary(check.tally, file, rules)) Complain(line);
    return !check.readFailed && CheckPassed(check.tally, rules);
}

}  // namespace

int RunCheck(const Options& o)
{
    std::vector<std::string> files = o.paths;
    if (files.empty()) files.push_back("-");
    Output out(o.outputFile);
    Progress progress(0, 0);
    int status = 0;
    for (const std::string& file : files) {
        if (!CheckFile(o, file, out, progress)) status = 1;
        if (out.Failed()) break;
    }
    if (!out.Finish()) status = 1;
    return status;
}

}  // namespace kelvash::cli

// -c: every checksum file is read as it comes, one block at a time, never
// whole; the files named by the lines of a block are digested and each
// gets its OK or FAILED line, in line order with the warnings of -w, so the
// first verdict comes before the list ends and memory stays the same
// however long the list is. Then the file's summary goes to standard error.
#include <memory>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/modes.h"
#include "cli/progress.h"
#include "core/checksum_check.h"
#include "core/checksum_file.h"
#include "digest/io/io_error.h"
#include "platform/file_handle.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// What is read of the checksum file at once. A pipe gives what it has, so
// a slow writer's lines are checked as they come.
constexpr size_t kReadBlock = size_t{1} << 16;

// One checksum file being checked.
class FileCheck {
public:
    FileCheck(const Options& o, const std::string& file, Output& out, Progress& progress)
        : o_(o), file_(file), out_(out), progress_(progress)
    {
        rules_.ignoreMissing = o.ignoreMissing;
        rules_.strict = o.strict;
        rules_.statusOnly = o.status;
    }

    // False when the file does not pass.
    bool Run();

private:
    // A line the reader has finished, queued in order.
    void Take(ChecksumLine&& line);
    // Digests the queued entries and writes their verdicts and the queued
    // warnings in line order; false once standard output has failed.
    bool Flush();
    void WarnAbout(size_t line, const char* text);

    const Options& o_;
    const std::string& file_;
    Output& out_;
    Progress& progress_;
    CheckRules rules_;
    CheckTally tally_;
    bool inFolder_ = false;  // a regular file: names may be taken from its folder

    // The queue: entries become jobs; a warning waits for the entries
    // before it (beforeJob is the number of jobs queued ahead of it).
    struct Warning {
        size_t beforeJob;
        std::string text;
    };
    std::vector<ChecksumEntry> entries_;
    std::vector<DigestJob> jobs_;
    std::vector<Warning> warnings_;
};

void FileCheck::WarnAbout(size_t line, const char* text)
{
    if (o_.warn) warnings_.push_back({jobs_.size(), texts::Format(texts::Translate("cli", text), {std::to_string(line)})});
}

void FileCheck::Take(ChecksumLine&& line)
{
    switch (line.kind) {
    case ChecksumLineKind::Ignored: return;
    case ChecksumLineKind::Malformed:
        ++tally_.malformed;
        WarnAbout(line.entry.line, TEXT_NOOP("cli", "%1: チェックサム行の形式が正しくありません"));
        return;
    case ChecksumLineKind::UnknownAlgorithm:
        ++tally_.unknownAlgorithm;
        WarnAbout(line.entry.line, TEXT_NOOP("cli", "%1: 対応していないアルゴリズムです"));
        return;
    case ChecksumLineKind::Entry: break;
    }
    ++tally_.entries;
    ChecksumEntry& e = line.entry;
    // "-" is standard input, as in coreutils, unless the list itself comes
    // from there.
    if (e.name == "-" && file_ != "-")
        jobs_.push_back({"-", e.algorithm, true});
    else
        jobs_.push_back({inFolder_ ? FindListedFile(file_, e.name) : e.name, e.algorithm, false});
    entries_.push_back(std::move(e));
}

bool FileCheck::Flush()
{
    size_t warned = 0;
    const auto warnUpTo = [&](size_t job) {
        for (; warned < warnings_.size() && warnings_[warned].beforeJob <= job; ++warned)
            ComplainAbout(file_, warnings_[warned].text);
    };
    bool more = true;
    const DigestDone deliver = [&](size_t i, const DigestOutcome& outcome) {
        warnUpTo(i);
        const CheckVerdict verdict = Verify(entries_[i], outcome, o_.ignoreMissing);
        tally_.Add(entries_[i], verdict);
        // Why a file could not be read is told even with --status, as
        // coreutils tells it.
        if (verdict == CheckVerdict::Unreadable) ComplainAbout(jobs_[i].path, FailureText(outcome.errorCode));
        if (o_.status || (verdict == CheckVerdict::Ok && o_.quiet)) return true;
        more = out_.Write(CheckResultLine(jobs_[i].path, verdict));
        return more;
    };
    if (!jobs_.empty()) DigestJobs(jobs_, deliver, &progress_);
    if (more) warnUpTo(jobs_.size());
    entries_.clear();
    jobs_.clear();
    warnings_.clear();
    return more;
}

bool FileCheck::Run()
{
    platform::FileHandle input = platform::StandardInput();
    if (file_ != "-") {
        input = platform::OpenStreamForReading(file_, &inFolder_);
        if (input == platform::kNoFile) {
            ComplainAbout(file_, EInOutError::TextForErrno(platform::LastFileError()));
            return false;
        }
    }
    ChecksumParseOptions parse;
    parse.givenAlgorithm = o_.algorithmGiven ? o_.algorithm : -1;
    parse.sfvFirst = IsSfvFileName(file_);
    ChecksumReader reader(parse, [this](ChecksumLine&& line) { Take(std::move(line)); });

    bool readFailed = false;
    const std::unique_ptr<char[]> block(new char[kReadBlock]);
    for (bool more = true; more;) {
        const int64_t got = input == platform::kNoFile ? 0 : platform::ReadFile(input, block.get(), kReadBlock);
        if (got > 0) {
            reader.Feed(std::string_view(block.get(), static_cast<size_t>(got)));
        } else {
            if (got < 0) {
                readFailed = true;
                ComplainAbout(file_, EInOutError::TextForErrno(platform::LastFileError()));
            }
            reader.Finish();
            more = false;
        }
        // The verdicts so far go out before the next read, which may wait
        // on a slow pipe.
        if (!Flush() || !out_.Flush()) break;
    }
    if (file_ != "-") platform::CloseFile(input);
    for (const std::string& line : CheckSummary(tally_, file_, rules_)) Complain(line);
    return !readFailed && CheckPassed(tally_, rules_);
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
        if (!FileCheck(o, file, out, progress).Run()) status = 1;
        if (out.Failed()) break;
    }
    if (!out.Finish()) status = 1;
    return status;
}

}  // namespace kelvash::cli

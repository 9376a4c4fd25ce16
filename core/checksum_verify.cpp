#include "core/checksum_verify.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

// What is read of the checksum file at once. A pipe gives what it has, so
// a slow writer's lines are checked as they come.
constexpr size_t kReadBlock = size_t{1} << 16;

// One checksum file being checked.
class FileCheck {
public:
    FileCheck(const std::string& file, const ChecksumVerifyOptions& options, const ChecksumVerifyHandlers& handlers)
        : file_(file), options_(options), handlers_(handlers)
    {
    }

    ChecksumFileCheck Run();

private:
    // A line the reader has finished, queued in order.
    void Take(ChecksumLine&& line);
    // Digests the queued entries and hands on their verdicts and the queued
    // bad lines in line order; false once a handler has ended the check.
    bool Flush();
    bool BadLinesUpTo(size_t job);
    // Where a listed name is read from.
    std::string PathOf(const std::string& name) const;

    const std::string& file_;
    const ChecksumVerifyOptions& options_;
    const ChecksumVerifyHandlers& handlers_;
    ChecksumFileCheck result_;
    bool inFolder_ = false;  // a regular file: names may be taken from its folder

    // The queue: entries become jobs; a bad line waits for the entries
    // before it (beforeJob is the number of jobs queued ahead of it).
    struct BadLine {
        size_t beforeJob;
        ChecksumLine line;
    };
    std::vector<ChecksumEntry> entries_;
    std::vector<InputJob> jobs_;
    std::vector<BadLine> badLines_;
    size_t badLinesDone_ = 0;
};

void FileCheck::Take(ChecksumLine&& line)
{
    switch (line.kind) {
    case ChecksumLineKind::Ignored: return;
    case ChecksumLineKind::Malformed: ++result_.tally.malformed; break;
    case ChecksumLineKind::UnknownAlgorithm: ++result_.tally.unknownAlgorithm; break;
    case ChecksumLineKind::Entry: {
        ++result_.tally.entries;
        ChecksumEntry& e = line.entry;
        if (e.name == "-" && file_ != "-")
            jobs_.push_back({{"-", e.algorithm}, InputJob::Source::StandardInput});
        else
            jobs_.push_back({{PathOf(e.name), e.algorithm}});
        entries_.push_back(std::move(e));
        return;
    }
    }
    if (handlers_.badLine) badLines_.push_back({jobs_.size(), std::move(line)});
}

std::string FileCheck::PathOf(const std::string& name) const
{
    if (!inFolder_) return name;
    return options_.namesBesideList ? ListedFilePath(file_, name) : FindListedFile(file_, name);
}

bool FileCheck::BadLinesUpTo(size_t job)
{
    for (; badLinesDone_ < badLines_.size() && badLines_[badLinesDone_].beforeJob <= job; ++badLinesDone_)
        if (!handlers_.badLine(badLines_[badLinesDone_].line)) return false;
    return true;
}

// Entry i's share of the outcome of the read it was given to: the main
// digest (slot 0) or one of the further algorithms'.
DigestOutcome EntryOutcome(const DigestOutcome& read, size_t slot)
{
    DigestOutcome out;
    out.errorCode = read.errorCode;
    if (read.Ok()) out.digest = slot == 0 ? read.digest : read.more.at(slot - 1);
    return out;
}

bool FileCheck::Flush()
{
    // Entries that name a file already named in this block share its read,
    // whatever their algorithms: each file is read once.
    struct Share {
        size_t read;
        size_t slot;  // 0: the read's algorithm, else its more[slot - 1]
    };
    std::vector<InputJob> reads;
    std::vector<Share> shares;
    std::unordered_map<std::string_view, size_t> byPath;
    for (const InputJob& job : jobs_) {
        const auto known = job.source == InputJob::Source::File ? byPath.find(job.file.path) : byPath.end();
        if (known == byPath.end()) {
            if (job.source == InputJob::Source::File) byPath.emplace(job.file.path, reads.size());
            shares.push_back({reads.size(), 0});
            reads.push_back(job);
            continue;
        }
        FileJob& read = reads[known->second].file;
        size_t slot = 0;
        if (read.algorithm != job.file.algorithm) {
            const auto it = std::find(read.more.begin(), read.more.end(), job.file.algorithm);
            slot = static_cast<size_t>(it - read.more.begin()) + 1;
            if (it == read.more.end()) read.more.push_back(job.file.algorithm);
        }
        shares.push_back({known->second, slot});
    }

    bool more = true;
    std::vector<DigestOutcome> outcomes(reads.size());
    size_t next = 0;  // the next entry to hand on
    const InputJobDone done = [&](size_t r, const DigestOutcome& outcome) {
        outcomes[r] = outcome;
        // Every read up to r is done: the entries in line order until one
        // waits for a later read.
        for (; next < entries_.size() && shares[next].read <= r; ++next) {
            more = BadLinesUpTo(next);
            if (!more) return false;
            const DigestOutcome entryOutcome = EntryOutcome(outcomes[shares[next].read], shares[next].slot);
            const CheckVerdict verdict = Verify(entries_[next], entryOutcome, options_.ignoreMissing);
            result_.tally.Add(entries_[next], verdict);
            if (handlers_.verdict)
                more = handlers_.verdict({entries_[next], jobs_[next].file.path, entryOutcome, verdict});
            if (!more) return false;
        }
        return true;
    };
    if (!reads.empty()) {
        if (options_.digest)
            options_.digest(reads, done);
        else
            DigestInputJobs(reads, done);
    }
    if (more) more = BadLinesUpTo(jobs_.size());
    entries_.clear();
    jobs_.clear();
    badLines_.clear();
    badLinesDone_ = 0;
    return more;
}

ChecksumFileCheck FileCheck::Run()
{
    platform::FileHandle input = platform::StandardInput();
    if (file_ != "-") {
        input = platform::OpenStreamForReading(file_, &inFolder_);
        if (input == platform::kNoFile) {
            if (handlers_.fileError) handlers_.fileError(platform::LastFileError());
            return result_;
        }
    }
    result_.opened = true;
    ChecksumParseOptions parse;
    parse.givenAlgorithm = options_.algorithm;
    parse.sfvFirst = IsSfvFileName(file_);
    parse.nameExists = [this](const std::string& name) {
        return platform::StatPath(PathOf(name)).kind != platform::EntryKind::Missing;
    };
    ChecksumReader reader(parse, [this](ChecksumLine&& line) { Take(std::move(line)); });

    const std::unique_ptr<char[]> block(new char[kReadBlock]);
    for (bool more = true; more;) {
        const int64_t got = input == platform::kNoFile ? 0 : platform::ReadFile(input, block.get(), kReadBlock);
        if (got > 0) {
            reader.Feed(std::string_view(block.get(), static_cast<size_t>(got)));
        } else {
            if (got < 0) {
                result_.readFailed = true;
                if (handlers_.fileError) handlers_.fileError(platform::LastFileError());
            }
            reader.Finish();
            more = false;
        }
        // The verdicts so far go out before the next read, which may wait
        // on a slow pipe.
        if (!Flush() || (handlers_.blockDone && !handlers_.blockDone())) {
            result_.ended = true;
            break;
        }
    }
    if (file_ != "-") platform::CloseFile(input);
    return result_;
}

}  // namespace

ChecksumFileCheck VerifyChecksumFile(const std::string& checksumFile, const ChecksumVerifyOptions& options,
                                     const ChecksumVerifyHandlers& handlers)
{
    return FileCheck(checksumFile, options, handlers).Run();
}

}  // namespace kelvash

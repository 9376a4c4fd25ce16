#include "cli/digest_loop.h"

#include <optional>

#include "cli/progress.h"
#include "core/parallel_digest.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kelvash::cli {

namespace {

// Files of one algorithm, several at once (each thread its own file), the
// outcomes handed to done in order: paths[i] is job first + i.
bool DigestFiles(const std::vector<std::string>& paths, int algorithm, size_t first, const DigestDone& done)
{
    bool more = true;
    ParallelDigestOptions options;
    options.fileInfo = false;
    DigestFilesInOrder(
        paths, algorithm,
        [&](size_t i, FileDigestOutcome& outcome) {
            more = done(first + i, OutcomeOf(outcome.result, outcome.error));
            return more;
        },
        options);
    return more;
}

// Standard input, or a pipe or device opened by its name (as sha256sum
// reads <(...) and /dev/stdin), read to its end.
DigestOutcome DigestStream(DigestEngines& engines, const DigestJob& job)
{
    if (job.standardInput) return DigestDescriptor(engines, platform::StandardInput(), job.algorithm);
    const platform::FileHandle input = platform::OpenStreamForReading(job.path);
    if (input == platform::kNoFile) {
        DigestOutcome failed;
        failed.errorCode = FailureCodeFromErrno(platform::LastFileError());
        return failed;
    }
    DigestOutcome outcome = DigestDescriptor(engines, input, job.algorithm);
    platform::CloseFile(input);
    return outcome;
}

}  // namespace

void DigestJobs(const std::vector<DigestJob>& jobs, const DigestDone& done, Progress* progress)
{
    const auto alone = [](const DigestJob& job) { return job.standardInput || job.stream; };
    std::vector<uint64_t> sizes(jobs.size(), 0);
    uint64_t total = 0;
    if (Progress::Wanted()) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!alone(jobs[i])) total += sizes[i] = platform::StatPath(jobs[i].path).size;
    }
    std::optional<Progress> own;
    if (progress)
        progress->AddFiles(jobs.size());
    else
        progress = &own.emplace(jobs.size(), total);
    const DigestDone counted = [&](size_t i, const DigestOutcome& outcome) {
        progress->FileDone(sizes[i]);
        return done(i, outcome);
    };
    DigestEngines engines;
    // Runs of files with one algorithm go together; streams alone.
    for (size_t at = 0; at < jobs.size();) {
        if (alone(jobs[at])) {
            if (!counted(at, DigestStream(engines, jobs[at]))) return;
            ++at;
            continue;
        }
        std::vector<std::string> paths;
        const size_t first = at;
        while (at < jobs.size() && !alone(jobs[at]) && jobs[at].algorithm == jobs[first].algorithm)
            paths.push_back(jobs[at++].path);
        if (!DigestFiles(paths, jobs[first].algorithm, first, counted)) return;
    }
}

}  // namespace kelvash::cli

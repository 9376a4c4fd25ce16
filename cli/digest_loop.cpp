#include "cli/digest_loop.h"


#include "cli/progress.h"
#include "core/parallel_digest.h"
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

}  // namespace

void DigestJobs(const std::vector<DigestJob>& jobs, const DigestDone& done)
{
    std::vector<uint64_t> sizes(jobs.size(), 0);
    uint64_t total = 0;
    if (Progress::Wanted()) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!jobs[i].standardInput) total += sizes[i] = platform::StatPath(jobs[i].path).size;
    }
    Progress progress(jobs.size(), total);
    const DigestDone counted = [&](size_t i, const DigestOutcome& outcome) {
        progress.FileDone(sizes[i]);
        return done(i, outcome);
    };
    DigestEngines engines;
    // Runs of files with one algorithm go together; standard input alone.
    for (size_t at = 0; at < jobs.size();) {
        if (jobs[at].standardInput) {
            if (!counted(at, DigestDescriptor(engines, platform::StandardInput(), jobs[at].algorithm))) return;
            ++at;
            continue;
        }
        std::vector<std::string> paths;
        const size_t first = at;
        while (at < jobs.size() && !jobs[at].standardInput && jobs[at].algorithm == jobs[first].algorithm)
            paths.push_back(jobs[at++].path);
        if (!DigestFiles(paths, jobs[first].algorithm, first, counted)) return;
    }
}

}  // namespace kelvash::cli

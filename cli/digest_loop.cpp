#include "cli/digest_loop.h"

#include <unistd.h>

#include "cli/progress.h"
#include "platform/posix/file_system.h"

namespace kelvash::cli {

namespace {

// Files of one algorithm, one after another: paths[i] is job first + i.
// This is the call to swap for a digest of several files at once; it must
// hand the outcomes to done in order.
bool DigestFiles(DigestEngines& engines, const std::vector<std::string>& paths, int algorithm, size_t first,
                 const DigestDone& done)
{
    for (size_t i = 0; i < paths.size(); ++i)
        if (!done(first + i, DigestFileOutcome(engines, paths[i], algorithm))) return false;
    return true;
}

}  // namespace

void DigestJobs(const std::vector<DigestJob>& jobs, const DigestDone& done)
{
    std::vector<uint64_t> sizes(jobs.size(), 0);
    uint64_t total = 0;
    if (Progress::Wanted()) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!jobs[i].standardInput) total += sizes[i] = posix::StatPath(jobs[i].path).size;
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
            if (!counted(at, DigestDescriptor(engines, STDIN_FILENO, jobs[at].algorithm))) return;
            ++at;
            continue;
        }
        std::vector<std::string> paths;
        const size_t first = at;
        while (at < jobs.size() && !jobs[at].standardInput && jobs[at].algorithm == jobs[first].algorithm)
            paths.push_back(jobs[at++].path);
        if (!DigestFiles(engines, paths, jobs[first].algorithm, first, counted)) return;
    }
}

}  // namespace kelvash::cli

#include "cli/digest_loop.h"

#include <unistd.h>

#include "cli/progress.h"
#include "platform/posix/file_system.h"

namespace kelvash::cli {

void DigestJobs(const std::vector<DigestJob>& jobs,
                const std::function<bool(size_t index, const DigestOutcome& outcome)>& done)
{
    std::vector<uint64_t> sizes(jobs.size(), 0);
    uint64_t total = 0;
    if (Progress::Wanted()) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!jobs[i].standardInput) total += sizes[i] = posix::StatPath(jobs[i].path).size;
    }
    Progress progress(jobs.size(), total);
    DigestEngines engines;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const DigestJob& job = jobs[i];
        progress.FileStarts(sizes[i]);
        const DigestOutcome outcome =
            job.standardInput ? DigestDescriptor(engines, STDIN_FILENO, job.algorithm, &progress.Streamed())
                              : DigestFileOutcome(engines, job.path, job.algorithm);
        progress.FileDone(sizes[i]);
        if (!done(i, outcome)) return;
    }
}

}  // namespace kelvash::cli

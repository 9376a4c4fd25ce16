/*
 * Digests every job in order while keeping a progress line. It sums the file sizes only when a
 * progress line is wanted, either makes its own Progress or adds the jobs to the caller's, and
 * counts each job as done before passing it to done.
 */
#include "cli/digest_loop.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/progress.h"
#include "platform/file_system.h"

namespace kelvash::cli {

void DigestJobs(std::span<const InputJob> jobs, const InputJobDone& done, Progress* progress)
{
    // Sizes stay 0 for jobs read alone and when no progress line is wanted, so FileDone adds no
    // bytes for them.
    std::vector<uint64_t> sizes(jobs.size(), 0);
    uint64_t total = 0;
    if (Progress::Wanted()) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!jobs[i].Alone()) total += sizes[i] = platform::StatPath(jobs[i].file.path).size;
    }
    // own lives until the function returns, which keeps the progress pointer valid through
    // DigestInputJobs.
    std::optional<Progress> own;
    if (progress)
        progress->AddFiles(jobs.size());
    else
        progress = &own.emplace(jobs.size(), total);
    DigestInputJobs(jobs, [&](size_t i, const DigestOutcome& outcome) {
        progress->FileDone(sizes[i]);
        return done(i, outcome);
    });
}

}  // namespace kelvash::cli

#include "core/input_jobs.h"

#include <string>
#include <vector>

#include "platform/file_handle.h"

namespace kelvash {

namespace {

// Standard input, or a pipe or device opened by its name (as sha256sum
// reads <(...) and /dev/stdin), read to its end.
DigestOutcome DigestStream(DigestEngines& engines, const InputJob& job)
{
    if (job.source == InputJob::Source::StandardInput)
        return DigestDescriptor(engines, platform::StandardInput(), job.file.algorithm, nullptr, job.file.more);
    const platform::FileHandle input = platform::OpenStreamForReading(job.file.path);
    if (input == platform::kNoFile) {
        DigestOutcome failed;
        failed.errorCode = FailureCodeFromErrno(platform::LastFileError());
        return failed;
    }
    DigestOutcome outcome = DigestDescriptor(engines, input, job.file.algorithm, nullptr, job.file.more);
    platform::CloseFile(input);
    return outcome;
}

// Files, several at once (each thread its own file), the outcomes handed to
// done in order: files[i] is job first + i.
bool DigestFiles(const std::vector<FileJob>& files, size_t first, const InputJobDone& done,
                 ParallelDigestOptions options)
{
    bool more = true;
    options.fileInfo = false;
    DigestJobsInOrder(
        files,
        [&](size_t i, FileDigestOutcome& outcome) {
            more = done(first + i, OutcomeOf(outcome.result, outcome.more, outcome.error));
            return more;
        },
        options);
    return more;
}

}  // namespace

void DigestInputJobs(std::span<const InputJob> jobs, const InputJobDone& done, const ParallelDigestOptions& options)
{
    DigestEngines engines;
    for (size_t at = 0; at < jobs.size();) {
        if (jobs[at].Alone()) {
            if (!done(at, DigestStream(engines, jobs[at]))) return;
            ++at;
            continue;
        }
        // Every file up to the next stream goes in one run, whatever its
        // algorithm.
        std::vector<FileJob> files;
        const size_t first = at;
        for (; at < jobs.size() && !jobs[at].Alone(); ++at) files.push_back(jobs[at].file);
        if (!DigestFiles(files, first, done, options)) return;
    }
}

}  // namespace kelvash

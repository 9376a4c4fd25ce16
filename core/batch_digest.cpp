/*
 * DigestOneJob digests one job into slot k. A job with one algorithm goes through FileDigest. A
 * job with more goes through MultiDigest, and the first result is split off from the rest. Any
 * exception is recorded as that slot's failure. OneByOne runs its jobs one after another on a
 * single set of engines, until the slots report a stop.
 */
#include "core/batch_digest.h"

#include "core/multi_digest.h"

#include <utility>

namespace kelvash {

namespace {

class OneByOne final : public BatchDigest {
public:
    explicit OneByOne(TReadControl* control) { engines_.SetReadControl(control); }

    void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
    {
        for (size_t k = 0; k < jobs.size() && !slots.Stopped(); ++k) DigestOneJob(engines_, jobs[k], k, slots);
    }

private:
    DigestEngines engines_;
};

}  // namespace

void DigestOneJob(DigestEngines& engines, const FileJob& job, size_t k, JobSlots& slots)
{
    // Each job's read is tied to its own slot's gate before the file is opened.
    engines.SetOpenedFileGate(slots.Gate(k));
    try {
        if (job.more.empty()) return slots.Done(k, engines.FileDigest(job.path, job.algorithm));
        // Puts job.algorithm first, ahead of job.more, and the result at the front is passed on as
        // the main digest.
        std::vector<AlgorithmId> ids{job.algorithm};
        ids.insert(ids.end(), job.more.begin(), job.more.end());
        std::vector<DigestResult> results = MultiDigest(engines, job.path, ids);
        DigestResult first = std::move(results.front());
        results.erase(results.begin());
        slots.DoneWithMore(k, std::move(first), std::move(results));
    } catch (...) {
        slots.Failed(k, std::current_exception());
    }
}

// The engines get control, through which a stop reaches the file being read.
std::unique_ptr<BatchDigest> OneByOneDigest(TReadControl* control) { return std::make_unique<OneByOne>(control); }

}  // namespace kelvash

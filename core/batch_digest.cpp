#include "core/batch_digest.h"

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
    engines.SetOpenedFileGate(slots.Gate(k));
    DigestResult result;
    try {
        result = engines.FileDigest(job.path, job.algorithm);
    } catch (...) {
        slots.Failed(k, std::current_exception());
        return;
    }
    slots.Done(k, std::move(result));
}

std::unique_ptr<BatchDigest> OneByOneDigest(TReadControl* control) { return std::make_unique<OneByOne>(control); }

}  // namespace kelvash

#include "core/batch_digest.h"

#include <utility>

namespace kelvash {

namespace {

class OneByOne final : public BatchDigest {
public:
    explicit OneByOne(TReadControl* control) { engines_.SetReadControl(control); }

    void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
    {
        for (size_t k = 0; k < jobs.size() && !slots.Stopped(); ++k) {
            engines_.SetOpenedFileGate(slots.Gate(k));
            DigestResult result;
            try {
                result = engines_.FileDigest(jobs[k].path, jobs[k].algorithm);
            } catch (...) {
                slots.Failed(k, std::current_exception());
                continue;
            }
            slots.Done(k, std::move(result));
        }
    }

private:
    DigestEngines engines_;
};

}  // namespace

std::unique_ptr<BatchDigest> OneByOneDigest(TReadControl* control) { return std::make_unique<OneByOne>(control); }

}  // namespace kelvash

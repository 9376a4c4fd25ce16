// The jobs a thread of a parallel digest has taken, as its batch digest
// sees them: each job's gate at the disk, and its outcome written to its
// slot of the ordered delivery and handed back, together while jobs are
// quick, as they come once one takes long (a large or an uncached file).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <vector>

#include "core/batch_digest.h"
#include "core/digest_job.h"
#include "core/disk_turns.h"
#include "core/ordered_delivery.h"

namespace kelvash {

class JobTake final : public JobSlots {
public:
    // A file of this size or more takes a millisecond or more to read:
    // the results held back are handed on before it is read, so rows of
    // small files listed before a large one do not wait for it.
    static constexpr uint64_t kLongFile = uint64_t{1} << 20;

    // turns null: no gates (the calling thread digests alone), and a file's
    // info is taken before its digest, as FillList takes it; with gates the
    // size is the one the file had when it was opened.
    JobTake(std::span<const FileJob> jobs, OrderedDelivery& delivery, DiskTurns* turns, bool fileInfo);
    JobTake(const JobTake&) = delete;  // its gates point back at it
    JobTake& operator=(const JobTake&) = delete;

    // Takes the jobs [first, first + count), at most TakeSize::kMost.
    void Begin(size_t first, size_t count);
    size_t First() const { return first_; }
    size_t DoneCount() const { return done_; }
    // Whether job i (of the whole list) is in this take and done.
    bool Finished(size_t i) const { return i >= first_ && i - first_ < count_ && finished_[i - first_]; }
    // Called after every hand-back, on the digesting thread: the calling
    // thread digesting alone delivers what is ready from there.
    void WhenHandedBack(std::function<void()> then) { handedBack_ = std::move(then); }

    TOpenedFileGate* Gate(size_t k) override;
    bool HoldsDisk(size_t k) const override { return k < count_ && !gates_.empty() && gates_[k].Holding(); }
    void Done(size_t k, DigestResult result) override;
    void DoneWithMore(size_t k, DigestResult result, std::vector<DigestResult> more) override;
    void Failed(size_t k, std::exception_ptr error) override;
    bool Stopped() const override { return delivery_.Stopped(); }
    void Progress() override;

    // Every job not yet done fails with error.
    void FailRest(const std::exception_ptr& error);
    // After the batch digest: what is left is handed back. A job it left
    // undone is a fault of the digest, which ends a fill there (unless the
    // run stopped: then nobody waits for it). Gives the number of jobs done.
    size_t End();

private:
    using Clock = std::chrono::steady_clock;
    const FileJob& Job(size_t k) const { return jobs_[first_ + k]; }
    bool Open(size_t k) const { return k < count_ && !finished_[k]; }
    void Finish(size_t k, FileDigestOutcome outcome);
    void HandBack();

    // Job k's gate as its digest sees it: the disk's, and a long file's
    // opening hands back what is held.
    class LongFileWatch final : public TOpenedFileGate {
    public:
        LongFileWatch(JobTake& take, DiskTurns::Gate& gate) : take_(take), gate_(gate) {}
        bool Opened(platform::FileHandle file, uint64_t size, uint64_t device) override;

    private:
        JobTake& take_;
        DiskTurns::Gate& gate_;
    };

    const std::span<const FileJob> jobs_;
    OrderedDelivery& delivery_;
    const bool fileInfo_;
    std::vector<DiskTurns::Gate> gates_;  // gates_[k] for job first_ + k
    std::vector<LongFileWatch> watches_;  // watches_[k] passes gates_[k]
    size_t first_ = 0;
    size_t count_ = 0;
    size_t done_ = 0;
    std::vector<bool> finished_;
    std::vector<size_t> pending_;  // done, not yet handed back
    Clock::time_point since_;      // of the last hand-back
    std::function<void()> handedBack_;
};

}  // namespace kelvash

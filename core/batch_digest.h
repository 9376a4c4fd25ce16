// What a thread of a parallel digest calls: a digest over a batch of jobs
// that hands each job's result back on its own. The default digests the
// jobs one after another; a digest that reads several files together can
// finish them in any order.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/digest_job.h"
#include "digest/file_digest.h"
#include "digest/io/read_control.h"

namespace kelvash {

// Where a batch digest takes what each job needs and leaves what it came
// to. k is the job's place in the batch.
class JobSlots {
public:
    virtual ~JobSlots() = default;
    // The gate job k's file must pass between its opening and its first
    // read (the rotating-disk turns wait there); null where none waits.
    // On a rotating disk a gate holds the disk until its job is done, and
    // a later job's gate waits for it: a digest that opens several files
    // before it finishes one must not wait in one gate for another.
    virtual TOpenedFileGate* Gate(size_t k) = 0;
    // Whether job k's file, open and past its gate, holds the turn at a
    // rotating disk: no other file may be opened until it is done.
    virtual bool HoldsDisk(size_t k) const
    {
        static_cast<void>(k);
        return false;
    }
    // Job k is done: its result, or what its digest raised. Once per job,
    // in any order, on the thread that called the batch digest.
    virtual void Done(size_t k, DigestResult result) = 0;
    // The same for a job with further algorithms: their results in the
    // order of FileJob::more. Slots that keep only one drop them.
    virtual void DoneWithMore(size_t k, DigestResult result, std::vector<DigestResult> more)
    {
        static_cast<void>(more);
        Done(k, std::move(result));
    }
    virtual void Failed(size_t k, std::exception_ptr error) = 0;
    // A digest that may run long between two results (a large file left in
    // one lane, the others done) calls this now and then: results held
    // back to be handed on together go on once they have waited a while,
    // so the rows of small files do not wait for a large one.
    virtual void Progress() {}
    // The run has stopped: jobs not begun are left undone.
    virtual bool Stopped() const = 0;
};

// Digests a batch of jobs on the calling thread; each thread has one of its
// own, as engines keep state while they run. A job left without Done or
// Failed when it returns, and the run not stopped, ends the run there.
class BatchDigest {
public:
    virtual ~BatchDigest() = default;
    virtual void Digest(std::span<const FileJob> jobs, JobSlots& slots) = 0;
    // The fewest jobs a take should hold to keep this digest busy (files
    // read side by side need several at once).
    virtual size_t FilesAtOnce() const { return 1; }
};

// Job k alone with engines (set to its gate), its result or failure handed
// to slots; a job with further algorithms is read once for all of them
// (MultiDigest).
void DigestOneJob(DigestEngines& engines, const FileJob& job, size_t k, JobSlots& slots);

// The default: one job after another, each read from start to end with
// DigestEngines of the digest's own, which check control's stop and count
// its bytes (null: none).
std::unique_ptr<BatchDigest> OneByOneDigest(TReadControl* control);

}  // namespace kelvash

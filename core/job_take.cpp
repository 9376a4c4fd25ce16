/*
 * JobTake collects the outcomes of one take of jobs for a thread's batch digest. Begin arms each
 * job's disk gate or, with no gates, reads file info up front. The digest then reports each job
 * through Done, DoneWithMore or Failed, which all go through Finish: it writes the outcome to the
 * job's delivery slot and queues the index in pending_. Pending indices are handed back when
 * TakeSize::kTime has passed, when a file of kLongFile bytes or more opens, and at End. End must
 * follow the batch digest.
 */
#include "core/job_take.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "core/take_size.h"

namespace kelvash {

namespace {

std::vector<DiskTurns::Gate> GatesOf(DiskTurns* turns)
{
    if (!turns) return {};
    // Every gate is made once here on the same DiskTurns, one per possible job of a take, and each
    // Begin reuses them.
    return std::vector<DiskTurns::Gate>(TakeSize::kMost, DiskTurns::Gate(*turns));
}

}  // namespace

JobTake::JobTake(std::span<const FileJob> jobs, OrderedDelivery& delivery, DiskTurns* turns, bool fileInfo)
    : jobs_(jobs), delivery_(delivery), fileInfo_(fileInfo), gates_(GatesOf(turns))
{
    watches_.reserve(gates_.size());
    // Gate hands out pointers into watches_, and each watch refers to its gate, so both vectors
    // must keep their size from here on.
    for (DiskTurns::Gate& gate : gates_) watches_.emplace_back(*this, gate);
    pending_.reserve(TakeSize::kMost);
    finished_.reserve(TakeSize::kMost);
}

void JobTake::Begin(size_t first, size_t count)
{
    first_ = first;
    count_ = count;
    done_ = 0;
    // finished_ is sized to this take's count, and Open and Finished index it by k.
    finished_.assign(count, false);
    since_ = Clock::now();
    for (size_t k = 0; k < count; ++k) {
        if (!gates_.empty()) {
            // count must not exceed TakeSize::kMost, which is the number of gates.
            gates_[k].Expect(first + k, Job(k).path);
        } else if (fileInfo_) {
            delivery_.Slot(first + k).info = QueryFileInfo(Job(k).path);
        }
    }
}

// Null when k is outside the take or when there are no gates; the digest then opens the file with
// no gate.
TOpenedFileGate* JobTake::Gate(size_t k) { return k < count_ && !watches_.empty() ? &watches_[k] : nullptr; }

bool JobTake::LongFileWatch::Opened(platform::FileHandle file, uint64_t size, uint64_t device)
{
    const bool go = gate_.Opened(file, size, device);
    // Only when something is pending: the results held back are handed on before a file of 1 MiB
    // or more is read, and since_ restarts the timer from here.
    if (go && size >= kLongFile && !take_.pending_.empty()) {
        take_.HandBack();
        take_.since_ = Clock::now();
    }
    return go;
}

void JobTake::Done(size_t k, DigestResult result)
{
    if (!Open(k)) return;
    FileDigestOutcome outcome;
    outcome.result = std::move(result);
    Finish(k, std::move(outcome));
}

void JobTake::DoneWithMore(size_t k, DigestResult result, std::vector<DigestResult> more)
{
    if (!Open(k)) return;
    FileDigestOutcome outcome;
    outcome.result = std::move(result);
    outcome.more = std::move(more);
    Finish(k, std::move(outcome));
}

void JobTake::Failed(size_t k, std::exception_ptr error)
{
    if (!Open(k)) return;
    FileDigestOutcome outcome;
    KeepFailure(outcome, Job(k).algorithm, std::move(error));
    Finish(k, std::move(outcome));
}

void JobTake::FailRest(const std::exception_ptr& error)
{
    for (size_t k = 0; k < count_; ++k) Failed(k, error);
}

size_t JobTake::End()
{
    // A job the digest never reported still gets an outcome, as a failure, unless the run stopped
    // and nobody waits for it.
    if (done_ < count_ && !Stopped()) {
        FailRest(std::make_exception_ptr(std::logic_error("a file was left without its digest")));
    }
    // Jobs that never finished still get their gate's Done, as Finish gives it for each finished
    // one.
    for (size_t k = 0; k < count_ && !gates_.empty(); ++k) {
        if (!finished_[k]) gates_[k].Done();
    }
    HandBack();
    return done_;
}

void JobTake::Finish(size_t k, FileDigestOutcome outcome)
{
    const size_t i = first_ + k;
    FileDigestOutcome& slot = delivery_.Slot(i);
    if (gates_.empty()) {
        outcome.info = slot.info;
    } else {
        DiskTurns::Gate& gate = gates_[k];
        gate.Done();
        // A path that could not be opened is looked at now.
        if (fileInfo_) {
            // If the info query throws, the outcome becomes a failure of the job's algorithm
            // instead of leaving Finish.
            try {
                const std::optional<uint64_t> size = gate.OpenedSize();
                outcome.info = size ? FileInfo{true, false, *size} : QueryFileInfo(Job(k).path);
            } catch (...) {
                KeepFailure(outcome, Job(k).algorithm, std::current_exception());
            }
        }
    }
    slot = std::move(outcome);
    finished_[k] = true;
    ++done_;
    pending_.push_back(i);
    // The last job does not call Progress, because End hands back whatever is left.
    if (done_ < count_) Progress();
}

void JobTake::Progress()
{
    if (pending_.empty()) return;
    const Clock::time_point now = Clock::now();
    // For example, results finishing before since_ + kTime only pile up in pending_, and the first
    // one to finish after it sends them all at once.
    if (now - since_ > TakeSize::kTime) {
        HandBack();
        since_ = now;
    }
}

void JobTake::HandBack()
{
    delivery_.HandBack(pending_);
    pending_.clear();
    if (handedBack_) handedBack_();
}

}  // namespace kelvash

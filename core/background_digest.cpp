/*
 * Runs a list of file jobs on a thread of its own and queues each outcome in waiting_ for a taker
 * on another thread. The constructor points the options at progress_, so the reading can be
 * stopped and counted, then starts RunAll and, if a thread is available, CountBytes. RunAll passes
 * each outcome to Hand, which blocks while kMostWaiting outcomes wait. Take drains the queue. Stop
 * sets the stop flag and wakes both condition variables, and the destructor calls Stop and then
 * Wait.
 */
#include "core/background_digest.h"

#include <chrono>
#include <system_error>

#include "platform/file_system.h"
#include "platform/thread_priority.h"

namespace kelvash {

BackgroundDigest::BackgroundDigest(std::vector<FileJob> jobs, std::function<void()> notify,
                                   ParallelDigestOptions options)
    : BackgroundDigest(std::move(jobs), Reads::Digests, std::move(notify), std::move(options))
{
}

BackgroundDigest::BackgroundDigest(std::vector<FileJob> jobs, Reads reads, std::function<void()> notify,
                                   ParallelDigestOptions options)
    : jobs_(std::move(jobs)), reads_(reads), notify_(std::move(notify)), options_(std::move(options))
{
    // Set before thread_ starts, since RunAll passes options_ to the digest calls.
    options_.control = &progress_.reading;
    options_.knownBytes = &progress_.bytesCached;
    progress_.filesTotal = jobs_.size();
    thread_ = std::thread([this] { RunAll(); });
    try {
        counter_ = std::thread([this] { CountBytes(); });
    } catch (const std::system_error&) {
        // No thread: the progress goes without the byte total.
    }
}

BackgroundDigest::~BackgroundDigest()
{
    Stop();
    Wait();
}

void BackgroundDigest::Stop()
{
    progress_.reading.stop = true;
    // Notifying under the mutex keeps a waiter that has just found no stop from going to sleep and
    // missing this wake.
    std::lock_guard lock(mutex_);
    room_.notify_all();
    endedOrStopped_.notify_all();
}

void BackgroundDigest::Wait()
{
    if (thread_.joinable()) thread_.join();
    if (counter_.joinable()) counter_.join();
}

void BackgroundDigest::CountBytes()
{
    {
        std::unique_lock lock(mutex_);
        // Waits up to kCountBytesAfterMs. If the run ends or is stopped in that time, no file is
        // stat'ed.
        if (endedOrStopped_.wait_for(lock, std::chrono::milliseconds(kCountBytesAfterMs),
                                     [this] { return ended_ || StopAsked(); }))
            return;
    }
    platform::RunNicer(kNicer);
    uint64_t total = 0;
    for (const FileJob& job : jobs_) {
        // Checked for each file, so a long list stops being counted soon after a stop or the end.
        if (StopAsked() || Ended()) return;
        const platform::PathStatus status = platform::StatPath(job.path);
        // Only regular files add their size. Missing files and other kinds add nothing.
        if (status.kind == platform::EntryKind::File) total += status.size;
    }
    progress_.bytesTotal = total;
    progress_.bytesCounted = true;
}

bool BackgroundDigest::Ended()
{
    std::lock_guard lock(mutex_);
    return ended_;
}

bool BackgroundDigest::Take(std::vector<Delivered>& out)
{
    std::lock_guard lock(mutex_);
    for (Delivered& d : waiting_) out.push_back(std::move(d));
    waiting_.clear();
    // Wakes a Hand that is waiting for room in the queue.
    room_.notify_all();
    // Read under the same lock that emptied the queue, and ended_ is set only after the last Hand,
    // so true means nothing is left to take.
    return ended_;
}

void BackgroundDigest::RunAll()
{
    // Lowers this thread's priority by kNicer.
    platform::RunNicer(kNicer);  // and so the threads DigestJobsInOrder starts
    try {
        const DeliverDigest hand = [this](size_t i, FileDigestOutcome& outcome) { return Hand(i, outcome); };
        if (reads_ == Reads::Digests)
            DigestJobsInOrder(jobs_, hand, options_);
        else
            FileInfoInOrder(jobs_, hand, options_.fileInfo);
    } catch (...) {
        // No memory or no thread: the run ends with what was handed over.
    }
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        endedOrStopped_.notify_all();
    }
    // Called outside the lock. This is the once-per-run call that reports the end.
    notify_();
}

bool BackgroundDigest::Hand(size_t index, FileDigestOutcome& outcome)
{
    // A file ended by the stop is no outcome: its digest is missing.
    if (StopAsked()) return false;
    // Taken before the outcome is moved into the queue.
    const bool last = EndsFill(outcome);
    bool wasEmpty = false;
    {
        std::unique_lock lock(mutex_);
        // Waits while kMostWaiting outcomes are queued, until Take drains them or a stop comes.
        room_.wait(lock, [this] { return waiting_.size() < kMostWaiting || StopAsked(); });
        if (StopAsked()) return false;
        wasEmpty = waiting_.empty();
        waiting_.push_back({index, std::move(outcome)});
    }
    ++progress_.filesDone;
    // notify_ runs only when the queue goes from empty to not empty, so the taker hears once per
    // batch rather than once per file.
    if (wasEmpty) notify_();
    // False after an outcome that ends a fill, so the caller digests nothing more.
    return !last;
}

}  // namespace kelvash

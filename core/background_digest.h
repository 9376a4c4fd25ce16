// The digests of a list of files made on threads of their own
// (DigestFilesInOrder, collected on one more thread) and handed over in list
// order to whoever takes them, so the thread that shows them never waits
// for a file: it is told when outcomes wait, takes them, and can stop the
// run at any time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/digest_progress.h"
#include "core/parallel_digest.h"

namespace kelvash {

class BackgroundDigest {
public:
    struct Delivered {
        size_t index = 0;  // into the jobs
        FileDigestOutcome outcome;
    };

    // What a run reads of its jobs' files: their digests, or their info
    // only (the window with no algorithm selected: nothing is read, and the
    // jobs' algorithms are not looked at).
    enum class Reads { Digests, FileInfoOnly };

    // Starts digesting the jobs, each with its own algorithm. notify is
    // called on the digesting thread when outcomes come to wait where none
    // waited, and once when the run has ended; it must only pass the news
    // on. The run ends after the last file, after an outcome that ends a
    // fill (EndsFill, the CRC-32 error: nothing after it is digested), or
    // soon after Stop.
    BackgroundDigest(std::vector<FileJob> jobs, std::function<void()> notify, ParallelDigestOptions options = {});
    // The same, reading what reads says.
    BackgroundDigest(std::vector<FileJob> jobs, Reads reads, std::function<void()> notify,
                     ParallelDigestOptions options = {});
    // Stops the run and waits for its threads.
    ~BackgroundDigest();
    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // From any thread: the files being read end within a block, no file is
    // begun after them, and no outcome is handed over any more.
    void Stop();
    bool StopAsked() const { return progress_.reading.Stopped(); }

    // Appends the outcomes that wait to out, in list order. True once the
    // run has ended and nothing is left to take.
    bool Take(std::vector<Delivered>& out);
    // Blocks until the threads have ended.
    void Wait();
    // The threads have ended (or are about to: nothing more is read).
    bool Ended();

    // Files handed over, bytes read, totals (the bytes once the sizes are
    // known).
    const DigestProgress& Progress() const { return progress_; }

    // Outcomes held at most before the digests wait for the taker.
    static constexpr size_t kMostWaiting = 4096;
    // The byte total is counted (a stat a file, taking a few percent of a
    // run of small files) only by a run still going after this long: a run
    // of a few seconds is spared the stats, a long one (where the time left
    // is worth telling) shows it from its second second on.
    static constexpr int kCountBytesAfterMs = 1000;
    // The digesting threads run this much nicer than the thread that made
    // the run, so the window's thread wins the processor when it has work.
    static constexpr int kNicer = 5;

private:
    void RunAll();
    void CountBytes();
    bool Hand(size_t index, FileDigestOutcome& outcome);

    const std::vector<FileJob> jobs_;
    const Reads reads_;
    const std::function<void()> notify_;
    ParallelDigestOptions options_;
    DigestProgress progress_;

    std::mutex mutex_;  // guards waiting_ and ended_
    std::condition_variable room_;
    std::condition_variable endedOrStopped_;
    std::deque<Delivered> waiting_;
    bool ended_ = false;
    // Last: they start when everything else is there.
    std::thread thread_;
    std::thread counter_;  // CountBytes
};

}  // namespace kelvash

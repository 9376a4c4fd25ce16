#include "core/parallel_digest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "core/disk_turns.h"
#include "digest/io/usable_cpus.h"
#include "platform/file_system.h"

namespace kelvash {

namespace {

// One thread per CPU: the work is hashing and copying out of the page
// cache, which threads beyond the cores cannot speed up. Eight bound the
// read buffers held at once.
constexpr unsigned kMostWorkers = 8;
// Outcomes held for the caller at most: the threads wait when it falls this
// far behind, so a slow caller (a window painting rows) costs no memory.
constexpr size_t kAhead = 1024;
// The caller is woken when this many outcomes wait for it (or the rest of
// the list), not for every small file: each wake-up costs system calls on
// both sides. The next outcome waits no longer than kLatest for the rest.
constexpr size_t kBatch = 32;
constexpr std::chrono::milliseconds kLatest{10};

DigestFunction DefaultDigest(TReadControl* control)
{
    auto engines = std::make_shared<DigestEngines>();
    engines->SetReadControl(control);
    return [engines](const std::string& path, int index) { return engines->FileDigest(path, index); };
}

class InOrderRun {
public:
    InOrderRun(const std::vector<std::string>& paths, int algorithmIndex, const ParallelDigestOptions& options)
        : paths_(paths), algorithm_(algorithmIndex), options_(options), devices_(options.sysfsRoot),
          ring_(std::min(paths.size(), kAhead))
    {
    }

    void Run(unsigned workers, const DeliverDigest& deliver)
    {
        std::vector<std::jthread> threads;
        // Runs before the threads are joined, on every way out.
        struct StopOnExit {
            InOrderRun& run;
            ~StopOnExit() { run.Stop(); }
        };
        {
            const StopOnExit stop{*this};
            parallel_ = true;
            try {
                for (unsigned w = 0; w < workers; ++w) threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // Fewer threads than asked; none at all and the caller digests.
            }
            if (threads.empty()) {
                parallel_ = false;
                DigestHere(deliver);
            } else {
                Collect(deliver);
            }
        }
    }

private:
    struct Slot {
        bool ready = false;
        FileDigestOutcome outcome;
    };

    void DigestHere(const DeliverDigest& deliver)
    {
        const DigestFunction digest = MakeDigest();
        for (size_t i = 0; i < paths_.size(); ++i) {
            FileDigestOutcome outcome = DigestOne(i, digest);
            if (!deliver(i, outcome)) return;
        }
    }

    DigestFunction MakeDigest() const { return options_.makeDigest ? options_.makeDigest() : DefaultDigest(options_.control); }

    void Work()
    {
        DigestFunction digest;
        std::exception_ptr noDigest;
        try {
            digest = MakeDigest();
        } catch (...) {
            noDigest = std::current_exception();  // every file of this thread reports it
        }
        for (;;) {
            const size_t i = next_.fetch_add(1);
            if (i >= paths_.size()) return;
            {
                std::unique_lock lock(mutex_);
                ++waitingForRoom_;
                room_.wait(lock, [&] { return stopped_ || i < delivered_ + ring_.size(); });
                --waitingForRoom_;
                if (stopped_) return;
            }
            FileDigestOutcome outcome;
            if (noDigest) {
                outcome.error = noDigest;
            } else {
                outcome = DigestOne(i, digest);
            }
            std::lock_guard lock(mutex_);
            Slot& slot = ring_[i % ring_.size()];
            slot.outcome = std::move(outcome);
            slot.ready = true;
            if (callerWaiting_ && CallerMayGo()) ready_.notify_one();
        }
    }

    // Whether the outcomes the waiting caller asked for are all there.
    bool CallerMayGo() const
    {
        for (size_t i = delivered_; i < wanted_; ++i) {
            if (!ring_[i % ring_.size()].ready) return false;
        }
        return true;
    }

    void Collect(const DeliverDigest& deliver)
    {
        const size_t n = paths_.size();
        for (size_t i = 0; i < n; ++i) {
            FileDigestOutcome outcome;
            {
                std::unique_lock lock(mutex_);
                Slot& slot = ring_[i % ring_.size()];
                if (!slot.ready) {
                    wanted_ = std::min(n, i + std::min(kBatch, ring_.size()));
                    callerWaiting_ = true;
                    while (!CallerMayGo()) {
                        if (ready_.wait_for(lock, kLatest) == std::cv_status::timeout && slot.ready) break;
                    }
                    callerWaiting_ = false;
                }
                outcome = std::move(slot.outcome);
                slot.ready = false;
                delivered_ = i + 1;
                if (waitingForRoom_ > 0) room_.notify_all();
            }
            if (!deliver(i, outcome)) return;
        }
    }

    void Stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
        diskTurn_.notify_all();
    }

    FileDigestOutcome DigestOne(size_t i, const DigestFunction& digest)
    {
        const std::string& path = paths_[i];
        FileDigestOutcome outcome;
        bool turn = false;
        if (parallel_ || options_.fileInfo) {
            const platform::PathStatus status = platform::StatPath(path);
            outcome.info = QueryFileInfo(status);
            turn = parallel_ && NeedsDiskTurn(path, status);
        }
        if (turn && !TakeDiskTurn(i)) return outcome;  // stopped: never delivered
        try {
            outcome.result = digest(path, algorithm_);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        if (turn) GiveDiskTurnBack();
        return outcome;
    }

    // A file whose bytes would come off a rotating disk. Empty files, and
    // anything but a file (refused unread), ask nothing of it.
    bool NeedsDiskTurn(const std::string& path, const platform::PathStatus& status)
    {
        if (status.kind != platform::EntryKind::File || status.size == 0) return false;
        if (!devices_.IsRotating(status.device, path)) return false;
        return options_.whollyCached ? !options_.whollyCached(path, status.size)
                                     : !WhollyInPageCache(path, status.size);
    }

    // Waits until no other file is read from a rotating disk and no earlier
    // file of the list waits for it; false when the run stopped meanwhile.
    bool TakeDiskTurn(size_t i)
    {
        std::unique_lock lock(mutex_);
        diskWaiting_.insert(i);
        diskTurn_.wait(lock, [&] { return stopped_ || (!diskBusy_ && *diskWaiting_.begin() == i); });
        diskWaiting_.erase(i);
        if (stopped_) {
            diskTurn_.notify_all();
            return false;
        }
        diskBusy_ = true;
        return true;
    }

    void GiveDiskTurnBack()
    {
        std::lock_guard lock(mutex_);
        diskBusy_ = false;
        diskTurn_.notify_all();
    }

    const std::vector<std::string>& paths_;
    const int algorithm_;
    const ParallelDigestOptions& options_;
    RotatingDevices devices_;
    bool parallel_ = false;  // set before any thread starts
    std::atomic<size_t> next_{0};  // the next file a thread takes

    std::mutex mutex_;                 // guards everything below
    std::condition_variable ready_;    // the caller's outcomes are there
    std::condition_variable room_;     // the caller took outcomes
    std::condition_variable diskTurn_;
    std::vector<Slot> ring_;           // outcome of file i at i % size
    size_t delivered_ = 0;             // files handed to the caller
    size_t wanted_ = 0;                // the caller waits for [delivered_, wanted_)
    bool callerWaiting_ = false;
    size_t waitingForRoom_ = 0;
    bool stopped_ = false;
    bool diskBusy_ = false;            // a file is read from a rotating disk
    std::set<size_t> diskWaiting_;     // files waiting for that
};

}  // namespace

unsigned ParallelDigestWorkers(size_t files)
{
    return static_cast<unsigned>(std::min<size_t>({UsableCpus(), kMostWorkers, std::max<size_t>(files, 1)}));
}

void DigestFilesInOrder(const std::vector<std::string>& paths, int algorithmIndex, const DeliverDigest& deliver,
                        const ParallelDigestOptions& options)
{
    if (paths.empty()) return;
    const unsigned workers = options.workers
                                 ? static_cast<unsigned>(std::min<size_t>(options.workers, paths.size()))
                                 : ParallelDigestWorkers(paths.size());
    InOrderRun run(paths, algorithmIndex, options);
    run.Run(workers > 1 ? workers : 0, deliver);
}

void FillListInParallel(FileTable& table, int algorithmIndex, const FillCallbacks& callbacks,
                        const ParallelDigestOptions& options)
{
    BeginFill(table, callbacks);
    std::exception_ptr error;
    DigestFilesInOrder(
        table.StorList, algorithmIndex,
        [&](size_t index, FileDigestOutcome& outcome) {
            return ApplyFillOutcome(table, index, outcome, callbacks, error);
        },
        options);
    if (error) std::rethrow_exception(error);
}

bool ApplyFillOutcome(FileTable& table, size_t index, FileDigestOutcome& outcome, const FillCallbacks& callbacks,
                      std::exception_ptr& error)
{
    const int i = static_cast<int>(index);
    if (callbacks.progress) callbacks.progress(FillPercent(i, table.RowCount()));
    FileRow& row = table.Row(i);
    const std::string& path = table.StorList[index];
    row.name = FileNamePart(path);
    if (outcome.error) {
        error = outcome.error;
        return false;
    }
    FinishRow(row, path, outcome.info, outcome.result, callbacks);
    return true;
}

}  // namespace kelvash

#include "core/parallel_digest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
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
// A thread takes this many files at a time at most: while files take a few
// microseconds (empty or small ones), taking and handing back each one on its
// own costs more than digesting it, so a thread takes as many as its last
// files suggest it digests in kChunkTime, and hands them back together.
constexpr size_t kMostChunk = 64;
constexpr std::chrono::microseconds kChunkTime{200};

DigestFunction DefaultDigest(TReadControl* control, TOpenedFileGate* gate)
{
    auto engines = std::make_shared<DigestEngines>();
    engines->SetReadControl(control);
    engines->SetOpenedFileGate(gate);
    return [engines](const std::string& path, int index) { return engines->FileDigest(path, index); };
}

class InOrderRun {
public:
    InOrderRun(const std::vector<std::string>& paths, int algorithmIndex, const ParallelDigestOptions& options)
        : paths_(paths), algorithm_(algorithmIndex), options_(options), devices_(options.sysfsRoot),
          ring_(std::min(paths.size(), kAhead)), passed_(paths.size())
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
            workers_ = std::max(workers, 1u);
            try {
                for (unsigned w = 0; w < workers; ++w) threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // Fewer threads than asked; none at all and the caller digests.
            }
            if (threads.empty()) {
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

    // A thread's gate for the files it opens: one whose bytes would come off
    // a rotating disk waits there for its turn, which it keeps until Done.
    // It also keeps the size the file had when it was opened.
    class DiskTurnGate final : public TOpenedFileGate {
    public:
        explicit DiskTurnGate(InOrderRun& run) : run_(run) {}
        // Before file index is digested.
        void Expect(size_t index)
        {
            index_ = index;
            openedSize_.reset();
        }
        bool Opened(platform::FileHandle file, uint64_t size, uint64_t device) override
        {
            openedSize_ = size;
            // An empty file asks nothing of a disk.
            const bool needsTurn = size != 0 && Rotating(device) && !run_.Cached(index_, file, size);
            if (needsTurn && !run_.TakeDiskTurn(index_)) return false;  // stopped
            holding_ = needsTurn;
            run_.Passed(index_);
            return true;
        }
        void Done()
        {
            if (holding_) run_.GiveDiskTurnBack();
            holding_ = false;
        }
        // The size of the file as it was opened; none when it was not.
        std::optional<uint64_t> OpenedSize() const { return openedSize_; }

    private:
        // Whether device rotates, asked of the run once per device change.
        bool Rotating(uint64_t device)
        {
            if (!known_ || device != lastDevice_) {
                lastDevice_ = device;
                lastRotates_ = run_.devices_.IsRotating(device, run_.paths_[index_]);
                known_ = true;
            }
            return lastRotates_;
        }

        InOrderRun& run_;
        size_t index_ = 0;
        std::optional<uint64_t> openedSize_;
        bool holding_ = false;
        bool known_ = false;
        uint64_t lastDevice_ = 0;
        bool lastRotates_ = false;
    };

    void DigestHere(const DeliverDigest& deliver)
    {
        const DigestFunction digest = MakeDigest(nullptr);
        for (size_t i = 0; i < paths_.size(); ++i) {
            FileDigestOutcome outcome = DigestOne(i, digest, nullptr);
            if (!deliver(i, outcome)) return;
        }
    }

    DigestFunction MakeDigest(TOpenedFileGate* gate) const
    {
        return options_.makeDigest ? options_.makeDigest(gate) : DefaultDigest(options_.control, gate);
    }

    void Work()
    {
        DiskTurnGate gate(*this);
        DigestFunction digest;
        std::exception_ptr noDigest;
        try {
            digest = MakeDigest(&gate);
        } catch (...) {
            noDigest = std::current_exception();  // every file of this thread reports it
        }
        ChunkSize chunk(MostChunk());
        for (;;) {
            const size_t first = next_.fetch_add(chunk.files);
            if (first >= paths_.size()) return;
            const size_t end = std::min(paths_.size(), first + chunk.files);
            {
                std::unique_lock lock(mutex_);
                ++waitingForRoom_;
                room_.wait(lock, [&] { return stopped_ || end - 1 < delivered_ + ring_.size(); });
                --waitingForRoom_;
                if (stopped_) return;
            }
            // The slots [first, end) are this thread's until marked ready: the
            // caller took their last outcomes before it made room for them.
            // They are handed back together, or as they come once a file
            // takes long (a large or an uncached one).
            size_t done = first;
            size_t handed = first;
            const auto start = std::chrono::steady_clock::now();
            auto since = start;
            for (; done < end && !stopped_.load(std::memory_order_relaxed);) {
                FileDigestOutcome& outcome = ring_[done % ring_.size()].outcome;
                if (noDigest) {
                    outcome = FileDigestOutcome{};
                    outcome.error = noDigest;
                } else {
                    outcome = DigestOne(done, digest, &gate);
                }
                ++done;
                const auto now = std::chrono::steady_clock::now();
                if (now - since > kChunkTime && done < end) {
                    HandBack(handed, done);
                    handed = done;
                    since = now;
                }
            }
            if (done > first) chunk.Learn(done - first, std::chrono::steady_clock::now() - start);
            HandBack(handed, done);
            if (done < end) return;  // stopped
        }
    }

    // Marks the outcomes [from, to) ready for the caller.
    void HandBack(size_t from, size_t to)
    {
        if (from == to) return;
        std::lock_guard lock(mutex_);
        for (size_t i = from; i < to; ++i) ring_[i % ring_.size()].ready = true;
        if (callerWaiting_ && CallerMayGo()) ready_.notify_one();
    }

    // How many files a thread takes at a time, from how long its last ones
    // took: one while files take long, more while they are quick.
    struct ChunkSize {
        explicit ChunkSize(size_t most) : most(most) {}
        void Learn(size_t count, std::chrono::steady_clock::duration took)
        {
            using std::chrono::nanoseconds;
            const int64_t each =
                std::max<int64_t>(1, std::chrono::duration_cast<nanoseconds>(took).count() / static_cast<int64_t>(count));
            const int64_t fits = nanoseconds(kChunkTime).count() / each;
            // Grows at most twofold a time, so one quick file does not make a
            // large take of slow ones; shrinks at once.
            files = std::clamp<size_t>(static_cast<size_t>(fits), 1, std::min(most, files * 2));
        }
        const size_t most;
        size_t files = 1;
    };

    // A take never fills more than a share of the ring, so every thread's
    // take has room while the caller works through the others.
    size_t MostChunk() const { return std::clamp<size_t>(ring_.size() / (2 * workers_), 1, kMostChunk); }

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
        std::vector<FileDigestOutcome> taken;
        taken.reserve(std::min(kBatch, ring_.size()));
        for (size_t i = 0; i < n;) {
            {
                std::unique_lock lock(mutex_);
                if (!ring_[i % ring_.size()].ready) {
                    wanted_ = std::min(n, i + std::min(kBatch, ring_.size()));
                    callerWaiting_ = true;
                    while (!CallerMayGo()) {
                        if (ready_.wait_for(lock, kLatest) == std::cv_status::timeout && ring_[i % ring_.size()].ready)
                            break;
                    }
                    callerWaiting_ = false;
                }
                // Every outcome ready from i on, in one hold of the lock.
                for (size_t j = i; j < n && taken.size() < kBatch; ++j) {
                    Slot& slot = ring_[j % ring_.size()];
                    if (!slot.ready) break;
                    taken.push_back(std::move(slot.outcome));
                    slot.ready = false;
                }
                delivered_ = i + taken.size();
                if (waitingForRoom_ > 0) room_.notify_all();
            }
            for (FileDigestOutcome& outcome : taken) {
                if (!deliver(i, outcome)) return;
                ++i;
            }
            taken.clear();
        }
    }

    void Stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        room_.notify_all();
        diskTurn_.notify_all();
    }

    FileDigestOutcome DigestOne(size_t i, const DigestFunction& digest, DiskTurnGate* gate)
    {
        const std::string& path = paths_[i];
        FileDigestOutcome outcome;
        // On a thread the size is the one the file had when it was opened
        // (no stat of its path); a path that could not be opened is looked
        // at after the try.
        if (options_.fileInfo && !gate) outcome.info = QueryFileInfo(path);
        if (gate) gate->Expect(i);
        try {
            outcome.result = digest(path, algorithm_);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        if (gate) {
            gate->Done();
            Passed(i);  // also when it never reached the gate
            if (options_.fileInfo) {
                if (const std::optional<uint64_t> size = gate->OpenedSize()) {
                    outcome.info = FileInfo{true, false, *size};
                } else {
                    outcome.info = QueryFileInfo(path);
                }
            }
        }
        return outcome;
    }

    // Whether the bytes of file i, open as file, are all in the page cache.
    bool Cached(size_t i, platform::FileHandle file, uint64_t size) const
    {
        return options_.whollyCached ? options_.whollyCached(paths_[i], size) : WhollyInPageCache(file, size);
    }

    // Waits until no other file is read from a rotating disk and every
    // earlier file of the list has passed its gate (so the disk serves the
    // files in list order, and a large file never keeps a small one before
    // it waiting); false when the run stopped meanwhile.
    bool TakeDiskTurn(size_t i)
    {
        std::unique_lock lock(mutex_);
        ++turnWaiters_;
        diskTurn_.wait(lock, [&] { return stopped_ || (!diskBusy_ && AllPassedBefore(i)); });
        --turnWaiters_;
        if (stopped_) return false;
        diskBusy_ = true;
        return true;
    }

    void GiveDiskTurnBack()
    {
        std::lock_guard lock(mutex_);
        diskBusy_ = false;
        diskTurn_.notify_all();
    }

    // File i has passed its gate (or ended without one): the files after it
    // need not wait for it. Costs no lock unless a file waits for its turn.
    void Passed(size_t i)
    {
        passed_[i].store(true);
        if (turnWaiters_.load() > 0) {
            std::lock_guard lock(mutex_);
            diskTurn_.notify_all();
        }
    }

    // Under the lock: whether every file before i has passed its gate.
    bool AllPassedBefore(size_t i)
    {
        while (passedUpTo_ < i && passed_[passedUpTo_].load()) ++passedUpTo_;
        return passedUpTo_ >= i;
    }

    const std::vector<std::string>& paths_;
    const int algorithm_;
    const ParallelDigestOptions& options_;
    RotatingDevices devices_;
    unsigned workers_ = 1;   // set before any thread starts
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
    std::atomic<bool> stopped_{false};  // set under the lock; read without it between files
    bool diskBusy_ = false;            // a file is read from a rotating disk
    size_t passedUpTo_ = 0;            // every file before it has passed its gate
    std::atomic<size_t> turnWaiters_{0};         // files waiting for the disk
    std::vector<std::atomic<bool>> passed_;      // file i has passed its gate
};

// The threads for n files: as many as there are CPUs to run them (at most
// 8, where more stopped paying) and never more than files.
unsigned ParallelDigestWorkers(size_t files)
{
    return static_cast<unsigned>(std::min<size_t>({UsableCpus(), kMostWorkers, std::max<size_t>(files, 1)}));
}

}  // namespace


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

#include "core/parallel_digest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "core/disk_turns.h"
#include "core/take_size.h"
#include "digest/io/usable_cpus.h"

namespace kelvash {

namespace {

// One thread per CPU: the work is hashing and copying out of the page
// cache, which threads beyond the cores cannot speed up. Eight bound the
// read buffers held at once.
constexpr unsigned kMostWorkers = 8;

using Clock = std::chrono::steady_clock;

// The threads for n files: as many as there are CPUs to run them (at most
// 8, where more stopped paying) and never more than files.
unsigned ParallelDigestWorkers(size_t files)
{
    return static_cast<unsigned>(std::min<size_t>({UsableCpus(), kMostWorkers, std::max<size_t>(files, 1)}));
}

DiskTurns::CachedTest CachedTestOf(const ParallelDigestOptions& options)
{
    if (!options.whollyCached) return {};
    return [cached = options.whollyCached](const std::string& path, platform::FileHandle, uint64_t size) {
        return cached(path, size);
    };
}

class JobRun {
public:
    JobRun(std::span<const FileJob> jobs, const ParallelDigestOptions& options)
        : jobs_(jobs), options_(options), delivery_(jobs.size()),
          turns_(jobs.size(), options.sysfsRoot, CachedTestOf(options))
    {
    }

    void Run(unsigned workers, const DeliverDigest& deliver)
    {
        std::vector<std::jthread> threads;
        // Runs before the threads are joined, on every way out.
        struct StopOnExit {
            JobRun& run;
            ~StopOnExit()
            {
                run.delivery_.Stop();
                run.turns_.Stop();
            }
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
                delivery_.Deliver(deliver);
            }
        }
    }

private:
    // The jobs [first, first + count) a thread has taken, as the batch
    // digest sees them: each job's gate, and its outcome written to its
    // slot of the delivery and handed back, together while jobs are quick,
    // as they come once one takes long (a large or an uncached file).
    // Without gates (on the calling thread) a file's info is taken before
    // its digest, as FillList takes it.
    class Take final : public JobSlots {
    public:
        Take(JobRun& run, bool gated) : run_(run), gates_(gated ? TakeSize::kMost : 0, DiskTurns::Gate(run.turns_))
        {
            pending_.reserve(TakeSize::kMost);
            finished_.reserve(TakeSize::kMost);
        }

        void Begin(size_t first, size_t count)
        {
            first_ = first;
            count_ = count;
            done_ = 0;
            finished_.assign(count, false);
            since_ = Clock::now();
            for (size_t k = 0; k < count; ++k) {
                if (!gates_.empty()) {
                    gates_[k].Expect(first + k, Job(k).path);
                } else if (run_.options_.fileInfo) {
                    run_.delivery_.Slot(first + k).info = QueryFileInfo(Job(k).path);
                }
            }
        }

        size_t First() const { return first_; }
        size_t DoneCount() const { return done_; }

        TOpenedFileGate* Gate(size_t k) override { return k < count_ && !gates_.empty() ? &gates_[k] : nullptr; }
        void Done(size_t k, DigestResult result) override
        {
            if (!Open(k)) return;
            FileDigestOutcome outcome;
            outcome.result = std::move(result);
            Finish(k, std::move(outcome));
        }
        void Failed(size_t k, std::exception_ptr error) override
        {
            if (!Open(k)) return;
            FileDigestOutcome outcome;
            KeepFailure(outcome, Job(k).algorithm, std::move(error));
            Finish(k, std::move(outcome));
        }
        bool Stopped() const override { return run_.delivery_.Stopped(); }

        // Every job not yet done fails with error.
        void FailRest(const std::exception_ptr& error)
        {
            for (size_t k = 0; k < count_; ++k) Failed(k, error);
        }

        // After the batch digest: what is left is handed back. A job it
        // left undone is a fault of the digest, which ends a fill there
        // (unless the run stopped: then nobody waits for it). Gives the
        // number of jobs done.
        size_t End()
        {
            if (done_ < count_ && !Stopped()) {
                FailRest(std::make_exception_ptr(std::logic_error("a file was left without its digest")));
            }
            for (size_t k = 0; k < count_ && !gates_.empty(); ++k) {
                if (!finished_[k]) gates_[k].Done();
            }
            HandBack();
            return done_;
        }

    private:
        const FileJob& Job(size_t k) const { return run_.jobs_[first_ + k]; }
        bool Open(size_t k) const { return k < count_ && !finished_[k]; }

        void Finish(size_t k, FileDigestOutcome outcome)
        {
            const size_t i = first_ + k;
            FileDigestOutcome& slot = run_.delivery_.Slot(i);
            if (!gates_.empty()) {
                DiskTurns::Gate& gate = gates_[k];
                gate.Done();
                // On a thread the size is the one the file had when it was
                // opened (no stat of its path); a path that could not be
                // opened is looked at now.
                if (run_.options_.fileInfo) {
                    try {
                        const std::optional<uint64_t> size = gate.OpenedSize();
                        outcome.info = size ? FileInfo{true, false, *size} : QueryFileInfo(Job(k).path);
                    } catch (...) {
                        KeepFailure(outcome, Job(k).algorithm, std::current_exception());
                    }
                }
            } else {
                outcome.info = slot.info;
            }
            slot = std::move(outcome);
            finished_[k] = true;
            ++done_;
            pending_.push_back(i);
            const Clock::time_point now = Clock::now();
            if (now - since_ > TakeSize::kTime && done_ < count_) {
                HandBack();
                since_ = now;
            }
        }

        void HandBack()
        {
            run_.delivery_.HandBack(pending_);
            pending_.clear();
        }

        JobRun& run_;
        std::vector<DiskTurns::Gate> gates_;  // gates_[k] for job first_ + k
        size_t first_ = 0;
        size_t count_ = 0;
        size_t done_ = 0;
        std::vector<bool> finished_;
        std::vector<size_t> pending_;  // done, not yet handed back
        Clock::time_point since_;       // of the last hand-back
    };

    std::unique_ptr<BatchDigest> MakeBatch(std::exception_ptr& failed) const
    {
        try {
            return options_.makeBatch ? options_.makeBatch() : OneByOneDigest(options_.control);
        } catch (...) {
            failed = std::current_exception();  // every job of this thread reports it
            return nullptr;
        }
    }

    // Digests the jobs of a take; false when the run stopped part-way.
    bool DigestTake(BatchDigest* batch, const std::exception_ptr& noBatch, Take& take, size_t count)
    {
        try {
            if (batch) {
                batch->Digest(jobs_.subspan(take.First(), count), take);
            } else {
                take.FailRest(noBatch);
            }
        } catch (...) {
            take.FailRest(std::current_exception());
        }
        return take.End() == count;
    }

    void Work()
    {
        std::exception_ptr noBatch;
        const std::unique_ptr<BatchDigest> batch = MakeBatch(noBatch);
        Take take(*this, true);
        TakeSize size(MostTake());
        for (;;) {
            const size_t first = next_.fetch_add(size.Files());
            if (first >= jobs_.size()) return;
            const size_t count = std::min(jobs_.size() - first, size.Files());
            if (!delivery_.WaitForRoom(first + count)) return;
            const Clock::time_point start = Clock::now();
            take.Begin(first, count);
            const bool whole = DigestTake(batch.get(), noBatch, take, count);
            size.Learn(take.DoneCount(), Clock::now() - start);
            if (!whole) return;  // stopped
        }
    }

    // With no thread of its own: one job after another on the calling
    // thread, each delivered before the next begins.
    void DigestHere(const DeliverDigest& deliver)
    {
        std::exception_ptr noBatch;
        const std::unique_ptr<BatchDigest> batch = MakeBatch(noBatch);
        Take take(*this, false);
        for (size_t i = 0; i < jobs_.size(); ++i) {
            take.Begin(i, 1);
            DigestTake(batch.get(), noBatch, take, 1);
            if (!deliver(i, delivery_.Slot(i))) return;
        }
    }

    // A take never fills more than a share of the ring, so every thread's
    // take has room while the caller works through the others.
    size_t MostTake() const { return delivery_.Room() / (2 * workers_); }

    const std::span<const FileJob> jobs_;
    const ParallelDigestOptions& options_;
    OrderedDelivery delivery_;
    DiskTurns turns_;
    unsigned workers_ = 1;         // set before any thread starts
    std::atomic<size_t> next_{0};  // the next job a thread takes
};

// The outcomes of paths when no algorithm is chosen: nothing is read.
void InfoOnly(const std::vector<std::string>& paths, const DeliverDigest& deliver, bool fileInfo)
{
    for (size_t i = 0; i < paths.size(); ++i) {
        FileDigestOutcome outcome;
        if (fileInfo) outcome.info = QueryFileInfo(paths[i]);
        if (!deliver(i, outcome)) return;
    }
}

}  // namespace

void DigestJobsInOrder(std::span<const FileJob> jobs, const DeliverDigest& deliver,
                       const ParallelDigestOptions& options)
{
    if (jobs.empty()) return;
    const unsigned workers = options.workers ? static_cast<unsigned>(std::min<size_t>(options.workers, jobs.size()))
                                             : ParallelDigestWorkers(jobs.size());
    JobRun run(jobs, options);
    run.Run(workers > 1 ? workers : 0, deliver);
}

void DigestFilesInOrder(const std::vector<std::string>& paths, int algorithmIndex, const DeliverDigest& deliver,
                        const ParallelDigestOptions& options)
{
    const Algorithm* algorithm = AlgorithmAt(algorithmIndex);
    if (!algorithm) return InfoOnly(paths, deliver, options.fileInfo);
    std::vector<FileJob> jobs;
    jobs.reserve(paths.size());
    for (const std::string& path : paths) jobs.push_back({path, algorithm->id});
    DigestJobsInOrder(jobs, deliver, options);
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
    if (EndsFill(outcome)) {
        error = outcome.error;
        return false;
    }
    FinishRow(row, path, outcome.info, outcome.result, callbacks);
    return true;
}

}  // namespace kelvash

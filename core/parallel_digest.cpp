#include "core/parallel_digest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "core/cached_digest.h"
#include "core/disk_turns.h"
#include "core/job_take.h"
#include "core/lane_batch_digest.h"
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
          turns_(jobs.size(), options.sysfsRoot, CachedTestOf(options)),
          breakEven_(options.makeBatch ? 1 : LaneBreakEvenFor(jobs)),
          lanes_(!options.makeBatch && breakEven_ > 0)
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
    std::unique_ptr<BatchDigest> MakeBatch(std::exception_ptr& failed) const
    {
        try {
            if (options_.makeBatch) return options_.makeBatch();
            return lanes_ ? LaneBatchDigest(options_.control) : OneByOneDigest(options_.control);
        } catch (...) {
            failed = std::current_exception();  // every job of this thread reports it
            return nullptr;
        }
    }

    // Digests the jobs of a take; false when the run stopped part-way.
    bool DigestTake(BatchDigest* batch, const std::exception_ptr& noBatch, JobTake& take, size_t count)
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
        JobTake take(jobs_, delivery_, &turns_, options_.fileInfo);
        // A take fills the lanes of a digest that reads files side by side,
        // or holds the thread's even share of a short list, where that many
        // files side by side run at twice one stream at least (a lane step
        // costs the same however few lanes are busy: takes of a quarter of a
        // short list ran every thread's lanes mostly empty). Fewer go one at
        // a time to whichever thread is free, a large one alone and read in
        // place: two large files on two threads, one each.
        const size_t share = (jobs_.size() + workers_ - 1) / workers_;
        const size_t sideBySide = std::min(batch ? batch->FilesAtOnce() : size_t{1}, share);
        const size_t least = sideBySide >= 2 * breakEven_ ? sideBySide : 1;
        TakeSize size(std::max(MostTake(), least), least);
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

    // With no thread of its own: the jobs on the calling thread, one after
    // another (or as many at once as the digest reads side by side), each
    // take delivered before the next begins, straight from its slots
    // (nobody else uses the ring). Files read side by side pass the disk's
    // gates, so a rotating disk still serves one file at a time.
    void DigestHere(const DeliverDigest& deliver)
    {
        std::exception_ptr noBatch;
        const std::unique_ptr<BatchDigest> batch = MakeBatch(noBatch);
        const size_t atOnce = std::min({batch ? batch->FilesAtOnce() : size_t{1}, delivery_.Room(), TakeSize::kMost});
        JobTake take(jobs_, delivery_, atOnce > 1 ? &turns_ : nullptr, options_.fileInfo);
        // Outcomes go to the caller as soon as they are next in order, also
        // in the middle of a take (small files read beside a large one).
        // What the caller raises there is raised again after the take, not
        // taken for a failure of the file being read.
        size_t next = 0;
        bool more = true;
        std::exception_ptr raised;
        const auto deliverReady = [&] {
            for (; more && take.Finished(next); ++next) {
                try {
                    more = deliver(next, delivery_.Slot(next));
                } catch (...) {
                    raised = std::current_exception();
                    more = false;
                }
                if (!more) delivery_.Stop();  // the batch stops reading
            }
        };
        take.WhenHandedBack(deliverReady);
        for (size_t i = 0; i < jobs_.size() && more; i += atOnce) {
            const size_t count = std::min(atOnce, jobs_.size() - i);
            take.Begin(i, count);
            DigestTake(batch.get(), noBatch, take, count);
            if (raised) std::rethrow_exception(raised);
        }
    }

    // A take never fills more than a share of the ring, so every thread's
    // take has room while the caller works through the others.
    size_t MostTake() const { return delivery_.Room() / (2 * workers_); }

    const std::span<const FileJob> jobs_;
    const ParallelDigestOptions& options_;
    OrderedDelivery delivery_;
    DiskTurns turns_;
    const size_t breakEven_;       // the fewest busy lanes that beat one stream (0: no lanes)
    const bool lanes_;             // the default digest reads files side by side
    unsigned workers_ = 1;         // set before any thread starts
    std::atomic<size_t> next_{0};  // the next job a thread takes
};

}  // namespace

void DigestJobsInOrder(std::span<const FileJob> jobs, const DeliverDigest& deliver,
                       const ParallelDigestOptions& options)
{
    if (jobs.empty()) return;
    if (options.cache) {
        ParallelDigestOptions reading = options;
        reading.cache = nullptr;
        return DigestJobsThroughCache(jobs, *options.cache, deliver, reading);
    }
    const unsigned workers = options.workers ? static_cast<unsigned>(std::min<size_t>(options.workers, jobs.size()))
                                             : ParallelDigestWorkers(jobs.size());
    JobRun run(jobs, options);
    run.Run(workers > 1 ? workers : 0, deliver);
}

std::vector<FileJob> JobsOf(const std::vector<std::string>& paths, AlgorithmId algorithm)
{
    std::vector<FileJob> jobs;
    jobs.reserve(paths.size());
    for (const std::string& path : paths) jobs.push_back({path, algorithm});
    return jobs;
}

void DigestFilesInOrder(const std::vector<std::string>& paths, std::optional<AlgorithmId> algorithm,
                        const DeliverDigest& deliver, const ParallelDigestOptions& options)
{
    if (!algorithm) return FileInfoInOrder(JobsOf(paths, AlgorithmId{}), deliver, options.fileInfo);
    DigestJobsInOrder(JobsOf(paths, *algorithm), deliver, options);
}

void FileInfoInOrder(std::span<const FileJob> jobs, const DeliverDigest& deliver, bool fileInfo)
{
    for (size_t i = 0; i < jobs.size(); ++i) {
        FileDigestOutcome outcome;
        if (fileInfo) outcome.info = QueryFileInfo(jobs[i].path);
        if (!deliver(i, outcome)) return;
    }
}

void FillListInParallel(FileTable& table, std::optional<AlgorithmId> algorithm, const FillCallbacks& callbacks,
                        const ParallelDigestOptions& options)
{
    BeginFill(table, callbacks);
    std::exception_ptr error;
    DigestFilesInOrder(
        table.StorList, algorithm,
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

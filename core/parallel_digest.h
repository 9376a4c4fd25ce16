// Digests of many files on several threads at once, each thread reading and
// digesting files of its own, the results handed back in list order: every
// row, error and digest as the one-file-at-a-time FillList gives it, only
// sooner on a machine with more than one core. The pieces: a job and its
// outcome (digest_job.h), the ordered hand-back (ordered_delivery.h), the
// turns at a rotating disk (disk_turns.h), the digest a thread calls over a
// batch of jobs (batch_digest.h), how many jobs it takes (take_size.h) and
// what it does with them (job_take.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/batch_digest.h"
#include "core/digest_job.h"
#include "core/file_list.h"
#include "core/ordered_delivery.h"
#include "digest/file_digest.h"

namespace kelvash {

class DigestCache;

struct ParallelDigestOptions {
    // Threads that digest; 0 chooses from the CPUs this process may run on.
    // With one, every file is digested on the calling thread.
    unsigned workers = 0;
    // Whether FileDigestOutcome::info is wanted; without it no file costs
    // an extra stat().
    bool fileInfo = true;
    // Where sysfs is mounted (the rotating-disk rule reads it).
    std::string sysfsRoot = "/sys";
    // The batch digest of one thread, made on that thread; OneByOneDigest
    // with control unless given. What it raises in the making, every job
    // of the thread reports.
    std::function<std::unique_ptr<BatchDigest>()> makeBatch;
    // Whether a file's bytes are all in the page cache (WhollyInPageCache
    // of the open file unless given).
    std::function<bool(const std::string& path, uint64_t size)> whollyCached;
    // Given to the default engines of every thread: its stop ends the files
    // being read within a block (as a read failed with ECANCELED; the
    // deliver callback is what ends the run), and it counts the bytes read.
    TReadControl* control = nullptr;
    // Digests made before: a job the cache knows is not read, and what is
    // read whole is kept there (DigestJobsThroughCache). Null: every file
    // is read.
    DigestCache* cache = nullptr;
    // Counts the bytes of the files the cache answered (not read).
    std::atomic<uint64_t>* knownBytes = nullptr;
};

// Digests jobs[i] for every i with its own algorithm and calls deliver(i,
// outcome) on the calling thread for i = 0, 1, ... in order, while the
// threads go on with the jobs after it. deliver returns false to stop: no
// job is begun after that, and the call returns once the threads have
// finished the files they were digesting (a large one takes its time).
// A file with data on a rotating disk that is not all in the page cache is
// read only while no other such file is (one at a time, in the list's
// order; the page cache is asked of the file once it is open); any other
// file is read beside the rest. A job's failure ends only its own outcome
// (KeepFailure tells which end a fill).
void DigestJobsInOrder(std::span<const FileJob> jobs, const DeliverDigest& deliver,
                       const ParallelDigestOptions& options = {});

// The same for paths with one algorithm. Without one (the window with no
// item selected) nothing is read: each outcome has the file's info only.
void DigestFilesInOrder(const std::vector<std::string>& paths, std::optional<AlgorithmId> algorithm,
                        const DeliverDigest& deliver, const ParallelDigestOptions& options = {});

// Jobs of one algorithm for paths.
std::vector<FileJob> JobsOf(const std::vector<std::string>& paths, AlgorithmId algorithm);

// The outcomes of jobs in order with the file's info only, nothing read (a
// fill with no algorithm chosen: the jobs' algorithms are not looked at).
void FileInfoInOrder(std::span<const FileJob> jobs, const DeliverDigest& deliver, bool fileInfo);

// FillListInParallel's step for the outcome of row i (rows from BeginFill):
// the row's progress, its name, then FinishRow. False when the outcome ends
// the fill (EndsFill: the CRC-32 error): error takes it, and the row keeps
// its name only.
bool ApplyFillOutcome(FileTable& table, size_t i, FileDigestOutcome& outcome, const FillCallbacks& callbacks,
                      std::exception_ptr& error);

// FillList's rows, callbacks and CRC-32 error exactly, with the digests
// made by DigestFilesInOrder. The callbacks run on the calling thread; a
// row's progress comes when its digest is done, not before it starts.
// StorList must not change until it returns (the threads read it).
void FillListInParallel(FileTable& table, std::optional<AlgorithmId> algorithm, const FillCallbacks& callbacks,
                        const ParallelDigestOptions& options = {});

}  // namespace kelvash

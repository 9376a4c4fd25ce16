// Digests of many files on several threads at once, each thread reading and
// digesting a file of its own from start to end, the results handed back in
// list order: every row, error and digest as the one-file-at-a-time FillList
// gives it, only sooner on a machine with more than one core.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "digest/file_digest.h"

namespace kelvash {

// What one file came to, in the order FillList asks: its size as found just
// before the digest (unless not asked for), then the digest, or the exception the digest raised
// (EInOutError on the CRC-32 path).
struct FileDigestOutcome {
    FileInfo info;
    DigestResult result;
    std::exception_ptr error;
};

struct ParallelDigestOptions {
    // Threads that digest; 0 chooses from the CPUs this process may run on.
    // With one, every file is digested on the calling thread.
    unsigned workers = 0;
    // Whether FileDigestOutcome::info is wanted; without it no file costs
    // an extra stat().
    bool fileInfo = true;
    // Where sysfs is mounted (the rotating-disk rule reads it).
    std::string sysfsRoot = "/sys";
    // The digest routine for one thread; by default each thread has
    // DigestEngines of its own, as the engines keep state while they run.
    // Every file it opens must pass gate before its first read (the
    // rotating-disk rule waits there); gate is null where no file waits.
    std::function<DigestFunction(TOpenedFileGate* gate)> makeDigest;
    // Whether a file's bytes are all in the page cache (WhollyInPageCache
    // of the open file unless given).
    std::function<bool(const std::string& path, uint64_t size)> whollyCached;
    // Given to the default engines of every thread: its stop ends the files
    // being read within a block (as a read failed with ECANCELED; the
    // deliver callback is what ends the run), and it counts the bytes read.
    TReadControl* control = nullptr;
};

// Digests paths[i] for every i with the algorithm and calls deliver(i,
// outcome) on the calling thread for i = 0, 1, ... in order, while the
// threads go on with the files after it. deliver returns false to stop: no
// file is begun after that, and the call returns once the threads have
// finished the files they were digesting (a large one takes its time).
// A file with data on a rotating disk that is not all in the page cache is
// read only while no other such file is (one at a time, in the list's
// order; the page cache is asked of the file once it is open);
// any other file is read beside the rest.
using DeliverDigest = std::function<bool(size_t index, FileDigestOutcome& outcome)>;
void DigestFilesInOrder(const std::vector<std::string>& paths, int algorithmIndex, const DeliverDigest& deliver,
                        const ParallelDigestOptions& options = {});

// FillListInParallel's step for the outcome of row i (rows from BeginFill):
// the row's progress, its name, then FinishRow. False when the outcome is
// the CRC-32 error that ends the fill: error takes it, and the row keeps its
// name only.
bool ApplyFillOutcome(FileTable& table, size_t i, FileDigestOutcome& outcome, const FillCallbacks& callbacks,
                      std::exception_ptr& error);

// FillList's rows, callbacks and CRC-32 error exactly, with the digests
// made by DigestFilesInOrder. The callbacks run on the calling thread; a
// row's progress comes when its digest is done, not before it starts.
// StorList must not change until it returns (the threads read it).
void FillListInParallel(FileTable& table, int algorithmIndex, const FillCallbacks& callbacks,
                        const ParallelDigestOptions& options = {});

}  // namespace kelvash

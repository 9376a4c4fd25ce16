#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include "support/windows_fixtures.h"
#else
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include "core/disk_turns.h"
#include "core/file_list.h"
#include "core/lane_batch_digest.h"
#include "core/parallel_digest.h"
#include "core_test_files.h"
#include "digest/io/io_error.h"
#include "platform/system_error.h"
#include "fill_recording.h"
#ifndef _WIN32
#include "fake_sysfs.h"
#endif

namespace kelvash {
namespace {

using testing::Recorded;
using testing::Rows;
using testing::TempTree;
#ifndef _WIN32
using testing::FakeSysfs;
#endif

std::string RandomBytes(std::mt19937& rng, size_t n)
{
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Files of assorted sizes in two folders, one large enough to be read ahead
// on a thread of its own; count files in all.
void ManyFiles(const TempTree& t, int count)
{
    std::mt19937 rng(7);
    t.MakeFolder("a");
    t.MakeFolder("a/b");
    t.Write("a/large.bin", RandomBytes(rng, (5 << 20) + 123));
    for (int i = 1; i < count; ++i) {
        const size_t size = i % 10 == 0 ? 0 : rng() % 70000;
        t.Write((i % 3 ? "a/f" : "a/b/g") + std::to_string(i) + (i % 4 ? ".txt" : ".zip"), RandomBytes(rng, size));
    }
}

// Makes the file at path unreadable even for root: something that cannot be
// read as a file takes its place.
void SpoilFile(const TempTree& t, const std::string& path, int how)
{
    std::filesystem::remove(path);
#ifdef _WIN32
    // No links without privileges: a folder in its place.
    static_cast<void>(t);
    static_cast<void>(how);
    ::CreateDirectoryW(win::Wide(path).c_str(), nullptr);
#else
    switch (how % 3) {
    case 0: ::mkdir(path.c_str(), 0755); break;          // a folder: refused unread
    case 1: ::symlink(path.c_str(), path.c_str()); break;  // a link to itself: ELOOP
    default: ::symlink((t.Root() + "/nowhere").c_str(), path.c_str()); break;  // dangling
    }
#endif
}

// One tree to fill, as the list stands when the fill starts.
struct TreeCase {
    const char* what;
    std::function<std::vector<std::string>(const TempTree&)> make;
};

std::vector<std::string> Listed(const TempTree& t, std::vector<std::string> names = {})
{
    if (names.empty()) names = {t.Root()};
    FileTable table;
    ExpandNames(table, names, true);
    return table.StorList;
}

const TreeCase kTrees[] = {
    {"readable files of assorted sizes",
     [](const TempTree& t) {
         ManyFiles(t, 300);
         return Listed(t);
     }},
    {"unreadable files among them, the first past the middle",
     [](const TempTree& t) {
         ManyFiles(t, 300);
         std::vector<std::string> paths = Listed(t);
         for (size_t i = 170; i < paths.size(); i += 37) SpoilFile(t, paths[i], static_cast<int>(i / 37));
         // Without root's rights a file without read permission does too.
#ifndef _WIN32
         if (::geteuid() != 0) ::chmod(paths[160].c_str(), 0);
#endif
         return paths;
     }},
    {"a file that vanishes between listing and digesting",
     [](const TempTree& t) {
         ManyFiles(t, 200);
         std::vector<std::string> paths = Listed(t);
         std::filesystem::remove(paths[120]);
         return paths;
     }},
    {"many empty files, so each thread takes many at a time, unreadable ones among them",
     [](const TempTree& t) {
         t.MakeFolder("e");
         for (int i = 0; i < 1500; ++i) t.Write("e/" + std::to_string(100000 + i), "");
         std::vector<std::string> paths = Listed(t);
         for (size_t i = 700; i < paths.size(); i += 97) SpoilFile(t, paths[i], static_cast<int>(i));
         std::filesystem::remove(paths[1200]);
         return paths;
     }},
    {"a FIFO named among the files",
     [](const TempTree& t) {
         ManyFiles(t, 100);
#ifdef _WIN32
         // A device is the counterpart: a named pipe's one instance would
         // be taken by the first fill's look at it.
         return Listed(t, {t.Path("a"), testing::kDevicePath, t.Path("a/f1.txt")});
#else
         t.Fifo("fifo");
         return Listed(t, {t.Path("a"), t.Path("fifo"), t.Path("a/f1.txt")});
#endif
     }},
};

// What a fill gave: rows, callbacks, and the error it ended with.
struct FillOutcome {
    std::vector<testing::RowText> rows;
    std::vector<std::string> paths;
    Recorded seen;
    std::optional<int> errorCode;
    std::string errorText;
};

FillOutcome RunFill(const std::vector<std::string>& paths, const std::function<void(FileTable&, Recorded&)>& fill)
{
    FillOutcome out;
    FileTable table;
    table.StorList = paths;
    try {
        fill(table, out.seen);
    } catch (const EInOutError& e) {
        out.errorCode = e.ErrorCode();
        out.errorText = e.what();
    }
    out.rows = Rows(table);
    out.paths = table.StorList;
    return out;
}

// Every row, callback and error of the parallel fill is what the fill of
// one file after another gives, for every kind of tree, algorithm and
// number of threads.
TEST(ParallelFill, GivesWhatTheOneFileAtATimeFillGives)
{
    for (const TreeCase& tree : kTrees) {
        TempTree t;
        const std::vector<std::string> paths = tree.make(t);
        for (AlgorithmId algorithm : {AlgorithmId::Crc32, AlgorithmId::Md5, AlgorithmId::Sha256, AlgorithmId::Sha512,
                                      AlgorithmId::Tiger}) {
            DigestEngines engines;
            const FillOutcome serial = RunFill(paths, [&](FileTable& table, Recorded& seen) {
                FillList(table, engines, algorithm, seen.Callbacks());
            });
            // Threads, and whether files are read side by side in lanes
            // (forced even where they would not pay off).
            const struct {
                unsigned workers;
                bool lanes;
            } runs[] = {{2, false}, {3, false}, {8, false}, {1, true}, {2, true}, {8, true}};
            for (const auto& run : runs) {
                const unsigned workers = run.workers;
                SCOPED_TRACE(std::string(tree.what) + ", " + std::string(AlgorithmOf(algorithm).cliName) + ", " +
                             std::to_string(workers) + " threads" + (run.lanes ? ", lanes" : ""));
                ParallelDigestOptions options;
                options.workers = workers;
                if (run.lanes) options.makeBatch = [] { return LaneBatchDigest(nullptr, true); };
                const FillOutcome parallel = RunFill(paths, [&](FileTable& table, Recorded& seen) {
                    FillListInParallel(table, algorithm, seen.Callbacks(), options);
                });
                EXPECT_EQ(parallel.rows, serial.rows);
                EXPECT_EQ(parallel.paths, serial.paths);
                EXPECT_EQ(parallel.seen.progress, serial.seen.progress);
                EXPECT_EQ(parallel.seen.cannotOpen, serial.seen.cannotOpen);
                EXPECT_EQ(parallel.seen.openErrors, serial.seen.openErrors);
                EXPECT_EQ(parallel.seen.widths, serial.seen.widths);
                EXPECT_EQ(parallel.errorCode, serial.errorCode);
                EXPECT_EQ(parallel.errorText, serial.errorText);
            }
            // The trees are made to fail where they should: a fill that
            // found nothing wrong would prove little.
            if (std::string(tree.what).rfind("readable", 0) != 0) {
                EXPECT_TRUE(serial.errorCode || !serial.seen.cannotOpen.empty()) << tree.what;
            }
        }
    }
}

// A caller that stops is given no further file, and the call returns.
TEST(DigestFilesInOrder, DeliversInOrderUntilTheCallerStops)
{
    TempTree t;
    ManyFiles(t, 400);
    const std::vector<std::string> paths = Listed(t);
    for (unsigned workers : {1u, 2u, 5u}) {
        std::vector<size_t> delivered;
        ParallelDigestOptions options;
        options.workers = workers;
        DigestFilesInOrder(
            paths, AlgorithmId::Sha1,
            [&](size_t i, FileDigestOutcome& o) {
                delivered.push_back(i);
                EXPECT_EQ(o.result.text.size(), 40u) << paths[i];
                return i < 250;
            },
            options);
        ASSERT_EQ(delivered.size(), 251u) << workers << " threads";
        for (size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);

        // A caller that throws stops the run as well (SHA-1 read in lanes
        // where they pay off, CRC-32 one by one).
        for (const AlgorithmId algorithm : {AlgorithmId::Crc32, AlgorithmId::Sha1}) {
            size_t calls = 0;
            EXPECT_THROW(DigestFilesInOrder(
                             paths, algorithm,
                             [&](size_t i, FileDigestOutcome&) {
                                 ++calls;
                                 if (i == 30) throw std::runtime_error("stop");
                                 return true;
                             },
                             options),
                         std::runtime_error);
            EXPECT_EQ(calls, 31u);
        }
    }
}

// One run digests each job with its own algorithm: every algorithm of the
// table, side by side, gives what the engines give the file alone.
TEST(DigestJobsInOrder, EachJobHasItsOwnAlgorithm)
{
    TempTree t;
    ManyFiles(t, 200);
    const std::vector<std::string> paths = Listed(t);
    const std::span<const Algorithm, kAlgorithmCount> table = Algorithms();
    std::vector<FileJob> jobs;
    std::vector<std::string> expected;
    DigestEngines engines;
    for (size_t i = 0; i < paths.size(); ++i) {
        const Algorithm& algorithm = table[(i * 5) % table.size()];
        jobs.push_back({paths[i], algorithm.id});
        expected.push_back(engines.FileDigest(paths[i], algorithm.id).text);
        ASSERT_EQ(expected.back().size(), algorithm.DigestDigits()) << paths[i];
    }
    for (unsigned workers : {1u, 3u}) for (bool lanes : {false, true}) {
        ParallelDigestOptions options;
        options.workers = workers;
        if (lanes) options.makeBatch = [] { return LaneBatchDigest(nullptr, true); };
        std::vector<std::string> got;
        DigestJobsInOrder(
            jobs,
            [&](size_t i, FileDigestOutcome& o) {
                EXPECT_EQ(i, got.size());
                EXPECT_EQ(o.result.algorithm, jobs[i].algorithm) << paths[i];
                got.push_back(o.result.text);
                return true;
            },
            options);
        EXPECT_EQ(got, expected) << workers << " threads" << (lanes ? ", lanes" : "");
    }
}

// A thread's digest that hands its jobs back as a case says: in reverse (as
// a digest of several files at once may finish them), or with one job (the
// victim) failed by running out of memory, left without an outcome, or
// throwing out of the batch before it is handed back.
enum class Victim { None, OutOfMemory, Undone, Throws };

class ScriptedBatch final : public BatchDigest {
public:
    ScriptedBatch(bool reverse, Victim how, std::string victim)
        : reverse_(reverse), how_(how), victim_(std::move(victim))
    {
    }
    void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
    {
        std::vector<DigestResult> results;
        for (const FileJob& job : jobs) {
            results.push_back(engines_.FileDigest(job.path, job.algorithm));
        }
        for (size_t n = 0; n < jobs.size(); ++n) {
            const size_t k = reverse_ ? jobs.size() - 1 - n : n;
            if (jobs[k].path != victim_) {
                slots.Done(k, results[k]);
                continue;
            }
            switch (how_) {
            case Victim::None: slots.Done(k, results[k]); break;
            case Victim::OutOfMemory: slots.Failed(k, std::make_exception_ptr(std::bad_alloc())); break;
            case Victim::Undone: break;
            case Victim::Throws: throw std::runtime_error("batch broke");
            }
        }
    }

private:
    DigestEngines engines_;
    bool reverse_;
    Victim how_;
    std::string victim_;
};

std::string ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Whatever order a thread's digest hands its jobs back in, and however one
// of them fails, every job gets its outcome in list order, and only the
// failure that a fill cannot go on after ends one.
TEST(DigestJobsInOrder, EveryJobGetsItsOutcomeHoweverTheBatchEnds)
{
    TempTree t;
    ManyFiles(t, 300);
    const std::vector<std::string> paths = Listed(t);
    const size_t victim = 201;
    std::vector<FileJob> jobs;
    std::vector<std::string> expected;
    DigestEngines engines;
    for (const std::string& path : paths) {
        jobs.push_back({path, AlgorithmId::Sha1});
        expected.push_back(engines.FileDigest(path, AlgorithmId::Sha1).text);
    }
    const struct {
        bool reverse;
        Victim how;
        const char* what;
    } cases[] = {
        {true, Victim::None, "handed back in reverse"},
        {true, Victim::OutOfMemory, "out of memory on one file, handed back in reverse"},
        {false, Victim::Undone, "one job left without an outcome"},
        {true, Victim::Undone, "one job left without an outcome, handed back in reverse"},
        {false, Victim::Throws, "the batch throws at one job"},
    };
    for (const auto& c : cases) for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(workers) + " threads");
        ParallelDigestOptions options;
        options.workers = workers;
        options.makeBatch = [&] { return std::make_unique<ScriptedBatch>(c.reverse, c.how, paths[victim]); };
        std::vector<FileDigestOutcome> got;
        DigestJobsInOrder(
            jobs,
            [&](size_t i, FileDigestOutcome& o) {
                EXPECT_EQ(i, got.size());
                got.push_back(std::move(o));
                return true;
            },
            options);
        ASSERT_EQ(got.size(), jobs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const FileDigestOutcome& o = got[i];
            if (i == victim && c.how == Victim::OutOfMemory) {
                // Its own row only: told as a read failed for lack of memory.
                EXPECT_FALSE(EndsFill(o));
                EXPECT_TRUE(o.result.readFailed);
                EXPECT_EQ(o.result.readError, platform::OutOfMemoryError());
                EXPECT_EQ(o.result.text, "");
            } else if (i == victim && c.how != Victim::None) {
                EXPECT_TRUE(EndsFill(o));
            } else if (i > victim && c.how == Victim::Throws && EndsFill(o)) {
                // The jobs after it in the same batch share its end.
                EXPECT_EQ(ErrorText(o.error), "batch broke") << paths[i];
            } else {
                EXPECT_FALSE(EndsFill(o)) << paths[i];
                EXPECT_EQ(o.result.text, expected[i]) << paths[i];
            }
        }
        if (c.how == Victim::Throws) {
            EXPECT_EQ(ErrorText(got[victim].error), "batch broke");
        }
    }
}

// A file whose digest runs out of memory ends its own row, which tells why,
// and the fill goes on: one file after another and in parallel alike.
TEST(ParallelFill, ARowOutOfMemoryEndsAloneInBothFills)
{
    TempTree t;
    ManyFiles(t, 100);
    const std::vector<std::string> paths = Listed(t);
    const std::string& victim = paths[40];
    DigestEngines engines;
    const FillOutcome serial = RunFill(paths, [&](FileTable& table, Recorded& seen) {
        FillList(
            table,
            [&](const std::string& path, AlgorithmId algorithm) {
                if (path == victim) throw std::bad_alloc();
                return engines.FileDigest(path, algorithm);
            },
            AlgorithmId::Md5, seen.Callbacks());
    });
    ParallelDigestOptions options;
    options.workers = 3;
    options.makeBatch = [&] { return std::make_unique<ScriptedBatch>(false, Victim::OutOfMemory, victim); };
    const FillOutcome parallel = RunFill(paths, [&](FileTable& table, Recorded& seen) {
        FillListInParallel(table, AlgorithmId::Md5, seen.Callbacks(), options);
    });
    for (const FillOutcome* fill : {&serial, &parallel}) {
        EXPECT_FALSE(fill->errorCode);
        ASSERT_EQ(fill->rows.size(), paths.size());
        EXPECT_EQ(fill->rows[40].hash, "");
        EXPECT_EQ(fill->rows[41].hash.size(), 32u);
        EXPECT_EQ(fill->seen.cannotRead, (std::vector<std::pair<std::string, int>>{{victim, platform::OutOfMemoryError()}}));
    }
    EXPECT_EQ(parallel.rows, serial.rows);
    EXPECT_EQ(parallel.seen.progress, serial.seen.progress);
}

// The rows of small files listed before a large one come while it is
// still read, one by one and in lanes: the run is stopped as soon as the
// last small file's outcome arrives, which finds the large file unfinished
// (read whole, it would take many seconds).
TEST(DigestJobsInOrder, SmallFilesBeforeALargeOneDoNotWaitForIt)
{
    TempTree t;
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i) paths.push_back(t.Write("s" + std::to_string(100 + i), std::to_string(i)));
    const std::string large = t.Write("zz_large.bin", "");
    std::filesystem::resize_file(large, uint64_t{4} << 30);  // a hole: no disk space
    paths.push_back(large);
    const struct {
        AlgorithmId algorithm;
        bool lanes;
        unsigned workers;  // 1: the calling thread digests alone
        const char* what;
    } cases[] = {{AlgorithmId::Tiger, false, 2, "one by one"},
                 {AlgorithmId::Md5, true, 2, "in lanes"},
                 {AlgorithmId::Md5, true, 1, "in lanes on the calling thread"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FileJob> jobs;
        for (const std::string& p : paths) jobs.push_back({p, c.algorithm});
        TReadControl control;
        ParallelDigestOptions options;
        options.workers = c.workers;
        options.control = &control;
        if (c.lanes) options.makeBatch = [&] { return LaneBatchDigest(&control, true); };
        std::optional<DigestResult> last;
        DigestJobsInOrder(
            jobs,
            [&](size_t i, FileDigestOutcome& o) {
                if (i + 2 == jobs.size()) control.stop = true;
                if (i + 1 == jobs.size()) last = o.result;
                return true;
            },
            options);
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->readFailed);
        EXPECT_EQ(last->text, "");
    }
}

// A digest that reads sixteen files side by side gets sixteen at a time,
// or a thread's even share of a short list (or all that are left); it
// notes where each take begins and how many files it holds.
class LanesLikeBatch final : public BatchDigest {
public:
    LanesLikeBatch(const FileJob* first, std::mutex& lock, std::vector<std::pair<size_t, size_t>>& takes)
        : first_(first), lock_(lock), takes_(takes)
    {
    }
    size_t FilesAtOnce() const override { return 16; }
    void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            takes_.emplace_back(static_cast<size_t>(jobs.data() - first_), jobs.size());
        }
        for (size_t k = 0; k < jobs.size(); ++k) slots.Done(k, engines_.FileDigest(jobs[k].path, jobs[k].algorithm));
    }

private:
    DigestEngines engines_;
    const FileJob* first_;
    std::mutex& lock_;
    std::vector<std::pair<size_t, size_t>>& takes_;
};

TEST(DigestJobsInOrder, FilesReadSideBySideAreTakenToFillTheLanesOrAnEvenShare)
{
    TempTree t;
    ManyFiles(t, 100);
    const std::vector<std::string> all = Listed(t);
    for (const size_t files : {size_t{16}, size_t{20}, size_t{40}, size_t{100}}) for (const unsigned workers : {2u, 3u}) {
        SCOPED_TRACE(std::to_string(files) + " files, " + std::to_string(workers) + " threads");
        std::vector<FileJob> jobs;
        for (size_t i = 0; i < files; ++i) jobs.push_back({all[i], AlgorithmId::Md5});
        std::mutex lock;
        std::vector<std::pair<size_t, size_t>> takes;
        ParallelDigestOptions options;
        options.workers = workers;
        options.makeBatch = [&] { return std::make_unique<LanesLikeBatch>(jobs.data(), lock, takes); };
        size_t delivered = 0;
        DigestJobsInOrder(jobs, [&](size_t, FileDigestOutcome&) { return ++delivered > 0; }, options);
        EXPECT_EQ(delivered, files);
        const size_t share = (files + workers - 1) / workers;
        for (const auto& [first, count] : takes) EXPECT_GE(count, std::min({size_t{16}, share, files - first})) << first;
    }
}

#ifdef _WIN32
// Windows asks the volume for its seek penalty; what cannot be asked counts
// as rotating (read one file at a time), and the page cache cannot be told.
TEST(RotatingDisk, WhatWindowsCannotTellIsRotating)
{
    TempTree t;
    const std::string path = t.Write("f.bin", "data");
    EXPECT_TRUE(IsRotatingDevice(0, "", ""));
    EXPECT_TRUE(IsRotatingDevice(0, "", "Q:\\no\\such\\volume.bin"));
    EXPECT_FALSE(WhollyInPageCache(path, 4));
    RotatingDevices devices("");
    EXPECT_EQ(devices.IsRotating(1, path), IsRotatingDevice(1, "", path));
}
#else
TEST(RotatingDisk, FromTheDiskOrThePartitionsDisk)
{
    const FakeSysfs sysfs;
    const struct {
        unsigned major, minor;
        bool rotating;
        const char* what;
    } cases[] = {
        {8, 0, true, "a rotating disk"},
        {8, 1, true, "its partition"},
        {259, 0, false, "a solid-state disk"},
        {259, 2, false, "its partition"},
        {253, 0, true, "a mapped device over a rotating disk"},
        {7, 0, false, "an attribute that reads nothing"},
        {0, 45, false, "a file system without a disk (tmpfs)"},
        {8, 16, false, "a device sysfs does not know"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRotatingDevice(makedev(c.major, c.minor), sysfs.Root()), c.rotating)
            << c.what << " " << c.major << ":" << c.minor;
    }
    EXPECT_FALSE(IsRotatingDevice(makedev(8, 0), sysfs.Root() + "/missing")) << "no sysfs at all";
}

// Counts the digests in flight; each waits a while for a second one to
// join it, so two threads that may overlap do.
class OverlapProbe {
public:
    // A thread's digest: opens each file and passes its gate as the readers
    // do, then stays "reading" a while, to be seen beside the other
    // threads' files.
    std::unique_ptr<BatchDigest> Batch()
    {
        struct Probing final : BatchDigest {
            explicit Probing(OverlapProbe& probe) : probe(probe) {}
            void Digest(std::span<const FileJob> jobs, JobSlots& slots) override
            {
                for (size_t k = 0; k < jobs.size(); ++k) slots.Done(k, probe.ReadOne(jobs[k].path, slots.Gate(k)));
            }
            OverlapProbe& probe;
        };
        return std::make_unique<Probing>(*this);
    }

    // One file, as a reader opens and reads it.
    DigestResult ReadOne(const std::string& path, TOpenedFileGate* gate)
    {
        DigestResult r;
        r.hasRow = true;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        const bool mayRead = !gate || gate->Opened(fd, static_cast<uint64_t>(st.st_size), st.st_dev);
        ::close(fd);
        if (!mayRead) return r;
        std::unique_lock lock(mutex_);
        read_.push_back(path);
        most_ = std::max(most_, ++inFlight_);
        joined_.notify_all();
        // Once files have met, the rest need not wait for it again.
        joined_.wait_for(lock, wait_, [&] { return inFlight_ > 1 || (overlap_ && most_ > 1); });
        --inFlight_;
        r.text = "-";
        return r;
    }

    int Most() const { return most_; }
    // The files in the order they began to be read.
    const std::vector<std::string>& Read() const { return read_; }
    // How long a file waits for another beside it: long where files are
    // meant to meet (a slow start, under a sanitizer, must not keep them
    // apart), short where they are meant to come one at a time.
    void ExpectOverlap(bool overlap)
    {
        overlap_ = overlap;
        wait_ = overlap ? std::chrono::milliseconds(30000) : std::chrono::milliseconds(150);
    }

private:
    bool overlap_ = false;
    std::vector<std::string> read_;
    std::chrono::milliseconds wait_{150};
    std::mutex mutex_;
    std::condition_variable joined_;
    int inFlight_ = 0;
    int most_ = 0;
};

// Files whose bytes must come off a rotating disk are read one at a time;
// anything the disk need not serve is read beside the rest.
TEST(RotatingDisk, FilesOffARotatingDiskAreReadOneAtATime)
{
    const struct {
        const char* rotational;
        bool cached;
        size_t size;
        int most;  // digests in flight at most
        const char* what;
    } cases[] = {
        {"1\n", false, 100, 1, "a rotating disk"},
        {"1\n", true, 100, 3, "a rotating disk whose files are all in the page cache"},
        {"1\n", false, 0, 3, "empty files on a rotating disk"},
        {"0\n", false, 100, 3, "a solid-state disk"},
    };
    for (const auto& c : cases) for (bool fileInfo : {true, false}) {
        // Without file info the device comes from the open file.
        SCOPED_TRACE(std::string(c.what) + (fileInfo ? "" : ", no file info"));
        TempTree t;
        std::vector<std::string> paths;
        for (int i = 0; i < 6; ++i) paths.push_back(t.Write("f" + std::to_string(i), std::string(c.size, 'x')));
        struct stat st {};
        ASSERT_EQ(::stat(paths[0].c_str(), &st), 0);
        FakeSysfs sysfs;
        sysfs.Device(st.st_dev, c.rotational);

        OverlapProbe probe;
        probe.ExpectOverlap(c.most > 1);
        ParallelDigestOptions options;
        options.workers = 3;
        options.fileInfo = fileInfo;
        options.sysfsRoot = sysfs.Root();
        options.makeBatch = [&] { return probe.Batch(); };
        options.whollyCached = [&](const std::string&, uint64_t) { return c.cached; };
        std::vector<size_t> delivered;
        DigestFilesInOrder(paths, AlgorithmId::Sha256, [&](size_t i, FileDigestOutcome&) {
            delivered.push_back(i);
            return true;
        }, options);
        EXPECT_EQ(delivered, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
        if (c.most == 1) {
            EXPECT_EQ(probe.Most(), 1);
            // One at a time, and in the list's order: a file never waits
            // for one after it.
            EXPECT_EQ(probe.Read(), paths);
        } else {
            EXPECT_GT(probe.Most(), 1);
        }
    }
}

TEST(PageCache, AFileJustWrittenIsThereUntilDropped)
{
    if (::syscall(451, -1, nullptr, nullptr, 0) != 0 && errno == ENOSYS) GTEST_SKIP() << "no cachestat";
    TempTree t;
    std::mt19937 rng(3);
    const std::string path = t.Write("f", RandomBytes(rng, 1 << 20));
    EXPECT_TRUE(WhollyInPageCache(path, 1 << 20));
    EXPECT_FALSE(WhollyInPageCache(path, 2 << 20)) << "larger than what is there";
    EXPECT_FALSE(WhollyInPageCache(t.Path("missing"), 1)) << "cannot be told";
    // tmpfs keeps its files in the page cache for good.
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC) return;
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    EXPECT_FALSE(WhollyInPageCache(path, 1 << 20)) << "dropped from the cache";
}

#endif

}  // namespace
}  // namespace kelvash

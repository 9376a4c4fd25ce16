#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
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
#include "core/parallel_digest.h"
#include "core_test_files.h"
#include "digest/io/io_error.h"
#include "fill_recording.h"

namespace kelvash {
namespace {

using testing::Recorded;
using testing::Rows;
using testing::TempTree;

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
        for (int algorithm : {0, 1, 5, 8}) {
            DigestEngines engines;
            const FillOutcome serial = RunFill(paths, [&](FileTable& table, Recorded& seen) {
                FillList(table, engines, algorithm, seen.Callbacks());
            });
            for (unsigned workers : {2u, 3u, 8u}) {
                SCOPED_TRACE(std::string(tree.what) + ", algorithm " + std::to_string(algorithm) + ", " +
                             std::to_string(workers) + " threads");
                ParallelDigestOptions options;
                options.workers = workers;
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
            paths, 4,
            [&](size_t i, FileDigestOutcome& o) {
                delivered.push_back(i);
                EXPECT_EQ(o.result.text.size(), 40u) << paths[i];
                return i < 250;
            },
            options);
        ASSERT_EQ(delivered.size(), 251u) << workers << " threads";
        for (size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);

        // A caller that throws stops the run as well.
        size_t calls = 0;
        EXPECT_THROW(DigestFilesInOrder(
                         paths, 0,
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
// A fake sysfs: disks and partitions as the kernel links them.
class FakeSysfs {
public:
    FakeSysfs()
    {
        Disk("devices/pci0/block/sda", 8, 0, "1\n");
        Partition("devices/pci0/block/sda/sda1", 8, 1);
        Disk("devices/pci0/nvme/block/nvme0n1", 259, 0, "0\n");
        Partition("devices/pci0/nvme/block/nvme0n1/nvme0n1p2", 259, 2);
        Disk("devices/virtual/block/dm-0", 253, 0, "1\n");
        Disk("devices/virtual/block/loop0", 7, 0, "");  // an attribute that reads nothing
    }
    const std::string& Root() const { return t_.Root(); }
    // Marks the disk of a real device number as rotating or not.
    void Device(uint64_t device, const char* rotational)
    {
        Disk("devices/test/block/d" + std::to_string(device), major(device), minor(device), rotational);
    }

private:
    void Folders(const std::string& rel) { std::filesystem::create_directories(t_.Path(rel)); }
    void Link(unsigned maj, unsigned min, const std::string& rel)
    {
        Folders("dev/block");
        t_.Link("dev/block/" + std::to_string(maj) + ":" + std::to_string(min), "../../" + rel);
    }
    void Disk(const std::string& rel, unsigned maj, unsigned min, const std::string& rotational)
    {
        Folders(rel + "/queue");
        t_.Write(rel + "/queue/rotational", rotational);
        Link(maj, min, rel);
    }
    void Partition(const std::string& rel, unsigned maj, unsigned min)
    {
        Folders(rel);
        t_.Write(rel + "/partition", "1\n");
        Link(maj, min, rel);
    }
    TempTree t_;
};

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
    // Opens each file and passes the gate as the readers do, then stays
    // "reading" a while, to be seen beside the other threads' files.
    DigestFunction Digest(TOpenedFileGate* gate)
    {
        return [this, gate](const std::string& path, int) {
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
        };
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
        options.makeDigest = [&](TOpenedFileGate* gate) { return probe.Digest(gate); };
        options.whollyCached = [&](const std::string&, uint64_t) { return c.cached; };
        std::vector<size_t> delivered;
        DigestFilesInOrder(paths, 5, [&](size_t i, FileDigestOutcome&) {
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

// DiskTurns: a file read off a rotating disk keeps the disk until its
// digest is done, the next waits for it in list order, and a stop ends
// every wait. Linux only: the disk's kind comes from a fake sysfs.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "core/disk_turns.h"
#include "fake_sysfs.h"

namespace kelvash {
namespace {

using testing::FakeSysfs;

const uint64_t kRotating = makedev(8, 1);  // a partition of a rotating disk
const uint64_t kSolid = makedev(259, 0);

// Long enough that a gate that should wait has stopped waiting if it does
// not; a gate that waits rightly is never timed.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// A gate opened on another thread, with whether it has passed and what it
// said.
class OpenedElsewhere {
public:
    OpenedElsewhere(DiskTurns::Gate& gate, uint64_t size, uint64_t device)
        : thread_([this, &gate, size, device] {
              said_ = gate.Opened(platform::kNoFile, size, device);
              passed_ = true;
          })
    {
    }
    bool Passed() const { return passed_; }
    bool Said()
    {
        thread_.join();
        return said_;
    }

private:
    std::atomic<bool> passed_{false};
    bool said_ = false;
    std::jthread thread_;
};

TEST(DiskTurns, AFileOffARotatingDiskWaitsForTheOneBeforeIt)
{
    const FakeSysfs sysfs;
    const std::string path = "f";
    DiskTurns turns(4, sysfs.Root(), [](const std::string&, platform::FileHandle, uint64_t) { return false; });
    DiskTurns::Gate first(turns), second(turns), third(turns);
    first.Expect(0, path);
    second.Expect(1, path);
    third.Expect(2, path);

    OpenedElsewhere waiting(second, 100, kRotating);
    Pause();
    EXPECT_FALSE(waiting.Passed()) << "the file before it has not passed its gate";
    ASSERT_TRUE(first.Opened(platform::kNoFile, 100, kRotating));
    EXPECT_EQ(first.OpenedSize(), 100u);
    Pause();
    EXPECT_FALSE(waiting.Passed()) << "the file before it holds the disk";
    // What the disk need not serve passes beside it.
    EXPECT_TRUE(third.Opened(platform::kNoFile, 0, kRotating)) << "an empty file";
    third.Done();
    third.Expect(3, path);
    EXPECT_TRUE(third.Opened(platform::kNoFile, 100, kSolid)) << "a file off a solid-state disk";
    third.Done();
    first.Done();
    EXPECT_TRUE(waiting.Said());
    second.Done();
}

TEST(DiskTurns, AStopEndsTheWaitWithNoTurn)
{
    const FakeSysfs sysfs;
    const std::string path = "f";
    DiskTurns turns(2, sysfs.Root(), [](const std::string&, platform::FileHandle, uint64_t) { return false; });
    DiskTurns::Gate first(turns), second(turns);
    first.Expect(0, path);
    second.Expect(1, path);
    ASSERT_TRUE(first.Opened(platform::kNoFile, 100, kRotating));
    OpenedElsewhere waiting(second, 100, kRotating);
    Pause();
    EXPECT_FALSE(waiting.Passed());
    turns.Stop();
    EXPECT_FALSE(waiting.Said()) << "stopped: the file is not read";
    first.Done();
}

// Bytes all in the page cache ask nothing of the disk.
TEST(DiskTurns, CachedFilesPassBesideTheOneHoldingTheDisk)
{
    const FakeSysfs sysfs;
    const std::string cached = "cached";
    const std::string other = "other";
    DiskTurns turns(2, sysfs.Root(),
                    [&](const std::string& path, platform::FileHandle, uint64_t) { return path == cached; });
    DiskTurns::Gate first(turns), second(turns);
    first.Expect(0, other);
    second.Expect(1, cached);
    ASSERT_TRUE(first.Opened(platform::kNoFile, 100, kRotating));
    EXPECT_TRUE(second.Opened(platform::kNoFile, 100, kRotating));
    second.Done();
    first.Done();
}

}  // namespace
}  // namespace kelvash
#endif

// Which files may be read beside others: a rotating disk is read for one
// file at a time, since two files read at once make its head seek between
// them and both come slower; bytes already in the page cache cost the disk
// nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "digest/io/read_control.h"
#include "platform/disk_kind.h"

namespace kelvash {

using platform::IsRotatingDevice;
using platform::WhollyInPageCache;

// IsRotatingDevice, asked once per device; safe to use from several threads.
class RotatingDevices {
public:
    explicit RotatingDevices(std::string sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) {}
    // path: a file on the device (Windows asks its volume).
    bool IsRotating(uint64_t device, const std::string& path);

private:
    std::string sysfsRoot_;
    std::mutex mutex_;
    std::map<uint64_t, bool> known_;
};

// The turns at the rotating disks of one run over a list of files. A file
// whose bytes would come off a rotating disk and are not all in the page
// cache waits, once open, until no other such file is being read and every
// earlier file of the list has passed its gate: the disk serves the files
// in list order, and a large file never keeps a small one before it
// waiting. Any other file passes at once.
class DiskTurns {
public:
    // Whether the bytes of the file at path, open as file, are all in the
    // page cache.
    using CachedTest = std::function<bool(const std::string& path, platform::FileHandle file, uint64_t size)>;

    // files: the length of the list. cached: WhollyInPageCache of the open
    // file unless given.
    DiskTurns(size_t files, std::string sysfsRoot, CachedTest cached = {});

    // The gate of one file while it is digested: made ready with Expect
    // before, ended with Done after (also when the file never opened). It
    // keeps its turn at the disk, if it took one, until Done. One gate per
    // file being read at once; a gate is used again for later files.
    class Gate final : public TOpenedFileGate {
    public:
        explicit Gate(DiskTurns& turns) : turns_(turns) {}
        void Expect(size_t index, const std::string& path);
        bool Opened(platform::FileHandle file, uint64_t size, uint64_t device) override;
        // Gives the turn back, and lets later files past this one.
        void Done();
        // Whether the file passed holding the disk's turn (until Done).
        bool Holding() const { return holding_; }
        // The size of the file as it was opened; none when it was not.
        std::optional<uint64_t> OpenedSize() const { return openedSize_; }

    private:
        bool Rotating(uint64_t device);

        DiskTurns& turns_;
        size_t index_ = 0;
        const std::string* path_ = nullptr;
        std::optional<uint64_t> openedSize_;
        bool holding_ = false;
        // The last device asked about, so the run's table is asked once per
        // change of device.
        bool known_ = false;
        uint64_t lastDevice_ = 0;
        bool lastRotates_ = false;
    };

    // Every file waiting for its turn gives up (its gate says false); so
    // does every later one.
    void Stop();

private:
    bool Take(size_t i);
    void GiveBack();
    void Passed(size_t i);
    bool AllPassedBefore(size_t i);

    RotatingDevices devices_;
    const CachedTest cached_;
    std::mutex mutex_;  // guards what is below
    std::condition_variable turn_;
    bool stopped_ = false;
    bool busy_ = false;          // a file is read from a rotating disk
    size_t passedUpTo_ = 0;      // every file before it has passed its gate
    std::atomic<size_t> waiters_{0};      // files waiting for the disk
    std::vector<std::atomic<bool>> passed_;  // file i has passed its gate
};

}  // namespace kelvash

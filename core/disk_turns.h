// Which files may be read beside others: a rotating disk is read for one
// file at a time, since two files read at once make its head seek between
// them and both come slower; bytes already in the page cache cost the disk
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/file_handle.h"

namespace kelvash {

// Whether the block device with this number (a file's st_dev) is a rotating
// disk, from SYSFS/dev/block/MAJOR:MINOR/queue/rotational, or the disk's own
// entry one folder up for a partition. A device sysfs does not know (tmpfs,
// overlay and other file systems without a disk of their own) counts as not
// rotating, as does anything but "1" there.
bool IsRotatingDevice(uint64_t device, const std::string& sysfsRoot = "/sys");

// Whether all size bytes of the regular file at path are in the page cache
// right now, so that reading it asks nothing of the disk. False when it
// cannot be told (a kernel without cachestat, a file that cannot be opened).
bool WhollyInPageCache(const std::string& path, uint64_t size);
// The same for a file already open.
bool WhollyInPageCache(platform::FileHandle file, uint64_t size);

// IsRotatingDevice, asked once per device; safe to use from several threads.
class RotatingDevices {
public:
    explicit RotatingDevices(std::string sysfsRoot) : sysfsRoot_(std::move(sysfsRoot)) {}
    bool IsRotating(uint64_t device);

private:
    std::string sysfsRoot_;
    std::mutex mutex_;
    std::map<uint64_t, bool> known_;
};

}  // namespace kelvash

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

}  // namespace kelvash

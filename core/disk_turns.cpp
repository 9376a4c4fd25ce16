#include "core/disk_turns.h"

namespace kelvash {

bool RotatingDevices::IsRotating(uint64_t device, const std::string& path)
{
    std::lock_guard lock(mutex_);
    const auto known = known_.find(device);
    if (known != known_.end()) return known->second;
    const bool rotating = platform::IsRotatingDevice(device, sysfsRoot_, path);
    known_.emplace(device, rotating);
    return rotating;
}

}  // namespace kelvash

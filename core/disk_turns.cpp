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

DiskTurns::DiskTurns(size_t files, std::string sysfsRoot, CachedTest cached)
    : devices_(std::move(sysfsRoot)), cached_(std::move(cached)), passed_(files)
{
}

void DiskTurns::Gate::Expect(size_t index, const std::string& path)
{
    index_ = index;
    path_ = &path;
    openedSize_.reset();
}

bool DiskTurns::Gate::Opened(platform::FileHandle file, uint64_t size, uint64_t device)
{
    openedSize_ = size;
    // An empty file asks nothing of a disk.
    const bool needsTurn = size != 0 && Rotating(device) &&
                           !(turns_.cached_ ? turns_.cached_(*path_, file, size) : WhollyInPageCache(file, size));
    if (needsTurn && !turns_.Take(index_)) return false;  // stopped
    holding_ = needsTurn;
    turns_.Passed(index_);
    return true;
}

void DiskTurns::Gate::Done()
{
    if (holding_) turns_.GiveBack();
    holding_ = false;
    turns_.Passed(index_);
}

bool DiskTurns::Gate::Rotating(uint64_t device)
{
    if (!known_ || device != lastDevice_) {
        lastDevice_ = device;
        lastRotates_ = turns_.devices_.IsRotating(device, *path_);
        known_ = true;
    }
    return lastRotates_;
}

void DiskTurns::Stop()
{
    std::lock_guard lock(mutex_);
    stopped_ = true;
    turn_.notify_all();
}

// Waits until no other file is read from a rotating disk and every earlier
// file has passed its gate; false when the run stopped meanwhile.
bool DiskTurns::Take(size_t i)
{
    std::unique_lock lock(mutex_);
    ++waiters_;
    turn_.wait(lock, [&] { return stopped_ || (!busy_ && AllPassedBefore(i)); });
    --waiters_;
    if (stopped_) return false;
    busy_ = true;
    return true;
}

void DiskTurns::GiveBack()
{
    std::lock_guard lock(mutex_);
    busy_ = false;
    turn_.notify_all();
}

// File i has passed its gate (or ended without one): the files after it
// need not wait for it. Costs no lock unless a file waits for its turn.
void DiskTurns::Passed(size_t i)
{
    passed_[i].store(true);
    if (waiters_.load() > 0) {
        std::lock_guard lock(mutex_);
        turn_.notify_all();
    }
}

// Under the lock: whether every file before i has passed its gate.
bool DiskTurns::AllPassedBefore(size_t i)
{
    while (passedUpTo_ < i && passed_[passedUpTo_].load()) ++passedUpTo_;
    return passedUpTo_ >= i;
}

}  // namespace kelvash

/*
 * Feeds the same bytes to several hash components, on worker threads when there are both several
 * components and several CPUs. Update copies bytes into one of two blocks. A full block goes to
 * the workers while the other block fills, so copying and hashing overlap. Each worker hashes its
 * own group of components, and the groups are rebalanced by the time each component has taken. A
 * worker's failure is kept and rethrown by Flush. The calls go Init, then Update, then Flush or
 * Burn.
 */
#include "core/engine_fan_out.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <utility>

#include "digest/wipe.h"

namespace kelvash {

EngineFanOut::EngineFanOut(std::vector<THC_hash*> sinks, unsigned cpus)
    : sinks_(std::move(sinks)),
      threads_(sinks_.size() > 1 && cpus > 1 ? static_cast<unsigned>(std::min<size_t>(cpus, sinks_.size())) : 0),
      nanoseconds_(sinks_.size(), 0)
{
}

EngineFanOut::~EngineFanOut()
{
    {
        std::unique_lock lock(mutex_);
        // quit_ is set only once no worker holds a block, so no block is freed while it is being
        // hashed.
        WaitForWorkers(lock);
        quit_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
    for (Block& b : blocks_)
        if (!b.bytes.empty()) SecureWipe(b.bytes.data(), b.bytes.size());  // an unused block has no storage
}

void EngineFanOut::Init()
{
    {
        std::unique_lock lock(mutex_);
        WaitForWorkers(lock);
        // A failure left from the previous file is dropped, so it cannot end this one.
        failure_ = nullptr;
    }
    for (THC_hash* s : sinks_) s->Init();
    for (Block& b : blocks_) b.used = 0;
    Initialized = true;
}

void EngineFanOut::Update(const void* buffer, uint32_t count)
{
    if (!Initialized) throw EHC_hash(kHashNotInitialized);
    if (threads_ == 0) {
        for (THC_hash* s : sinks_) s->Update(buffer, count);
        return;
    }
    const auto* from = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        Block& block = blocks_[filling_];
        if (block.bytes.empty()) block.bytes.resize(kBlockBytes);
        const size_t n = std::min<size_t>(count, kBlockBytes - block.used);
        std::memcpy(block.bytes.data() + block.used, from, n);
        // Counted only once copied: a fault in the copy leaves it out.
        block.used += n;
        from += n;
        count -= static_cast<uint32_t>(n);
        // A full block is handed off at once; a partly filled block waits for Flush.
        if (block.used == kBlockBytes) Hand();
    }
}

void EngineFanOut::Flush()
{
    if (threads_ == 0) return;
    Block& last = blocks_[filling_];
    if (last.used > 0) {
        if (workers_.empty()) {
            // A file of less than a block: not worth a thread.
            std::vector<size_t> all(sinks_.size());
            std::iota(all.begin(), all.end(), size_t{0});
            Run(all, last);
            last.used = 0;
        } else {
            Hand();
        }
    }
    std::unique_lock lock(mutex_);
    WaitForWorkers(lock);
    // Waits for the last block to be hashed. The first failure of any worker is rethrown once and
    // then cleared.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void EngineFanOut::Burn()
{
    {
        std::unique_lock lock(mutex_);
        WaitForWorkers(lock);
        failure_ = nullptr;
    }
    for (THC_hash* s : sinks_) s->Burn();
    for (Block& b : blocks_) {
        if (b.used > 0) SecureWipe(b.bytes.data(), b.used);
        b.used = 0;
    }
    Initialized = false;
}

void EngineFanOut::StartWorkers()
{
    groups_.assign(threads_, {});
    // Components are dealt out round robin. Example: with 5 components and 2 threads, worker 0
    // gets 0, 2 and 4.
    for (size_t i = 0; i < sinks_.size(); ++i) groups_[i % threads_].push_back(i);
    for (size_t w = 0; w < threads_; ++w) workers_.emplace_back([this, w] { Work(w); });
}

void EngineFanOut::Hand()
{
    if (workers_.empty()) StartWorkers();
    {
        std::unique_lock lock(mutex_);
        // The other block is free once the workers are done with it.
        WaitForWorkers(lock);
        // From the second block on, the groups follow the measured times. No worker is running
        // while they change.
        if (generation_ > 0) Regroup();
        running_ = &blocks_[filling_];
        busy_ = workers_.size();
        ++generation_;
    }
    work_.notify_all();
    // The other block fills next. It is free, since the wait above held until no worker used it.
    filling_ ^= 1;
    blocks_[filling_].used = 0;
}

void EngineFanOut::WaitForWorkers(std::unique_lock<std::mutex>& lock)
{
    done_.wait(lock, [this] { return busy_ == 0; });
}

void EngineFanOut::Regroup()
{
    std::vector<size_t> order(sinks_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The slowest components are placed first, each into the group with the least load. Example:
    // times 5, 3 and 2 across two groups give loads of 5 and 5. A component with no time yet
    // counts as 1.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return nanoseconds_[a] > nanoseconds_[b]; });
    std::vector<uint64_t> load(groups_.size(), 0);
    for (std::vector<size_t>& g : groups_) g.clear();
    for (size_t i : order) {
        const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        groups_[least].push_back(i);
        load[least] += std::max<uint64_t>(nanoseconds_[i], 1);
    }
}

void EngineFanOut::Work(size_t worker)
{
    uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        const std::vector<size_t> group = groups_[worker];
        const Block* block = running_;
        // Hashing runs without the lock, so the other workers go on at once.
        lock.unlock();
        std::exception_ptr failed;
        try {
            Run(group, *block);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        // Only the first failure is kept. When busy_ reaches 0, whoever waits in WaitForWorkers is
        // woken.
        if (failed && !failure_) failure_ = failed;
        if (--busy_ == 0) done_.notify_all();
    }
}

void EngineFanOut::Run(const std::vector<size_t>& group, const Block& block)
{
    for (size_t i : group) {
        const auto start = std::chrono::steady_clock::now();
        sinks_[i]->Update(block.bytes.data(), static_cast<uint32_t>(block.used));
        // Each index is in exactly one group, so each entry of nanoseconds_ has one writer at a
        // time.
        nanoseconds_[i] += static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace kelvash

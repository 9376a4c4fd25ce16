// Outcomes made on several threads, handed to one caller in list order.
// Each outcome has a slot of a ring until the caller takes it: a thread
// waits for room for the slots it is about to fill, writes them, and hands
// each back when it is done, in any order (a thread digesting several
// files together finishes them as they come). The caller is woken for a
// batch of outcomes, not for each one.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "core/digest_job.h"

namespace kelvash {

// Gets outcome i for i = 0, 1, ... in order; false stops the run.
using DeliverDigest = std::function<bool(size_t index, FileDigestOutcome& outcome)>;

class OrderedDelivery {
public:
    // Outcomes held for the caller at most: the threads wait when it falls
    // this far behind, so a slow caller (a window painting rows) costs no
    // memory.
    static constexpr size_t kAhead = 1024;
    // The caller is woken when this many outcomes wait for it (or the rest
    // of the list), not for every small file: each wake-up costs system
    // calls on both sides. The next outcome waits no longer than kLatest
    // for the rest.
    static constexpr size_t kBatch = 32;
    static constexpr std::chrono::milliseconds kLatest{10};

    // count outcomes in all, at most room (and kAhead) held at once.
    explicit OrderedDelivery(size_t count, size_t room = kAhead);

    // How many outcomes the ring holds.
    size_t Room() const { return ring_.size(); }

    // A thread's side. Waits until the slots of outcomes [first, end) are
    // free (the caller took what they held before); false once stopped.
    // Until they are handed back, the slots are the thread's alone.
    bool WaitForRoom(size_t end);
    FileDigestOutcome& Slot(size_t i) { return ring_[i % ring_.size()].outcome; }
    // The outcomes are ready for the caller.
    void HandBack(size_t i) { HandBack(std::span<const size_t>(&i, 1)); }
    void HandBack(std::span<const size_t> indices);

    // The caller's side: delivers every outcome in order as it is handed
    // back, until deliver returns false (or throws) or the run stops.
    void Deliver(const DeliverDigest& deliver);

    // Ends every wait for room; from any thread.
    void Stop();
    // Read between files without the lock.
    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }

private:
    struct Held {
        bool ready = false;
        FileDigestOutcome outcome;
    };
    bool CallerMayGo() const;

    const size_t count_;
    std::mutex mutex_;               // guards everything below
    std::condition_variable ready_;  // the caller's outcomes are there
    std::condition_variable room_;   // the caller took outcomes
    std::vector<Held> ring_;         // outcome i at i % size
    size_t delivered_ = 0;           // outcomes handed to the caller
    size_t wanted_ = 0;              // the caller waits for [delivered_, wanted_)
    bool callerWaiting_ = false;
    size_t waitingForRoom_ = 0;
    std::atomic<bool> stopped_{false};  // set under the lock
};

}  // namespace kelvash

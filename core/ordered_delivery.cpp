/*
 * Worker threads call WaitForRoom with the end of their take, fill their slots and mark them ready
 * with HandBack. The caller's Deliver moves ready outcomes out of the ring in index order, in
 * batches, and advances delivered_, which frees slots and wakes threads waiting for room. The
 * caller sleeps on ready_ until its wanted range is all there, or for at most kLatest once the
 * next outcome is there. Stop wakes both sides.
 */
#include "core/ordered_delivery.h"

#include <algorithm>

namespace kelvash {

OrderedDelivery::OrderedDelivery(size_t count, size_t room)
    : count_(count), ring_(std::max<size_t>(1, std::min({count, room, kAhead})))
{
}

bool OrderedDelivery::WaitForRoom(size_t end)
{
    std::unique_lock lock(mutex_);
    ++waitingForRoom_;
    room_.wait(lock, [&] { return Stopped() || end <= delivered_ + ring_.size(); });
    --waitingForRoom_;
    return !Stopped();
}

void OrderedDelivery::HandBack(std::span<const size_t> indices)
{
    if (indices.empty()) return;
    std::lock_guard lock(mutex_);
    for (const size_t i : indices) ring_[i % ring_.size()].ready = true;
    if (callerWaiting_ && CallerMayGo()) ready_.notify_one();
}

// Whether the outcomes the waiting caller asked for are all there.
bool OrderedDelivery::CallerMayGo() const
{
    for (size_t i = delivered_; i < wanted_; ++i) {
        if (!ring_[i % ring_.size()].ready) return false;
    }
    return true;
}

void OrderedDelivery::Deliver(const DeliverDigest& deliver)
{
    const size_t batch = std::min(kBatch, ring_.size());
    std::vector<FileDigestOutcome> taken;
    taken.reserve(batch);
    for (size_t i = 0; i < count_;) {
        {
            std::unique_lock lock(mutex_);
            if (!ring_[i % ring_.size()].ready) {
                wanted_ = std::min(count_, i + batch);
                callerWaiting_ = true;
                while (!CallerMayGo() && !Stopped()) {
                    // A timeout ends the wait only if the next outcome is there, so a partial
                    // batch goes out after kLatest. Otherwise the caller keeps waiting.
                    if (ready_.wait_for(lock, kLatest) == std::cv_status::timeout && ring_[i % ring_.size()].ready)
                        break;
                }
                callerWaiting_ = false;
                if (Stopped()) return;
            }
            // Every outcome ready from i on, in one hold of the lock.
            for (size_t j = i; j < count_ && taken.size() < batch; ++j) {
                Held& slot = ring_[j % ring_.size()];
                if (!slot.ready) break;
                taken.push_back(std::move(slot.outcome));
                slot.ready = false;
            }
            // Slots are emptied by the move before deliver runs, so threads may refill them while
            // the caller works outside the lock.
            delivered_ = i + taken.size();
            if (waitingForRoom_ > 0) room_.notify_all();
        }
        for (FileDigestOutcome& outcome : taken) {
            if (!deliver(i, outcome)) return;
            ++i;
        }
        taken.clear();
    }
}

void OrderedDelivery::Stop()
{
    std::lock_guard lock(mutex_);
    stopped_ = true;
    room_.notify_all();
    ready_.notify_all();
}

}  // namespace kelvash

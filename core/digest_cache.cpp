/*
 * Keeps an LRU cache of digest bytes keyed by file identity and algorithm, with every operation
 * under one mutex. index_ maps keys to entries; order_ lists pointers to the keys stored inside
 * index_, most recent first, and each entry holds its own list iterator so a use moves it to the
 * front with a constant-time splice. perAlgorithm_ counts entries per algorithm for HasAny. Keep
 * parses upper-case hexadecimal into bytes, and Find turns them back into text with HexUpper.
 */
#include "core/digest_cache.h"

#include <algorithm>

#include "digest/file_digest.h"

namespace kelvash {

namespace {

// Only digits and upper-case A–F count; a lower-case digit gives -1, so Keep rejects the text.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

size_t Mix(size_t seed, uint64_t v)
{
    // boost::hash_combine's step, widened.
    return seed ^ (std::hash<uint64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// The inode, device, size, both times and the algorithm are folded in one after another with Mix.
size_t DigestCache::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<uint64_t>{}(k.file.inode);
    h = Mix(h, k.file.device);
    h = Mix(h, k.file.size);
    h = Mix(h, static_cast<uint64_t>(k.file.modified));
    h = Mix(h, static_cast<uint64_t>(k.file.changed));
    return Mix(h, static_cast<uint64_t>(k.algorithm));
}

// A capacity of 0 becomes 1, so once a second entry is added, the older one is the back of order_
// and is the one evicted.
DigestCache::DigestCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

std::optional<std::string> DigestCache::Find(const platform::FileIdentity& file, AlgorithmId algorithm)
{
    std::lock_guard lock(mutex_);
    const auto found = index_.find(Key{file, algorithm});
    if (found == index_.end()) return std::nullopt;
    Entry& e = found->second;
    // splice relinks the node without invalidating it, so e.use stays valid.
    order_.splice(order_.begin(), order_, e.use);
    return HexUpper(std::span<const uint8_t>(e.digest.bytes.data(), e.digest.length));
}

bool DigestCache::Keep(const platform::FileIdentity& file, AlgorithmId algorithm, const std::string& text)
{
    const size_t index = static_cast<size_t>(algorithm);
    // Rejected: an algorithm out of range, empty text, an odd length, or more than 128 digits.
    if (index >= kAlgorithmCount || text.empty() || text.size() % 2 || text.size() > 2 * Digest{}.bytes.size())
        return false;
    Digest digest;
    // Parsed before the lock is taken, e.g. "0AFF" gives bytes {0x0A, 0xFF} and length 2.
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]), low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        digest.bytes[i / 2] = static_cast<uint8_t>(high << 4 | low);
    }
    digest.length = static_cast<uint8_t>(text.size() / 2);

    std::lock_guard lock(mutex_);
    // A new key gets a default entry; an existing key just has its digest overwritten and is moved
    // to the front.
    const auto [at, added] = index_.try_emplace(Key{file, algorithm});
    Entry& e = at->second;
    e.digest = digest;
    if (added) {
        try {
            // If push_front throws, the new index entry is erased so index_ and order_ stay in
            // step.
            order_.push_front(&at->first);
        } catch (...) {
            index_.erase(at);
            throw;
        }
        e.use = order_.begin();
        // The count is raised before any eviction, so the decrement in EvictOldest balances it.
        ++perAlgorithm_[index];
        if (index_.size() > capacity_) EvictOldest();
    } else {
        order_.splice(order_.begin(), order_, e.use);
    }
    return true;
}

void DigestCache::EvictOldest()
{
    // Called only when the size exceeds a capacity of at least 1, so order_ holds at least two
    // keys and the newly added front is never the one removed.
    const Key* oldest = order_.back();
    --perAlgorithm_[static_cast<size_t>(oldest->algorithm)];
    order_.pop_back();
    index_.erase(*oldest);
}

bool DigestCache::HasAny(AlgorithmId algorithm) const
{
    const size_t index = static_cast<size_t>(algorithm);
    std::lock_guard lock(mutex_);
    // An out-of-range algorithm gives false.
    return index < kAlgorithmCount && perAlgorithm_[index] > 0;
}

size_t DigestCache::Size() const
{
    std::lock_guard lock(mutex_);
    return index_.size();
}

// All three structures are reset together so the counts match the now empty index.
void DigestCache::Clear()
{
    std::lock_guard lock(mutex_);
    index_.clear();
    order_.clear();
    perAlgorithm_.fill(0);
}

}  // namespace kelvash

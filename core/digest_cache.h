// Digests made since the program started, kept per file (its identity:
// platform/file_identity.h) and algorithm, so a file the list already
// read is not read again while it holds the same bytes. Only digests of
// files read to their end are kept; a failure never is.
//
// Memory is bounded by a number of entries; past it the entry used least
// recently goes (a lookup that finds an entry counts as a use, so the rows
// of a list filled again and again stay while files dropped once and gone
// from the list make room). An entry takes about 200 bytes whatever the
// algorithm (the digest is kept as bytes in place, at most 64).
//
// Safe to use from several threads at once (one lock).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "digest/algorithms.h"
#include "platform/file_identity.h"

namespace kelvash {

class DigestCache {
public:
    // Enough for a list of 100,000 files with two algorithms, and more.
    static constexpr size_t kDefaultCapacity = 250000;

    explicit DigestCache(size_t capacity = kDefaultCapacity);
    DigestCache(const DigestCache&) = delete;
    DigestCache& operator=(const DigestCache&) = delete;

    // The digest text kept for the file and algorithm, if any.
    std::optional<std::string> Find(const platform::FileIdentity& file, AlgorithmId algorithm);
    // Keeps text (a digest as DigestEngines gives it: upper-case
    // hexadecimal, two digits a byte, at most 64 bytes) for the file and
    // algorithm, replacing what was kept. Anything else is not kept: false.
    bool Keep(const platform::FileIdentity& file, AlgorithmId algorithm, const std::string& text);
    // Whether anything is kept for the algorithm (no file need be looked
    // at for it otherwise).
    bool HasAny(AlgorithmId algorithm) const;

    size_t Size() const;
    size_t Capacity() const { return capacity_; }
    void Clear();

private:
    struct Key {
        platform::FileIdentity file;
        AlgorithmId algorithm{};
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Digest {
        std::array<uint8_t, 64> bytes{};
        uint8_t length = 0;
    };
    // Most recently used first; each names its key in the index.
    using UseOrder = std::list<const Key*>;
    struct Entry {
        Digest digest;
        UseOrder::iterator use;
    };

    void EvictOldest();

    const size_t capacity_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Entry, KeyHash> index_;
    UseOrder order_;
    std::array<size_t, kAlgorithmCount> perAlgorithm_{};
};

}  // namespace kelvash

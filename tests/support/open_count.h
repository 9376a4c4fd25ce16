// Counts, by path, the files the digests open to read while it lives (the
// read watch, digest/io/read_watch.h): what a command read, and what it
// did not.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "digest/io/read_watch.h"

namespace kelvash::testing {

class OpenCount : public TReadWatch {
public:
    OpenCount() { SetReadWatch(this); }
    ~OpenCount() override { SetReadWatch(nullptr); }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;

    void Opening(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        ++opened_[path];
    }
    // The files opened since the last Take, and how often.
    std::map<std::string, int> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(opened_, {});
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> opened_;
};

}  // namespace kelvash::testing

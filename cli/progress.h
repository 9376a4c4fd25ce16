// The progress line on standard error: files done of total, bytes, speed
// and time left. Shown only when standard error is a terminal and the work
// has gone on for more than a moment; never in pipes or files.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvash::cli {

class Progress {
public:
    // totalBytes is unknown (0) for standard input.
    Progress(uint64_t totalFiles, uint64_t totalBytes);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Whether a line will be drawn at all (standard error is a terminal).
    static bool Wanted();

    // A file of size bytes is done (files may finish in any order).
    void FileDone(uint64_t size);
    // More files to do, where they become known as the work goes on (-c
    // reads its list while it checks).
    void AddFiles(uint64_t files) { totalFiles_ += files; }

private:
    void Run();
    void Draw(double seconds);
    uint64_t BytesSoFar();

    std::atomic<uint64_t> totalFiles_;
    const uint64_t totalBytes_;
    // The process's bytes read when the work began: what it has read since
    // is the progress, within large files too and whichever thread reads.
    const uint64_t readAtStart_;
    std::atomic<uint64_t> filesDone_{0};
    std::atomic<uint64_t> bytesDone_{0};  // of finished files, when /proc tells nothing

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace kelvash::cli

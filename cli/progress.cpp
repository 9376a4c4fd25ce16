/*
 * Draws a progress line on standard error from a thread of its own, started only when standard
 * error is a terminal. The thread waits out kFirstDraw, then redraws every kRedraw until the
 * destructor sets stop_ under mutex_ and wakes it. The destructor then joins it and erases the
 * line. Bytes come from the process's read counter since construction, or from the sizes of
 * finished files when that counter gives 0.
 */
#include "cli/progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "core/digest_progress.h"
#include "platform/console.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// Work shorter than this shows no line at all.
constexpr auto kFirstDraw = std::chrono::milliseconds(1000);
// The pause between redraws once the line is shown.
constexpr auto kRedraw = std::chrono::milliseconds(250);

}  // namespace

Progress::Progress(uint64_t totalFiles, uint64_t totalBytes)
    : totalFiles_(totalFiles), totalBytes_(totalBytes), readAtStart_(Wanted() ? platform::ProcessBytesRead() : 0)
{
    if (Wanted()) thread_ = std::thread([this] { Run(); });
}

Progress::~Progress()
{
    // Without a thread no line was ever drawn, so there is nothing to erase.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    ConsoleLock console;
    EraseProgress();
}

bool Progress::Wanted() { return platform::StandardErrorIsTerminal(); }

void Progress::FileDone(uint64_t size)
{
    bytesDone_ += size;
    ++filesDone_;
}

uint64_t Progress::BytesSoFar()
{
    const uint64_t now = platform::ProcessBytesRead();
    // A counter of 0 means the process count is not available. The sizes that FileDone added stand
    // in for it.
    if (now == 0) return bytesDone_.load();
    const uint64_t read = now > readAtStart_ ? now - readAtStart_ : 0;
    // The count is capped at the total: 120 MB read for a 100 MB total shows 100 MB. With a total
    // of 0 (standard input) there is no cap.
    return totalBytes_ ? std::min(read, totalBytes_) : read;
}

void Progress::Run()
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    // True when stop_ is set within the first second: short work ends with no line drawn.
    if (wake_.wait_for(lock, kFirstDraw, [this] { return stop_; })) return;
    do {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        Draw(elapsed.count());
    } while (!wake_.wait_for(lock, kRedraw, [this] { return stop_; }));
}

void Progress::Draw(double seconds)
{
    const uint64_t bytes = BytesSoFar();
    // The time left is the bytes left divided by the mean rate: 400 MB left at 100 MB/s shows 4 s.
    const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
    std::string line = "\r";
    line += texts::Format(texts::Translate("cli", "%1/%2 ファイル, "),
                          {std::to_string(filesDone_.load()), std::to_string(totalFiles_.load())});
    line += totalBytes_ ? texts::Format(texts::Translate("cli", "%1 / %2"), {ByteCountText(bytes), ByteCountText(totalBytes_)})
                        : ByteCountText(bytes);
    char speed[32];
    std::snprintf(speed, sizeof speed, ", %.1f MB/s", rate / 1e6);
    line += speed;
    if (totalBytes_ && rate > 0 && bytes <= totalBytes_)
        line += texts::Format(texts::Translate("cli", ", 残り %1"), {DurationText(static_cast<double>(totalBytes_ - bytes) / rate)});
    // "\r" goes back to the start of the line, and "\033[K" clears what a longer earlier line left
    // behind.
    line += "\033[K";
    ConsoleLock console;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    SetProgressShown(true);
}

}  // namespace kelvash::cli

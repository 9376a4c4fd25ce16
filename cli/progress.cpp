#include "cli/progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "cli/console.h"
#include "core/digest_progress.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// Work shorter than this shows no line at all.
constexpr auto kFirstDraw = std::chrono::milliseconds(1000);
constexpr auto kRedraw = std::chrono::milliseconds(250);

// Bytes this process has read so far, from /proc/self/io ("rchar", all
// threads, standard input too), less what reading that file took; 0 when
// unknown.
uint64_t ProcessBytesRead()
{
    static std::atomic<uint64_t> ownReads{0};
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[1024];
    size_t got = 0;
    for (ssize_t n; got < sizeof buf - 1 && (n = ::read(fd, buf + got, sizeof buf - 1 - got)) > 0;)
        got += static_cast<size_t>(n);
    ::close(fd);
    buf[got] = '\0';
    // The figure is taken before this read counts.
    const uint64_t own = ownReads.fetch_add(got);
    const char* at = std::strstr(buf, "rchar: ");
    if (!at) return 0;
    const uint64_t value = std::strtoull(at + 7, nullptr, 10);
    return value > own ? value - own : 0;
}

}  // namespace

Progress::Progress(uint64_t totalFiles, uint64_t totalBytes)
    : totalFiles_(totalFiles), totalBytes_(totalBytes), readAtStart_(Wanted() ? ProcessBytesRead() : 0)
{
    if (Wanted()) thread_ = std::thread([this] { Run(); });
}

Progress::~Progress()
{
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

bool Progress::Wanted() { return ::isatty(STDERR_FILENO) == 1; }

void Progress::FileDone(uint64_t size)
{
    bytesDone_ += size;
    ++filesDone_;
}

uint64_t Progress::BytesSoFar()
{
    const uint64_t now = ProcessBytesRead();
    if (now == 0) return bytesDone_.load();
    const uint64_t read = now > readAtStart_ ? now - readAtStart_ : 0;
    return totalBytes_ ? std::min(read, totalBytes_) : read;
}

void Progress::Run()
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, kFirstDraw, [this] { return stop_; })) return;
    do {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        Draw(elapsed.count());
    } while (!wake_.wait_for(lock, kRedraw, [this] { return stop_; }));
}

void Progress::Draw(double seconds)
{
    const uint64_t bytes = BytesSoFar();
    const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
    std::string line = "\r";
    line += texts::Format(texts::Translate("cli", "%1/%2 ファイル, "),
                          {std::to_string(filesDone_.load()), std::to_string(totalFiles_)});
    line += totalBytes_ ? texts::Format(texts::Translate("cli", "%1 / %2"), {ByteCountText(bytes), ByteCountText(totalBytes_)})
                        : ByteCountText(bytes);
    char speed[32];
    std::snprintf(speed, sizeof speed, ", %.1f MB/s", rate / 1e6);
    line += speed;
    if (totalBytes_ && rate > 0 && bytes <= totalBytes_)
        line += texts::Format(texts::Translate("cli", ", 残り %1"), {DurationText(static_cast<double>(totalBytes_ - bytes) / rate)});
    line += "\033[K";
    ConsoleLock console;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    SetProgressShown(true);
}

}  // namespace kelvash::cli

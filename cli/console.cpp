/*
 * Sends kelvash-cli's messages to standard error and its results to standard output or the -o
 * file, all behind one mutex shared with the progress line. Every writer takes the lock and calls
 * EraseProgress before writing, so the progress line is gone before any text lands. Output writes
 * to standard output as results come; with -o it keeps everything in a buffer and writes it in one
 * piece in Finish. After the first failure it stays failed and drops later writes.
 */
#include "cli/console.h"

#include <cstdio>
#include <mutex>

#include "digest/io/io_error.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/system_error.h"
#include "platform/whole_file.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// Guards both streams and progressShown; ConsoleLock takes this same mutex, so drawing the
// progress line and writing text never interleave.
std::mutex consoleMutex;
// True while a progress line is on the terminal; read and changed only with consoleMutex held.
bool progressShown = false;

void WriteError(std::string_view text)
{
    std::lock_guard lock(consoleMutex);
    // EraseProgress does not lock, so it must run here under the lock; std::mutex is not
    // recursive, so taking it again there would deadlock.
    EraseProgress();
    // Flushed at once, so the message shows even when standard error is buffered.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void Complain(std::string_view message)
{
    std::string line = "kelvash-cli: ";
    line += message;
    line += '\n';
    WriteError(line);
}

void ComplainAbout(std::string_view path, std::string_view text)
{
    std::string message(path);
    message += ": ";
    message += text;
    Complain(message);
}

// Holding a ConsoleLock while calling Complain or Output::Write deadlocks, since both lock
// consoleMutex again.
ConsoleLock::ConsoleLock() { consoleMutex.lock(); }
ConsoleLock::~ConsoleLock() { consoleMutex.unlock(); }

void SetProgressShown(bool shown) { progressShown = shown; }

void EraseProgress()
{
    if (!progressShown) return;
    // "\r" moves the cursor back to the start of the line and the ANSI sequence ESC [ K clears to
    // the end of the line.
    static constexpr std::string_view kErase = "\r\033[K";
    std::fwrite(kErase.data(), 1, kErase.size(), stderr);
    std::fflush(stderr);
    progressShown = false;
}

Output::Output(std::string file) : file_(std::move(file)) {}

bool Output::Write(std::string_view text)
{
    // After the first failure nothing more is written, so the failure is reported only once.
    if (failed_) return false;
    if (!file_.empty()) {
        // With -o the file is not touched until Finish, so a run that stops early leaves it
        // unwritten.
        buffer_ += text;
        return true;
    }
    bool ok = true;
    int err = 0;
    {
        std::lock_guard lock(consoleMutex);
        EraseProgress();
        ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        // The stream error is read inside the lock, before any other write can change it.
        err = platform::StreamError();
    }
    // Reported after the lock is released, because ComplainAbout takes the lock itself.
    if (!ok) Fail(err, texts::Translate("cli", "標準出力"));
    return ok;
}

bool Output::Flush()
{
    // With -o there is nothing to flush; this only reports whether the output has already failed.
    if (failed_ || !file_.empty()) return !failed_;
    int err = 0;
    bool ok = true;
    {
        std::lock_guard lock(consoleMutex);
        ok = std::fflush(stdout) == 0;
        err = platform::StreamError();
    }
    if (!ok) Fail(err, texts::Translate("cli", "標準出力"));
    return ok;
}

bool Output::Finish()
{
    if (failed_) return false;
    if (!file_.empty()) {
        const int err = WriteOutputFile();
        if (err != 0) Fail(err, file_);
        return err == 0;
    }
    return Flush();
}

int Output::WriteOutputFile() const
{
    // A device or a FIFO (-o /dev/null) is written into, as a shell
    // redirection would; putting a new file in its place would replace the
    // device itself.
    if (platform::StatPath(file_).kind == platform::EntryKind::Other) return platform::WriteInPlace(file_, buffer_);
    // Like a shell redirection, -o makes no missing folders.
    return platform::WriteFileAtomically(file_, buffer_);
}

void Output::Fail(int err, std::string_view what)
{
    failed_ = true;
    ComplainAbout(what, EInOutError::TextForErrno(err));
}

}  // namespace kelvash::cli

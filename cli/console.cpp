#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <unistd.h>

#include "core/digest_outcome.h"
#include "platform/posix/file_system.h"
#include "platform/posix/whole_file.h"

namespace kelvash::cli {

namespace {

std::mutex consoleMutex;
bool progressShown = false;

void WriteError(std::string_view text)
{
    std::lock_guard lock(consoleMutex);
    EraseProgress();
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

ConsoleLock::ConsoleLock() { consoleMutex.lock(); }
ConsoleLock::~ConsoleLock() { consoleMutex.unlock(); }

void SetProgressShown(bool shown) { progressShown = shown; }

void EraseProgress()
{
    if (!progressShown) return;
    static constexpr std::string_view kErase = "\r\033[K";
    std::fwrite(kErase.data(), 1, kErase.size(), stderr);
    std::fflush(stderr);
    progressShown = false;
}

Output::Output(std::string file) : file_(std::move(file)) {}

bool Output::Write(std::string_view text)
{
    if (failed_) return false;
    if (!file_.empty()) {
        buffer_ += text;
        return true;
    }
    bool ok = true;
    int err = 0;
    {
        std::lock_guard lock(consoleMutex);
        EraseProgress();
        ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        err = errno;
    }
    if (!ok) Fail(err, "standard output");
    return ok;
}

bool Output::Finish()
{
    if (failed_) return false;
    if (!file_.empty()) {
        // Like any shell redirection, -o does not make missing folders.
        const posix::PathStatus folder = posix::StatPath(posix::ParentFolder(file_));
        const int err = folder.kind != posix::EntryKind::Folder
                            ? (folder.kind == posix::EntryKind::Missing ? ENOENT : ENOTDIR)
                            : posix::WriteFileAtomically(file_, buffer_);
        if (err != 0) Fail(err, file_);
        return err == 0;
    }
    int err = 0;
    bool ok = true;
    {
        std::lock_guard lock(consoleMutex);
        ok = std::fflush(stdout) == 0;
        err = errno;
    }
    if (!ok) Fail(err, "standard output");
    return ok;
}

void Output::Fail(int err, std::string_view what)
{
    failed_ = true;
    ComplainAbout(what, FailureText(FailureCodeFromErrno(err)));
}

}  // namespace kelvash::cli

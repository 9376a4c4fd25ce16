// Windows counterparts of the Linux-only fixtures: a named pipe for a
// FIFO, NUL for a device, an open without sharing for a file others
// cannot read.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/win/wide_text.h"

namespace kelvash::testing {

// The device every Windows has; it reads empty and never ends a write.
inline const std::string kDevicePath = "NUL";

// A named pipe's server end, listening while the object lives.
class NamedPipe {
public:
    NamedPipe()
    {
        static std::atomic<int> count{0};
        path_ = "\\\\.\\pipe\\kelvash-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(count++);
        handle_ = ::CreateNamedPipeW(win::Wide(path_).c_str(), PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES,
                                     4096, 4096, 0, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateNamedPipeW failed");
    }
    ~NamedPipe() { ::CloseHandle(handle_); }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Holds path open with no sharing at all: every other open fails with
// ERROR_SHARING_VIOLATION while the object lives.
class ExclusiveOpen {
public:
    explicit ExclusiveOpen(const std::string& path)
        : handle_(::CreateFileW(win::Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path + " alone");
    }
    ~ExclusiveOpen() { ::CloseHandle(handle_); }
    ExclusiveOpen(const ExclusiveOpen&) = delete;
    ExclusiveOpen& operator=(const ExclusiveOpen&) = delete;

private:
    HANDLE handle_;
};

}  // namespace kelvash::testing

#endif

#include "platform/console.h"

#include <windows.h>

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include "platform/win/wide_text.h"

namespace kelvash::platform {

namespace {

UINT consoleCodePage = 0;

void RestoreConsoleCodePage()
{
    if (consoleCodePage != 0) ::SetConsoleOutputCP(consoleCodePage);
}

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(win::Utf8(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // The progress line is redrawn with escape sequences, which a console
    // obeys only when asked (Windows 10 on).
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(error, &mode)) ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    // The console shows what we write as UTF-8 while we run; the user's
    // code page comes back at exit.
    const UINT now = ::GetConsoleOutputCP();
    if (now != 0 && now != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        consoleCodePage = now;
        std::atexit(RestoreConsoleCodePage);
    }
}

int StreamError()
{
    const unsigned long system = _doserrno;
    return system != 0 ? static_cast<int>(system) : ERROR_WRITE_FAULT;
}

bool StandardErrorIsTerminal()
{
    // A console that does not obey escape sequences would show the
    // progress line's as text: none there.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

uint64_t ProcessBytesRead()
{
    IO_COUNTERS counters{};
    return ::GetProcessIoCounters(::GetCurrentProcess(), &counters) ? counters.ReadTransferCount : 0;
}

}  // namespace kelvash::platform

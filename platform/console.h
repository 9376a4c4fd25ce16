// What a command-line program needs of its process: its arguments as
// UTF-8, standard streams that pass bytes unchanged, whether a person
// watches standard error, and how much the process has read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvash::platform {

// The program's arguments after its name. POSIX: argv as it is (bytes);
// Windows: the UTF-16 command line (GetCommandLineW) as UTF-8, since argv
// comes in the ANSI code page, which cannot hold every name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Windows: standard input, output and error in binary mode (no CR LF for
// LF, no end at a Ctrl-Z), and a console shows UTF-8 text. Nothing to do
// on POSIX.
void UseBinaryStandardStreams();

// Whether standard error is a terminal (on Windows a console that obeys
// escape sequences, as the progress line needs).
bool StandardErrorIsTerminal();

// The error code of a C stream's failed write or flush: errno on POSIX;
// on Windows the system's code behind it (_doserrno), as the messages go
// by those.
int StreamError();

// Bytes this process has read so far (all threads, standard input too);
// 0 when unknown.
uint64_t ProcessBytesRead();

}  // namespace kelvash::platform

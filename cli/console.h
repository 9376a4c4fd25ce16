// Standard output and standard error of kelvash-cli, shared with the
// progress line: whatever is written first takes the progress line off the
// terminal, so the two never mix.
#pragma once

#include <string>
#include <string_view>

namespace kelvash::cli {

// "kelvash-cli: MESSAGE" on standard error.
void Complain(std::string_view message);
// "kelvash-cli: PATH: TEXT" on standard error; the path as its bytes.
void ComplainAbout(std::string_view path, std::string_view text);

// Where the results go: standard output as they come, or the file of -o,
// written whole at the end or not at all.
class Output {
public:
    // An empty file name means standard output.
    explicit Output(std::string file = {});

    // False once standard output has failed (reported once; later writes
    // are dropped, so the caller can stop).
    bool Write(std::string_view text);
    // Hands what standard output holds to the system now (lines wait in
    // a buffer on a pipe or file); nothing for -o. False once it failed.
    bool Flush();
    // Flushes standard output or writes the file; false on failure, which
    // has then been reported.
    bool Finish();
    bool Failed() const { return failed_; }

private:
    // The whole buffer into file_; 0 or an errno.
    int WriteOutputFile() const;
    void Fail(int err, std::string_view what);

    std::string file_;
    std::string buffer_;  // the whole content of file_
    bool failed_ = false;
};

// The console lock the progress line takes while it draws.
class ConsoleLock {
public:
    ConsoleLock();
    ~ConsoleLock();
    ConsoleLock(const ConsoleLock&) = delete;
    ConsoleLock& operator=(const ConsoleLock&) = delete;
};

// Called with the lock held: the progress line is on the terminal, or gone.
void SetProgressShown(bool shown);
// Takes the progress line off the terminal (lock held).
void EraseProgress();

}  // namespace kelvash::cli

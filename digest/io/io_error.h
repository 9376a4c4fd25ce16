// The I/O error: what a failed open, read or write tells the user. Messages
// are numbered by the codes of the table in TextFor; a Linux errno is
// mapped to a code only where the two mean the same thing (CodeFromErrno),
// and any other errno reads "I/O エラー" with the system's own description
// instead of a number that would mean something else.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvash {

class EInOutError : public std::runtime_error {
public:
    // An error of a code of the table (or any other code, "I/O エラー (N)").
    explicit EInOutError(int code);
    // The error of a failed system call.
    static EInOutError FromErrno(int err);

    // The code; 0 when the error came from an errno no code stands for.
    int ErrorCode() const { return code_; }
    // The errno it came from; 0 when made from a code.
    int SystemError() const { return errno_; }

    // The text of a code: the known codes have their own words, any other
    // reads "I/O エラー (N)".
    static std::string TextFor(int code);
    // The code an errno stands for (2 no such file, 3 bad path, 4 too many
    // open files, 5 access denied, also for a folder opened as a file,
    // 101 disk full); 0 for any other errno.
    static int CodeFromErrno(int err);
    // The text of an errno: its code's text, else "I/O エラー (description)"
    // with the system's description (for ENXIO, which is how a FIFO, socket
    // or device is refused, one that says so).
    static std::string TextForErrno(int err);

private:
    EInOutError(int code, int err, const std::string& text);

    int code_;
    int errno_ = 0;
};

// The system's own description of an errno (strerror_r, safe on any thread).
std::string SystemErrorText(int err);

}  // namespace kelvash

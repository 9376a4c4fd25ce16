// The I/O error: what a failed open, read or write tells the user. Messages
// are numbered by the codes of the table in TextFor; a Linux errno is
// mapped to a code only where the two mean the same thing (CodeFromErrno),
// and any other errno reads "I/O エラー" with the system's own description
// instead of a number that would mean something else.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvash {

// What a read of a mapped file fails with when the file was cut short
// under it: no errno of any system, told by a code of its own.
inline constexpr int kFileShrankError = 0x7FFF0001;

class EInOutError : public std::runtime_error {
public:
    // The code of kFileShrankError.
    static constexpr int kFileShrankCode = 1000;
    // Codes from here up carry an errno that no code of the table stands for
    // (kSystemErrorCodes + errno); their text is the system's description.
    static constexpr int kSystemErrorCodes = 0x10000;

    // An error of a code (the table's, one of kSystemErrorCodes, or any
    // other: "I/O エラー (N)").
    explicit EInOutError(int code);
    // The error of a failed system call.
    static EInOutError FromErrno(int err);

    int ErrorCode() const { return code_; }
    // The errno it came from; 0 when made from a code.
    int SystemError() const { return errno_; }

    // The text of a code: the table's codes have their own words, a code
    // that carries an errno "I/O エラー (the system's description)", any
    // other "I/O エラー (N)".
    static std::string TextFor(int code);
    // The code for an errno: the table's where both mean the same (2 no
    // such file, 3 bad path, 4 too many open files, 5 access denied, also
    // for a folder opened as a file, 101 disk full), kFileShrankCode for
    // kFileShrankError, else kSystemErrorCodes + err; 0 only for 0.
    static int CodeFromErrno(int err);
    // TextFor(CodeFromErrno(err)). ENXIO, which is how a FIFO, socket or
    // device is refused, gets a description that says so.
    static std::string TextForErrno(int err);

private:
    EInOutError(int code, int err);

    int code_;
    int errno_ = 0;
};

// The system's own description of an errno (strerror_r, safe on any thread).
std::string SystemErrorText(int err);

}  // namespace kelvash

// The I/O error of the CRC-32 path: a system error code and its text.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvash {

class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int ErrorCode() const { return code_; }

    // The text shown for a code: the known codes have their own words, any
    // other reads "I/O エラー (N)".
    static std::string TextFor(int code);
    // Maps a Linux errno to the codes those texts use (2 no such file,
    // 3 bad path, 4 too many open files, 5 access denied, also for a folder
    // or any other file that is not a regular one); any other errno
    // is kept as it is.
    static int CodeFromErrno(int err);

private:
    int code_;
};

}  // namespace kelvash

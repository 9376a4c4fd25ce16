// Which message an errno gives. Messages are numbered by codes of their
// own; an errno must reach a numbered text only when both mean the same
// thing, never because its number happens to equal a code. On Windows the
// codes are Win32's: 2 to 5 are the same numbers and go straight through.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "digest/io/io_error.h"

namespace kelvash::testing {
namespace {

struct ErrnoCase {
    int err;
    const char* name;
    int code;          // 0: no code of the table stands for it
    const char* text;  // nullptr: "I/O エラー (the system's description)"
};

#ifdef _WIN32
const ErrnoCase kCases[] = {
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND", 2, "ファイルが見つかりません"},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND", 3, "ファイル名の指定が間違っています"},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME", 3, "ファイル名の指定が間違っています"},
    {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE", 3, "ファイル名の指定が間違っています"},
    {ERROR_TOO_MANY_OPEN_FILES, "ERROR_TOO_MANY_OPEN_FILES", 4, "オープンしたファイルが多すぎます"},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED", 5, "ファイルへのアクセスが拒否されました"},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL", 101, "ディスクがいっぱいです"},
    {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL", 101, "ディスクがいっぱいです"},
    {ERROR_BAD_FILE_TYPE, "ERROR_BAD_FILE_TYPE", 0, "I/O エラー (通常のファイルではありません)"},
    // Codes with texts of their own (100, 101, 106) mean something else
    // as Win32 codes.
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION", 0, nullptr},
    {ERROR_LOCK_VIOLATION, "ERROR_LOCK_VIOLATION", 0, nullptr},
    {100, "100", 0, nullptr},
    {101, "101", 0, nullptr},
    {106, "106", 0, nullptr},
    {ERROR_CRC, "ERROR_CRC", 0, nullptr},
    // A file cut short while it was mapped: a code of its own.
    {kFileShrankError, "shrank", EInOutError::kFileShrankCode, "読み込み中にファイルが短くなりました"},
};
// An error without a code of its own.
constexpr int kPlainError = ERROR_SHARING_VIOLATION;
#else
const ErrnoCase kCases[] = {
    {ENOENT, "ENOENT", 2, "ファイルが見つかりません"},
    {ENOTDIR, "ENOTDIR", 3, "ファイル名の指定が間違っています"},
    {ENAMETOOLONG, "ENAMETOOLONG", 3, "ファイル名の指定が間違っています"},
    {ELOOP, "ELOOP", 3, "ファイル名の指定が間違っています"},
    {EMFILE, "EMFILE", 4, "オープンしたファイルが多すぎます"},
    {ENFILE, "ENFILE", 4, "オープンしたファイルが多すぎます"},
    {EACCES, "EACCES", 5, "ファイルへのアクセスが拒否されました"},
    {EPERM, "EPERM", 5, "ファイルへのアクセスが拒否されました"},
    {EISDIR, "EISDIR", 5, "ファイルへのアクセスが拒否されました"},
    {ENOSPC, "ENOSPC", 101, "ディスクがいっぱいです"},
    {EDQUOT, "EDQUOT", 101, "ディスクがいっぱいです"},
    {ENXIO, "ENXIO", 0, "I/O エラー (通常のファイルではありません)"},
    // Numbers that equal codes of the table (EIO 5, EINTR 4, ESRCH 3) or
    // codes with texts of their own (100, 101, 106) mean something else.
    {EIO, "EIO", 0, nullptr},
    {EINTR, "EINTR", 0, nullptr},
    {ESRCH, "ESRCH", 0, nullptr},
    {100, "100", 0, nullptr},
    {101, "101", 0, nullptr},
    {106, "106", 0, nullptr},
    {EFBIG, "EFBIG", 0, nullptr},
    {EROFS, "EROFS", 0, nullptr},
    {EINVAL, "EINVAL", 0, nullptr},
    // A file cut short while it was mapped: a code of its own.
    {kFileShrankError, "shrank", EInOutError::kFileShrankCode, "読み込み中にファイルが短くなりました"},
};
constexpr int kPlainError = EIO;
#endif

TEST(InOutErrorFromErrno, EachErrnoGetsTheTextThatSaysTheSame)
{
    for (const ErrnoCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string expected = c.text ? c.text : "I/O エラー (" + SystemErrorText(c.err) + ")";
        // A code of its own for the others, never a code of the table and
        // never 0 (which would read as no error).
        const int code = c.code ? c.code : EInOutError::kSystemErrorCodes + c.err;
        EXPECT_EQ(EInOutError::CodeFromErrno(c.err), code);
        EXPECT_EQ(EInOutError::TextFor(code), expected);
        EXPECT_EQ(EInOutError::TextForErrno(c.err), expected);
        const EInOutError e = EInOutError::FromErrno(c.err);
        EXPECT_EQ(e.ErrorCode(), code);
        EXPECT_EQ(e.SystemError(), c.err);
        EXPECT_EQ(std::string(e.what()), expected);
    }
}

// The system's description is its own, not a number: EIO reads as such.
TEST(InOutErrorFromErrno, SystemDescriptionIsText)
{
    EXPECT_EQ(SystemErrorText(kPlainError).find_first_of("0123456789"), std::string::npos)
        << SystemErrorText(kPlainError);
    EXPECT_FALSE(SystemErrorText(kPlainError).empty());
}

TEST(InOutErrorFromCode, TheTableAndAnyOtherCode)
{
    EXPECT_EQ(EInOutError::CodeFromErrno(0), 0);
    const std::pair<int, const char*> kCodes[] = {
        {2, "ファイルが見つかりません"},       {3, "ファイル名の指定が間違っています"},
        {4, "オープンしたファイルが多すぎます"}, {5, "ファイルへのアクセスが拒否されました"},
        {100, "ファイルの末尾以降を読み込みました"}, {101, "ディスクがいっぱいです"},
        {106, "入力値が数値ではありません"},    {32, "I/O エラー (32)"},
        {0, "I/O エラー (0)"},
    };
    for (const auto& [code, text] : kCodes) {
        const EInOutError e(code);
        EXPECT_EQ(e.ErrorCode(), code);
        EXPECT_EQ(e.SystemError(), 0);
        EXPECT_STREQ(e.what(), text);
    }
}

}  // namespace
}  // namespace kelvash::testing

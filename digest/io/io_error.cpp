#include "digest/io/io_error.h"

#include <cerrno>
#include <cstring>

#include "translations/translate.h"

namespace kelvash {

namespace {

// strerror_r comes in two forms; either gives its text here.
[[maybe_unused]] const char* Described(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* Described(const char* result, const char*) { return result; }

}  // namespace

std::string SystemErrorText(int err)
{
    char buffer[256] = {};
    const char* text = Described(::strerror_r(err, buffer, sizeof buffer), buffer);
    return text && *text ? text : "error " + std::to_string(err);
}

EInOutError::EInOutError(int code) : EInOutError(code, 0) {}

EInOutError::EInOutError(int code, int err) : std::runtime_error(TextFor(code)), code_(code), errno_(err) {}

EInOutError EInOutError::FromErrno(int err) { return EInOutError(CodeFromErrno(err), err); }

std::string EInOutError::TextFor(int code)
{
    switch (code) {
    case 2: return texts::Translate("digest", "ファイルが見つかりません");
    case 3: return texts::Translate("digest", "ファイル名の指定が間違っています");
    case 4: return texts::Translate("digest", "オープンしたファイルが多すぎます");
    case 5: return texts::Translate("digest", "ファイルへのアクセスが拒否されました");
    case 100: return texts::Translate("digest", "ファイルの末尾以降を読み込みました");
    case 101: return texts::Translate("digest", "ディスクがいっぱいです");
    case 106: return texts::Translate("digest", "入力値が数値ではありません");
    default: break;
    }
    const char* inOutError = texts::Translate("digest", "I/O エラー (%1)");
    if (code <= kSystemErrorCodes) return texts::Format(inOutError, {std::to_string(code)});
    const int err = code - kSystemErrorCodes;
    // ENXIO is what opening a FIFO without blocking, a socket or a device
    // gives, and how the readers refuse them: "no such device" would
    // mislead.
    if (err == ENXIO) return texts::Format(inOutError, {texts::Translate("digest", "通常のファイルではありません")});
    return texts::Format(inOutError, {SystemErrorText(err)});
}

int EInOutError::CodeFromErrno(int err)
{
    switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR:  // a name on the way is a file, not a folder
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;  // a folder opened as a file is refused so
    case ENOSPC:
    case EDQUOT: return 101;
    default: return kSystemErrorCodes + err;
    }
}

std::string EInOutError::TextForErrno(int err) { return TextFor(CodeFromErrno(err)); }

}  // namespace kelvash

/*
 * Turns an errno or a code into the text an I/O error shows. CodeFromErrno folds an errno into a
 * table code, kFileShrankCode, or kSystemErrorCodes + errno, and TextFor turns any code back into
 * translated words, so FromErrno and TextForErrno both take the same two steps.
 */
#include "digest/io/io_error.h"

#include "platform/file_handle.h"
#include "platform/system_error.h"
#include "translations/translate.h"

namespace kelvash {

std::string SystemErrorText(int err) { return platform::SystemErrorDescription(err); }

EInOutError::EInOutError(int code) : EInOutError(code, 0) {}

// The message is fixed from the code alone when the error is built; errno_ only records where the
// code came from.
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
    case kFileShrankCode: return texts::Translate("digest", "読み込み中にファイルが短くなりました");
    default: break;
    }
    const char* inOutError = texts::Translate("digest", "I/O エラー (%1)");
    // A code at or below kSystemErrorCodes carries no errno, so its number is shown as it is: code
    // 7 gives the generic message with 7.
    if (code <= kSystemErrorCodes) return texts::Format(inOutError, {std::to_string(code)});
    const int err = code - kSystemErrorCodes;
    // How the readers refuse a FIFO, socket or device (ENXIO on Linux):
    // "no such device" would mislead.
    if (err == platform::NotRegularFileError()) return texts::Format(inOutError, {texts::Translate("digest", "通常のファイルではありません")});
    return texts::Format(inOutError, {SystemErrorText(err)});
}

int EInOutError::CodeFromErrno(int err)
{
    // 0 stays 0, so a missing error never gets a code. kFileShrankError is checked before the
    // platform table because it is no system's errno.
    if (err == 0) return 0;
    if (err == kFileShrankError) return kFileShrankCode;
    if (const int code = platform::TableCodeOf(err)) return code;
    return kSystemErrorCodes + err;
}

std::string EInOutError::TextForErrno(int err) { return TextFor(CodeFromErrno(err)); }

}  // namespace kelvash

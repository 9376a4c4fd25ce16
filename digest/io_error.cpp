/*
 * Gives the I/O error its message: the constructor keeps the code and fetches its translated text
 * through TextFor, while CodeFromErrno folds several errno values onto the few codes TextFor has
 * words for.
 */
#include "digest/io_error.h"

#include <cerrno>

#include "translations/translate.h"

namespace kelvash {

EInOutError::EInOutError(int code) : std::runtime_error(TextFor(code)), code_(code) {}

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
    // Any other code keeps its number in the text; e.g. code 7 is formatted with %1 replaced by 7.
    default: return texts::Format(texts::Translate("digest", "I/O エラー (%1)"), {std::to_string(code)});
    }
}

int EInOutError::CodeFromErrno(int err)
{
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO: return 5;  // a FIFO, socket or device is refused like a folder
    case ENOSPC: return 101;
    // An unlisted errno passes through unchanged and gets the numbered text unless it equals one
    // of TextFor's codes.
    default: return err;
    }
}

}  // namespace kelvash

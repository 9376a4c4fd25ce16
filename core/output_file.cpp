/*
 * Writes through platform::WriteFileAtomically and turns a nonzero errno into a translated
 * std::runtime_error naming the shown path and the errno's text.
 */
#include "core/output_file.h"

#include <stdexcept>

#include "core/display_text.h"
#include "digest/io/io_error.h"
#include "platform/whole_file.h"
#include "translations/translate.h"

namespace kelvash {

void WriteOutputFile(const std::string& path, std::string_view bytes)
{
    const int err = platform::WriteFileAtomically(path, bytes);
    if (!err) return;
    throw std::runtime_error(texts::Format(texts::Translate("core", "ファイル \"%1\" を作成できません: %2"),
                                           {DisplayText(path), EInOutError::TextForErrno(err)}));
}

}  // namespace kelvash

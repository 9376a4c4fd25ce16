#include "core/output_file.h"

#include <stdexcept>

#include "core/display_text.h"
#include "digest/io/io_error.h"
#include "platform/posix/whole_file.h"

namespace kelvash {

void WriteOutputFile(const std::string& path, std::string_view bytes)
{
    const int err = posix::WriteFileAtomically(path, bytes);
    if (!err) return;
    throw std::runtime_error("ファイル \"" + DisplayText(path) + "\" を作成できません: " +
                             EInOutError::TextFor(EInOutError::CodeFromErrno(err)));
}

}  // namespace kelvash

// Bytes of a path or a name as text for a control: invalid UTF-8 pieces
// show as U+FFFD, the bytes themselves stay untouched elsewhere.
#pragma once

#include <QString>
#include <string_view>

#include "core/display_text.h"

namespace kelvash::gui {

inline QString DisplayString(std::string_view bytes)
{
    const std::string text = DisplayText(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A file name for a list cell: on one line, control characters as their
// pictures (NameAsListed), as the tables of rows write it too.
inline QString ListedNameString(std::string_view bytes)
{
    const std::string text = NameAsListed(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kelvash::gui

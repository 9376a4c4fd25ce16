// The caption over a digest names the algorithm it was made with, as the
// list's digest column does: "ハッシュ (SHA256)".
#pragma once

#include <QString>
#include <string>

namespace kelvash::views {

// caption followed by the algorithm in brackets; caption alone when the
// algorithm is not known (empty).
QString HashCaption(const QString& caption, const std::string& algorithm);

}  // namespace kelvash::views

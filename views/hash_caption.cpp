/*
 * Joins a digest caption with its algorithm in brackets, or returns the caption unchanged.
 */
#include "views/hash_caption.h"

namespace kelvash::views {

QString HashCaption(const QString& caption, const std::string& algorithm)
{
    if (algorithm.empty()) return caption;
    return QStringLiteral("%1 (%2)").arg(caption, QString::fromStdString(algorithm));
}

}  // namespace kelvash::views

/*
 * Builds the clipboard text for chosen rows. Numbers that name a row with a digest are gathered,
 * then joined as sum lines, or given bare when one row is chosen.
 */
#include "core/digest_copy.h"

#include "core/digest_case.h"
#include "core/sum_lines.h"

namespace kelvash {

std::string DigestsToCopy(const std::vector<FileRow>& rows, const std::vector<int>& which, bool lowerCase)
{
    std::vector<const FileRow*> taken;
    for (int r : which)
        if (r >= 0 && static_cast<size_t>(r) < rows.size() && !rows[static_cast<size_t>(r)].hash.empty())
            taken.push_back(&rows[static_cast<size_t>(r)]);
    const auto digestOf = [lowerCase](const FileRow& row) { return DigestInCase(row.hash, lowerCase); };
    // One row: just the digest, ready to paste into a field.
    if (which.size() == 1) return taken.empty() ? std::string() : digestOf(*taken.front());
    std::string text;
    for (const FileRow* row : taken) text += SumLine(digestOf(*row), row->name);
    return text;
}

}  // namespace kelvash

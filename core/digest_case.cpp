/*
 * Lower-cases the hex digits of digest text when asked. RowsInDigestCase takes the rows by value
 * and returns them with every hash changed.
 */
#include "core/digest_case.h"

#include "core/sum_lines.h"

namespace kelvash {

std::string DigestInCase(std::string_view digest, bool lowerCase)
{
    return lowerCase ? LowerHex(digest) : std::string(digest);
}

std::vector<FileRow> RowsInDigestCase(std::vector<FileRow> rows, bool lowerCase)
{
    if (lowerCase)
        for (FileRow& row : rows) row.hash = LowerHex(row.hash);
    return rows;
}

}  // namespace kelvash

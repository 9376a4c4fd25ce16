#include "core/code_point_tables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace kelvash {

namespace {

struct CodePointRange {
    char32_t first, last;
};

struct CaseRun {
    char32_t first, last;
    uint32_t stride;  // 1, or 2 where upper and lower case alternate
    int32_t delta;
};

#include "core/code_point_tables.inc"

// The entry of a table sorted by first whose [first, last] holds c, or end.
template <typename Entry, size_t N>
const Entry* Find(const Entry (&table)[N], char32_t c)
{
    const Entry* end = std::end(table);
    const Entry* e = std::upper_bound(std::begin(table), end, c, [](char32_t v, const Entry& x) { return v < x.first; });
    if (e == std::begin(table)) return end;
    --e;
    return c <= e->last ? e : end;
}

}  // namespace

bool IsEastAsianWide(char32_t c) { return Find(kWideRanges, c) != std::end(kWideRanges); }

char32_t UpperCodePoint(char32_t c)
{
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    const CaseRun* run = Find(kUpperRuns, c);
    if (run == std::end(kUpperRuns) || (c - run->first) % run->stride != 0) return c;
    return static_cast<char32_t>(static_cast<int64_t>(c) + run->delta);
}

}  // namespace kelvash

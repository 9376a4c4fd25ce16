// The English texts of kelvash_en.ts, generated at build time by
// ts_table_gen, sorted by context and source text.
#pragma once

#include <cstddef>

namespace kelvash::texts {

struct TableEntry {
    const char* context;
    const char* source;
    const char* translation;
};

extern const TableEntry kEnglishTable[];
extern const std::size_t kEnglishTableSize;

}  // namespace kelvash::texts

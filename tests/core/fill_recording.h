// What a FillList left behind, for comparing fills: the callbacks it made
// and the rows' texts.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/file_list.h"

namespace kelvash::testing {

struct Recorded {
    std::vector<int> progress;
    std::vector<std::string> cannotOpen;
    std::vector<int> openErrors;  // the error given with each cannotOpen
    std::vector<int> widths;
    std::vector<std::pair<std::string, int>> cannotRead;  // path and errno of each failed read
    FillCallbacks Callbacks()
    {
        return {[this](int p) { progress.push_back(p); },
                [this](const std::string& path, int error) {
                    cannotOpen.push_back(path);
                    openErrors.push_back(error);
                },
                [this](int w) { widths.push_back(w); },
                [this](const std::string& path, int error) { cannotRead.emplace_back(path, error); }};
    }
};

struct RowText {
    int icon;
    std::string name, hash, size;
    bool operator==(const RowText&) const = default;
};

inline std::vector<RowText> Rows(const FileTable& t)
{
    std::vector<RowText> out;
    for (int i = 0; i < t.RowCount(); ++i) {
        const FileRow& r = t.Row(i);
        EXPECT_FALSE(r.checked);
        out.push_back({r.icon, r.name, r.hash, r.size});
    }
    return out;
}

inline void PrintTo(const RowText& r, std::ostream* os)
{
    *os << "{" << r.icon << ", " << r.name << ", " << r.hash << ", " << r.size << "}";
}

}  // namespace kelvash::testing

// How heavy a long list is: heap bytes per row (rows, and the paths of
// StorList apart), the time of each header click on 100,000 rows, and the
// time and peak memory of the outputs (row tables, list exports).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench_measure.h"
#include "core/file_list.h"
#include "core/file_rows.h"
#include "core/list_exports.h"
#include "core/output_file.h"
#include "core/row_tables.h"

// Live and peak bytes of every allocation through new: what an output holds
// beyond the rows it reads.
namespace {
// Counted in malloc's usable sizes, not requested ones, so a small new may count more than it
// asked for.
size_t gLive = 0, gPeak = 0;
}
void* operator new(size_t n)
{
    // A zero-byte new must still return a distinct non-null pointer, hence one byte.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    // The usable size is used because delete, which is not told n, can find the same figure and
    // subtract exactly what was added.
    gLive += malloc_usable_size(p);
    if (gLive > gPeak) gPeak = gLive;
    return p;
}
void operator delete(void* p) noexcept
{
    // Deleting null changes nothing.
    if (p) gLive -= malloc_usable_size(p);
    std::free(p);
}
// The sized form forwards, so both forms of delete subtract alike.
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

using kelvash::bench::HeapInUse;
using kelvash::bench::Milliseconds;

// Paths are joined from one of these folders and one name pattern filled with the row index, e.g.
// "IMG_%05d.JPG" with i = 7 gives IMG_00007.JPG.
const char* const kFolders[] = {"/home/user/Pictures/2023/holiday", "/home/user/Documents/reports",
                                "/srv/archive/backup/2021-03-14", "/home/user/src/project/build/out"};
const char* const kNames[] = {"IMG_%05d.JPG", "report %d final.docx", "x%d.txt",
                              "backup-volume-%d-of-many.tar.gz", "readme%d"};

std::string RandomHex(std::mt19937_64& rng, size_t chars)
{
    // Upper-case digits, one per draw from the draw's low four bits.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s(chars, '0');
    for (char& c : s) c = kDigits[rng() & 15];
    return s;
}

// n rows of plausible files in random order, through FillList's own row
// building with a digest routine that makes up a text of the given length.
kelvash::FileTable MakeTable(size_t n, size_t hashChars, std::mt19937_64& rng, size_t* pathBytes)
{
    // The paths go in first and pathBytes is read after them, so main can split the heap growth
    // into path bytes (before pathBytes) and row bytes (after it).
    kelvash::FileTable table;
    char name[96];
    for (size_t i = 0; i < n; ++i) {
        // Cut off at 95 characters; the pattern is chosen by rng() % 5, the folder by rng() % 4.
        std::snprintf(name, sizeof name, kNames[rng() % 5], static_cast<int>(i));
        table.StorList.push_back(std::string(kFolders[rng() % 4]) + "/" + name);
    }
    *pathBytes = HeapInUse();
    // The digest routine ignores its inputs. It gives a row holding random hex of hashChars
    // characters, so the text length is set by hashChars whatever algorithm is passed.
    kelvash::FillList(
        table,
        [&](const std::string&, kelvash::AlgorithmId) {
            kelvash::DigestResult r;
            r.hasRow = true;
            r.text = RandomHex(rng, hashChars);
            return r;
        },
        kelvash::AlgorithmId::Crc32, {});
    // The paths do not exist: give the rows sizes and check marks as a real
    // list would have them.
    for (int i = 0; i < table.RowCount(); ++i) {
        // Sizes from 0 to 4,999,999,999 as decimal text; each row is checked with a chance of one
        // half.
        table.Row(i).size = std::to_string(rng() % 5000000000ull);
        table.Row(i).checked = rng() & 1;
    }
    return table;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    // A fixed seed, so every run builds the same tables; the three MakeTable calls draw from one
    // stream, so each table still differs from the others.
    std::mt19937_64 rng(42);
    std::printf("rows: %zu\n\nmemory (heap bytes per row)\n", n);
    std::printf("%-10s %12s %12s %14s\n", "digest", "row", "path", "path length");
    const struct {
        const char* what;
        size_t chars;
    } digests[] = {{"CRC-32", 8}, {"SHA-256", 64}, {"SHA-512", 128}};
    for (const auto& d : digests) {
        // The table of the previous pass is gone at the end of its iteration, so this figure
        // starts clean.
        const size_t before = HeapInUse();
        size_t afterPaths = 0;
        kelvash::FileTable table = MakeTable(n, d.chars, rng, &afterPaths);
        const size_t after = HeapInUse();
        size_t pathChars = 0;
        for (const std::string& p : table.StorList) pathChars += p.size();
        // Row bytes are measured from afterPaths to after, path bytes from before to afterPaths,
        // each over n.
        std::printf("%-10s %12.1f %12.1f %14.1f\n", d.what, double(after - afterPaths) / double(n),
                    double(afterPaths - before) / double(n), double(pathChars) / double(n));
    }

    const char* const kColumns[] = {"CH", "Ic", "name", "Hash", "size"};
    std::printf("\nsort time (ms; SHA-256 rows in random order; median of 5)\n");
    std::printf("%-6s %12s %12s\n", "column", "1st click", "2nd click");
    size_t ignored = 0;
    // Built once; each round copies it, so every first click starts from the same random order.
    const kelvash::FileTable base = [&] {
        kelvash::FileTable t = MakeTable(n, 64, rng, &ignored);
        return t;
    }();
    for (int c = 0; c < kelvash::kColumnCount; ++c) {
        std::vector<double> first, second;
        for (int round = 0; round < 5; ++round) {
            kelvash::FileTable t;
            t.StorList = base.StorList;
            t.AppendRows(base.RowCount());
            for (int i = 0; i < base.RowCount(); ++i) t.Row(i) = base.Row(i);
            auto start = std::chrono::steady_clock::now();
            t.SortByColumnClick(c);
            first.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
            start = std::chrono::steady_clock::now();
            // The second click is timed on the table the first click already sorted.
            t.SortByColumnClick(c);
            second.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        std::sort(first.begin(), first.end());
        std::sort(second.begin(), second.end());
        // Index 2 of the five sorted times is the median.
        std::printf("%-6s %12.1f %12.1f\n", kColumns[c], first[2], second[2]);
    }
    // The outputs, over the same rows (about half of them checked); Japanese
    // names in every tenth row so the width look-ups are exercised.
    kelvash::FileTable rows;
    rows.AppendRows(base.RowCount());
    for (int i = 0; i < base.RowCount(); ++i) {
        rows.Row(i) = base.Row(i);
        // Every tenth row gets a multi-byte UTF-8 name.
        if (i % 10 == 0) rows.Row(i).name = "\xE5\x86\x99\xE7\x9C\x9F_" + std::to_string(i) + ".jpg";
    }
    const std::vector<kelvash::ListColumn> columns = kelvash::ListColumns();
    const struct {
        const char* what;
        std::function<std::string()> build;
    } outputs[] = {
        {"checked rows", [&] { return kelvash::CheckedRowsTable(rows.Rows()); }},
        {"text (CSV)", [&] { return kelvash::ListAsText(rows.Rows()); }},
        {"HTML", [&] { return kelvash::ListAsHtml(rows.Rows(), columns); }},
    };
    char folder[] = "/tmp/kelvash-rows-bench-XXXXXX";
    // If no folder can be made, writes are skipped and the write column prints 0.0.
    const bool canWrite = ::mkdtemp(folder) != nullptr;
    const std::string file = std::string(folder) + "/out";
    std::printf("\noutputs (%d rows; ms, median of 5; peak = most heap held while building, beyond the rows)\n",
                rows.RowCount());
    std::printf("%-13s %10s %12s %12s %10s\n", "output", "build", "bytes", "peak bytes", "write");
    for (const auto& o : outputs) {
        std::vector<double> build, write;
        size_t bytes = 0, peak = 0;
        for (int round = 0; round < 5; ++round) {
            // gPeak is reset to the bytes live now, so the peak belongs to this build alone.
            gPeak = gLive;
            const size_t start = gLive;
            auto t0 = std::chrono::steady_clock::now();
            std::string out = o.build();
            build.push_back(Milliseconds(std::chrono::steady_clock::now() - t0));
            // The result string is still alive here, so it is part of the peak: live 50 MB at the
            // start and a peak of 58 MB give 8 MB.
            peak = gPeak - start;
            bytes = out.size();
            if (canWrite) {
                t0 = std::chrono::steady_clock::now();
                kelvash::WriteOutputFile(file, out);
                write.push_back(Milliseconds(std::chrono::steady_clock::now() - t0));
            }
        }
        std::sort(build.begin(), build.end());
        std::sort(write.begin(), write.end());
        // write is left empty when canWrite is false; it is only indexed when canWrite holds.
        std::printf("%-13s %10.1f %12zu %12zu %10.1f\n", o.what, build[2], bytes, peak, canWrite ? write[2] : 0.0);
    }
    // The file is removed first, because rmdir only removes an empty folder.
    if (canWrite) {
        ::unlink(file.c_str());
        ::rmdir(folder);
    }
    return 0;
}

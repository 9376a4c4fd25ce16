// The checksum-file reader on any bytes: every entry has a digest of its
// algorithm's length and a name without NUL, line numbers rise, the text
// read in two pieces reads as it does whole, and a sum or tag line we
// write for an entry reads back to the same name, digest and algorithm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/checksum_file.h"
#include "core/sum_lines.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

struct Read {
    std::vector<kelvash::ChecksumLine> lines;
};

Read ReadText(std::string_view text, size_t split, bool sfvName)
{
    Read read;
    kelvash::ChecksumParseOptions options;
    options.sfvFirst = sfvName;
    kelvash::ChecksumReader reader(options, [&](kelvash::ChecksumLine&& line) { read.lines.push_back(std::move(line)); });
    reader.Feed(text.substr(0, split));
    reader.Feed(text.substr(split));
    reader.Finish();
    return read;
}

bool Same(const kelvash::ChecksumLine& a, const kelvash::ChecksumLine& b)
{
    return a.kind == b.kind && a.entry.line == b.entry.line && a.entry.name == b.entry.name &&
           a.entry.digest == b.entry.digest && a.entry.algorithm == b.entry.algorithm;
}

void WrittenLineReadsBack(const kelvash::ChecksumEntry& e, bool tag)
{
    std::string line = tag ? kelvash::TagLine(e.algorithm, e.digest, e.name) : kelvash::SumLine(e.digest, e.name);
    line.pop_back();  // the line end
    kelvash::ChecksumParseOptions options;
    // RIPEMD has no length of its own: an untagged line needs -a.
    if (!tag) options.givenAlgorithm = e.algorithm;
    const kelvash::ChecksumLine back = kelvash::ParseChecksumLine(line, options);
    Check(back.kind == kelvash::ChecksumLineKind::Entry);
    Check(back.entry.name == e.name);
    Check(back.entry.digest == e.digest);
    Check(back.entry.algorithm == e.algorithm);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte chooses where the text is cut and whether its name
    // says .sfv.
    const bool sfvName = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = text.empty() ? 0 : (data[0] >> 1) % (text.size() + 1);
    const Read whole = ReadText(text, text.size(), sfvName);
    const Read pieces = ReadText(text, split, sfvName);

    Check(whole.lines.size() == pieces.lines.size());
    size_t last = 0;
    for (size_t i = 0; i < whole.lines.size(); ++i) {
        const kelvash::ChecksumLine& line = whole.lines[i];
        Check(Same(line, pieces.lines[i]));
        Check(line.entry.line > last);
        last = line.entry.line;
        if (line.kind != kelvash::ChecksumLineKind::Entry) continue;
        const kelvash::ChecksumEntry& e = line.entry;
        Check(!e.name.empty() && e.name.find('\0') == std::string::npos);
        Check(e.digest.size() == kelvash::AlgorithmOf(e.algorithm).DigestDigits());
        Check(e.digest.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos);
        WrittenLineReadsBack(e, false);
        WrittenLineReadsBack(e, true);
    }
    return 0;
}

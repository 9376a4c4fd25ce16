/*
 * Turns each checksum entry and the outcome of digesting its file into a verdict, the line printed
 * for it and, once every line is counted, the closing warnings and whether the checksum file
 * passes. Verify gives the verdict, CheckResultLine prints it and CheckTally::Add counts it.
 * CheckSummary and CheckPassed read only the finished tally, so they belong after every entry has
 * been added.
 */
#include "core/checksum_check.h"

#include "core/comparison.h"
#include "core/sum_lines.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

// The warning for one (a text with the 1 written in) or for n.
std::string Counted(size_t n, const char* one, const char* many)
{
    // With n of 1 the one text is used as written; with n of 3 the many text gets "3" in place of
    // %1.
    return n == 1 ? one : texts::Format(many, {std::to_string(n)});
}

}  // namespace

CheckVerdict Verify(const ChecksumEntry& entry, const DigestOutcome& outcome, bool ignoreMissing)
{
    // Only an outcome that read the file compares digests; any other outcome is Unreadable unless
    // it is a missing file under ignoreMissing.
    if (outcome.Ok())
        return DigestsEqual(entry.digest, outcome.digest, DigestMatch::IgnoreCase) ? CheckVerdict::Ok
                                                                                   : CheckVerdict::Failed;
    return ignoreMissing && outcome.Missing() ? CheckVerdict::MissingIgnored : CheckVerdict::Unreadable;
}

std::string CheckResultLine(std::string_view name, CheckVerdict verdict)
{
    std::string_view word;
    switch (verdict) {
    case CheckVerdict::Ok: word = "OK"; break;
    case CheckVerdict::Failed: word = "FAILED"; break;
    case CheckVerdict::Unreadable: word = "FAILED open or read"; break;
    // Returns before a line is built, so the caller gets an empty string for a file passed over.
    case CheckVerdict::MissingIgnored: return {};
    }
    std::string line;
    // A raw newline would split the printed line; the leading backslash marks the name as escaped,
    // as a sum line marks it.
    if (name.find_first_of("\n\r") != std::string_view::npos) {
        line = '\\';
        line += EscapeName(name);
    } else {
        line = name;
    }
    line += ": ";
    line += word;
    line += '\n';
    return line;
}

void CheckTally::Add(CheckVerdict verdict)
{
    switch (verdict) {
    case CheckVerdict::Ok: ++ok; break;
    case CheckVerdict::Failed: ++failed; break;
    case CheckVerdict::Unreadable: ++unreadable; break;
    case CheckVerdict::MissingIgnored: ++missingIgnored; break;
    }
}

void CheckTally::Add(const ChecksumEntry& entry, CheckVerdict verdict)
{
    Add(verdict);
    // Only failures whose algorithm the digest's length chose feed the hint of another algorithm
    // of that length.
    if (verdict != CheckVerdict::Failed || !entry.fromLength) return;
    ++failedFromLength;
    lengthAlgorithms.set(PositionOf(entry.algorithm));
}

std::vector<std::string> CheckSummary(const CheckTally& tally, std::string_view checksumFile,
                                      const CheckRules& rules)
{
    std::vector<std::string> lines;
    // This message comes even with statusOnly, as the return below it shows.
    if (tally.entries == 0) {
        lines.push_back(texts::Format(texts::Translate("core", "%1: 正しい形式のチェックサム行がありません"), {checksumFile}));
        return lines;
    }
    if (rules.statusOnly) return lines;
    if (tally.malformed)
        lines.push_back(Counted(tally.malformed, texts::Translate("core", "警告: 形式の正しくない行が 1 行あります"),
                                texts::Translate("core", "警告: 形式の正しくない行が %1 行あります")));
    if (tally.unknownAlgorithm)
        lines.push_back(Counted(tally.unknownAlgorithm, texts::Translate("core", "警告: 対応していないアルゴリズムの行が 1 行あります"),
                                texts::Translate("core", "警告: 対応していないアルゴリズムの行が %1 行あります")));
    if (tally.unreadable)
        lines.push_back(Counted(tally.unreadable, texts::Translate("core", "警告: 読めなかったファイルが 1 つあります"),
                                texts::Translate("core", "警告: 読めなかったファイルが %1 個あります")));
    if (tally.failed)
        lines.push_back(Counted(tally.failed, texts::Translate("core", "警告: 一致しなかったハッシュが 1 つあります"),
                                texts::Translate("core", "警告: 一致しなかったハッシュが %1 個あります")));
    // A single OK line suppresses the hint: with 2 failed, 0 OK and failedFromLength 2, each other
    // algorithm of the same digit count as a length-chosen one is named.
    if (tally.failed && tally.ok == 0 && tally.failedFromLength == tally.failed) {
        for (const Algorithm& taken : Algorithms()) {
            if (!tally.lengthAlgorithms.test(PositionOf(taken.id))) continue;
            for (const Algorithm& other : Algorithms()) {
                if (other.id == taken.id || other.DigestDigits() != taken.DigestDigits()) continue;
                lines.push_back(texts::Format(
                    texts::Translate("core", "%1: 一致したハッシュがありません。%2 桁のハッシュは %3 のものかもしれません: -a %4 で %3 として検査します"),
                    {checksumFile, std::to_string(taken.DigestDigits()), other.tag, other.cliName}));
            }
        }
    }
    if (rules.ignoreMissing && tally.Verified() == 0)
        lines.push_back(texts::Format(texts::Translate("core", "%1: 検査したファイルがありません"), {checksumFile}));
    return lines;
}

bool CheckPassed(const CheckTally& tally, const CheckRules& rules)
{
    // Verified leaves out missingIgnored, so a list whose every file was missing under
    // ignoreMissing fails; malformed and unknown-algorithm lines fail it only under strict.
    if (tally.entries == 0 || tally.Verified() == 0) return false;
    if (tally.failed || tally.unreadable) return false;
    return !rules.strict || (tally.malformed == 0 && tally.unknownAlgorithm == 0);
}

}  // namespace kelvash

/*
 * Compares one target digest with the digests of a file table's rows and reads a digest out of
 * pasted text. ComparedRowsOf takes each row's digest and checked flag from the table. CompareRows
 * gives every row an outcome, which MarkRows turns into icons and matched flags, VerdictText into
 * a message and RecordFirstRow into a record of the first row in scope. UnwrapPastedDigest strips
 * a checksum-file line or a short "name:" prefix from pasted text, and ReadPastedDigest checks the
 * result against the chosen algorithm's digit count.
 */
#include "core/comparison.h"

#include <algorithm>

#include "core/checksum_file.h"
#include "digest/file_digest.h"
#include "translations/translate.h"

namespace kelvash {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsNameChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool AllHex(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsHexDigit); }

// "sha256:DIGEST", "SHA-256: DIGEST": a short algorithm name and a colon.
void DropAlgorithmPrefix(std::string_view& text)
{
    // The name before the colon may be at most 16 characters of letters, digits, '-' and '_'. So
    // "SHA-256: ab12" becomes "ab12", while a longer or odd-charactered prefix leaves the text
    // untouched.
    constexpr size_t kLongestName = 16;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > kLongestName) return;
    const std::string_view name = text.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), IsNameChar)) return;
    text = Trim(text.substr(colon + 1));
}

}  // namespace

bool DigestsEqual(std::string_view a, std::string_view b, DigestMatch match)
{
    // An empty digest never equals anything, not even another empty one, so a row whose digest was
    // not computed can never be Equal.
    if (a.empty() || b.empty() || a.size() != b.size()) return false;
    if (match == DigestMatch::Exact) return a == b;
    // Only ASCII letters are folded, and the sizes are already equal: "ABcd" matches "abCD" unless
    // match is Exact.
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

ComparisonResult CompareRows(const std::vector<ComparedRow>& rows, bool allRows, std::string_view target,
                             DigestMatch match)
{
    ComparisonResult result;
    result.outcomes.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!allRows && !rows[i].checked) {
            result.outcomes.push_back(RowOutcome::OutOfScope);
            continue;
        }
        // Only the first row in scope sets firstInScope. When allRows is false, unchecked rows are
        // out of scope and neither counted nor compared.
        if (++result.rowsInScope == 1) result.firstInScope = static_cast<int>(i);
        const bool equal = DigestsEqual(rows[i].digest, target, match);
        result.outcomes.push_back(equal ? RowOutcome::Equal : RowOutcome::Different);
        (equal ? result.matchSeen : result.differenceSeen) = true;
    }
    return result;
}

std::string VerdictText(const ComparisonResult& result, std::string_view name)
{
    // One match anywhere outweighs any differences, so mixed results still report the name as
    // matching. The "no comparison" text appears only when no row was in scope.
    if (result.matchSeen) return texts::Format(texts::Translate("core", "%1は一致しました。"), {name});
    if (result.differenceSeen) return texts::Format(texts::Translate("core", "%1は一致しません。"), {name});
    return texts::Translate("core", "比較は行われませんでした。");
}

int MarkIcon(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::Equal: return kIconDigestEqual;
    case RowOutcome::Different: return kIconDigestDifferent;
    case RowOutcome::OutOfScope: break;
    }
    return kIconOutOfScope;
}

std::vector<ComparedRow> ComparedRowsOf(const FileTable& table)
{
    std::vector<ComparedRow> rows;
    rows.reserve(static_cast<size_t>(table.RowCount()));
    for (int i = 0; i < table.RowCount(); ++i) rows.push_back({table.Row(i).hash, table.Row(i).checked});
    return rows;
}

void MarkRows(FileTable& table, const ComparisonResult& result)
{
    // Only rows that both the table and the result have are marked, so outcomes from a longer or
    // shorter row list never index past either.
    const int n = std::min(table.RowCount(), static_cast<int>(result.outcomes.size()));
    for (int i = 0; i < n; ++i) {
        const RowOutcome outcome = result.outcomes[static_cast<size_t>(i)];
        table.Row(i).icon = MarkIcon(outcome);
        table.Row(i).matched = outcome == RowOutcome::Equal;
    }
}

void RecordFirstRow(ComparisonRecord& record, const FileTable& table, const ComparisonResult& result,
                    std::string_view target)
{
    const int first = result.firstInScope;
    if (first < 0 || first >= table.RowCount()) return;
    const size_t i = static_cast<size_t>(first);
    // StorList may hold fewer paths than there are rows. The path is then empty, while the digest
    // still comes from the row.
    record.SourcePath = i < table.StorList.size() ? table.StorList[i] : std::string();
    record.SourceDigest = table.Row(first).hash;
    record.TargetDigest = std::string(target);
}

std::string UnwrapPastedDigest(std::string_view text)
{
    text = Trim(text);
    // One digest, one line: a pasted list of them is no single digest.
    if (text.find_first_of("\r\n") != std::string_view::npos) return {};
    // A checksum file's line: "SHA256 (name) = DIGEST", "DIGEST  name",
    // "DIGEST *name", escaped names too.
    std::optional<ChecksumLineParts> line = SplitChecksumLine(text);
    // When the text is no checksum line, a short "name:" prefix is dropped and the rest is tried
    // again, so "sha256: DIGEST  file" still yields DIGEST.
    if (!line) {
        DropAlgorithmPrefix(text);
        line = SplitChecksumLine(text);
    }
    if (line) return line->digest;
    // Otherwise the whole trimmed text must be hex digits. Anything else yields an empty string,
    // which ReadPastedDigest reports as NotADigest.
    return AllHex(text) ? std::string(text) : std::string();
}

PastedDigest ReadPastedDigest(std::string_view text, std::optional<AlgorithmId> algorithmId)
{
    PastedDigest pasted;
    pasted.digest = UnwrapPastedDigest(text);
    if (pasted.digest.empty()) {
        pasted.status = PasteStatus::NotADigest;
        pasted.message = texts::Translate("core", "貼り付けた文字列はハッシュ値ではありません");
        return pasted;
    }
    // The checks run in this order: not a digest, then no algorithm, then wrong length. A status
    // therefore names the first check that failed.
    if (!algorithmId) {
        pasted.status = PasteStatus::NoAlgorithm;
        pasted.message = texts::Translate("core", "ハッシュの種類が選択されていません");
        return pasted;
    }
    const Algorithm& algorithm = AlgorithmOf(*algorithmId);
    const size_t digits = algorithm.DigestDigits();
    // On a wrong length, pasted.digest still holds the unwrapped digits for the caller. Only the
    // status and message tell what is wrong with them.
    if (pasted.digest.size() != digits) {
        pasted.status = PasteStatus::WrongLength;
        // A length that stands for another algorithm says which: the
        // likelier mistake is the algorithm chosen, not the digest.
        if (const Algorithm* likely = AlgorithmByDigestDigits(pasted.digest.size())) {
            pasted.message = texts::Format(texts::Translate("core", "%1 のハッシュ値のようです (%2 は %3 桁です)"),
                                           {likely->caption, algorithm.caption, std::to_string(digits)});
            return pasted;
        }
        // The algorithm's length first: the status pane is narrow.
        pasted.message = texts::Format(texts::Translate("core", "%1 のハッシュ値は %2 桁です。貼り付けた値は %3 桁です"),
                                       {algorithm.caption, std::to_string(digits), std::to_string(pasted.digest.size())});
        return pasted;
    }
    pasted.status = PasteStatus::Ok;
    return pasted;
}

}  // namespace kelvash

#include "core/checksum_check.h"

#include <algorithm>
#include <cctype>

#include "core/sum_lines.h"

namespace kelvash {

namespace {

std::string Counted(size_t n, std::string_view one, std::string_view many)
{
    return "WARNING: " + std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

bool SameDigest(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

CheckVerdict Verify(const ChecksumEntry& entry, const DigestOutcome& outcome, bool ignoreMissing)
{
    if (outcome.Ok()) return SameDigest(entry.digest, outcome.digest) ? CheckVerdict::Ok : CheckVerdict::Failed;
    return ignoreMissing && outcome.Missing() ? CheckVerdict::MissingIgnored : CheckVerdict::Unreadable;
}

std::string CheckResultLine(std::string_view name, CheckVerdict verdict)
{
    std::string_view word;
    switch (verdict) {
    case CheckVerdict::Ok: word = "OK"; break;
    case CheckVerdict::Failed: word = "FAILED"; break;
    case CheckVerdict::Unreadable: word = "FAILED open or read"; break;
    case CheckVerdict::MissingIgnored: return {};
    }
    std::string line;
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

std::vector<std::string> CheckSummary(const CheckTally& tally, std::string_view checksumFile,
                                      const CheckRules& rules)
{
    std::vector<std::string> lines;
    if (tally.entries == 0) {
        lines.push_back(std::string(checksumFile) + ": no properly formatted checksum lines found");
        return lines;
    }
    if (rules.statusOnly) return lines;
    if (tally.malformed)
        lines.push_back(Counted(tally.malformed, "line is improperly formatted", "lines are improperly formatted"));
    if (tally.unknownAlgorithm)
        lines.push_back(Counted(tally.unknownAlgorithm, "line names an unsupported algorithm",
                                "lines name an unsupported algorithm"));
    if (tally.unreadable)
        lines.push_back(Counted(tally.unreadable, "listed file could not be read", "listed files could not be read"));
    if (tally.failed)
        lines.push_back(Counted(tally.failed, "computed checksum did NOT match", "computed checksums did NOT match"));
    if (rules.ignoreMissing && tally.Verified() == 0)
        lines.push_back(std::string(checksumFile) + ": no file was verified");
    return lines;
}

bool CheckPassed(const CheckTally& tally, const CheckRules& rules)
{
    if (tally.entries == 0 || tally.Verified() == 0) return false;
    if (tally.failed || tally.unreadable) return false;
    return !rules.strict || (tally.malformed == 0 && tally.unknownAlgorithm == 0);
}

}  // namespace kelvash

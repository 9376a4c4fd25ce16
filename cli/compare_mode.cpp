// --compare FILE: FILE's digest against every listed file, as the window's
// comparison field compares a dropped file with the rows (every row in
// scope, since the command line checks none): one line per file with its
// mark, then the verdict.
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/list_jobs.h"
#include "cli/modes.h"
#include "core/comparison.h"
#include "core/file_list.h"
#include "core/sum_lines.h"
#include "platform/file_system.h"
#include "translations/translate.h"

namespace kelvash::cli {

namespace {

// The row marks as text: the window's green flag and red cross.
std::string_view MarkText(RowOutcome outcome)
{
    switch (outcome) {
    case RowOutcome::Equal: return "=";
    case RowOutcome::Different: return "x";
    case RowOutcome::OutOfScope: return "-";
    }
    return "?";
}

}  // namespace

int RunCompare(const Options& o)
{
    const std::string& target = o.compareFile;
    if (target != "-" && platform::StatPath(target).kind == platform::EntryKind::Folder) {
        ComplainAbout(target, texts::Translate("cli", "フォルダは受け付けられません"));
        return 1;
    }
    int listStatus = 0;  // unused: the verdict alone gives the exit status
    std::vector<InputJob> jobs{
        {{target, o.algorithm}, target == "-" ? InputJob::Source::StandardInput : InputJob::Source::File}};
    const std::vector<InputJob> listed = JobsForNames(o.paths, o.algorithm, listStatus);
    jobs.insert(jobs.end(), listed.begin(), listed.end());

    // The target's digest (empty when it cannot be read, so every row
    // differs), then the rows: a name that does not exist is reported and
    // gets none, as the window lists none for it.
    std::string targetDigest;
    std::vector<std::string> names;
    std::vector<std::string> digests;
    DigestJobs(jobs, [&](size_t i, const DigestOutcome& outcome) {
        if (!outcome.Ok()) ComplainAbout(jobs[i].file.path, FailureText(outcome.errorCode));
        if (i == 0) {
            targetDigest = outcome.digest;
        } else if (!outcome.Missing()) {
            names.push_back(jobs[i].file.path);  // "-" for standard input
            digests.push_back(outcome.digest);
        }
        return true;
    });
    if (names.empty()) {
        Complain(texts::Translate("cli", "比較元ファイルが読み込まれていません"));
        return 1;
    }
    std::vector<ComparedRow> rows;
    for (const std::string& d : digests) rows.push_back({d, false});
    const ComparisonResult result = CompareRows(rows, true, targetDigest, DigestMatch::Exact);

    Output out(o.outputFile);
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string line = std::string(MarkText(result.outcomes.at(r))) + "  " +
                                 SumLine(digests[r].empty() ? "-" : digests[r], names[r]);
        if (!out.Write(line)) break;
    }
    out.Write(VerdictText(result, FileNamePart(target)) + "\n");
    if (!out.Finish()) return 1;
    return result.matchSeen ? 0 : 1;
}

}  // namespace kelvash::cli

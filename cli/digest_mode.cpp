// Printing digests: the names become files (folders expanded as the window
// does), the files are digested in order, and each line is written in the
// chosen form.
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/list_jobs.h"
#include "cli/modes.h"
#include "core/sum_lines.h"

namespace kelvash::cli {

namespace {

std::string LineFor(const Options& o, AlgorithmId algorithm, const std::string& name, const std::string& digest)
{
    const std::string shown = o.lower ? LowerHex(digest) : digest;
    return o.format == OutputFormat::Tag ? TagLine(algorithm, shown, name) : SumLine(shown, name);
}

}  // namespace

int RunDigests(const Options& o)
{
    if (o.format != OutputFormat::Sum && o.format != OutputFormat::Tag) return RunListFormat(o);
    int status = 0;
    std::vector<InputJob> jobs = JobsForNames(o.paths, o.algorithm, status, true);
    // Several algorithms: each file read once, its lines together, in the
    // algorithms' order.
    for (InputJob& job : jobs) job.file.more = o.moreAlgorithms;
    Output out(o.outputFile);
    DigestJobs(jobs, [&](size_t i, const DigestOutcome& outcome) {
        const std::string& name = jobs[i].file.path;  // "-" for standard input
        if (!outcome.Ok()) {
            ComplainAbout(name, FailureText(outcome.errorCode));
            status = 1;
            return true;
        }
        if (!out.Write(LineFor(o, o.algorithm, name, outcome.digest))) return false;
        for (size_t a = 0; a < o.moreAlgorithms.size() && a < outcome.more.size(); ++a)
            if (!out.Write(LineFor(o, o.moreAlgorithms[a], name, outcome.more[a]))) return false;
        return true;
    });
    if (!out.Finish()) status = 1;
    return status;
}

}  // namespace kelvash::cli

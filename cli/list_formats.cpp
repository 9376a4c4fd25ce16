// --format table, csv and html: the files become the rows of the window's
// list (FillList builds them), and the list goes out as the window's
// checked-rows table (every row checked), text export or HTML export.
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/digest_loop.h"
#include "cli/list_jobs.h"
#include "cli/modes.h"
#include "core/file_list.h"
#include "core/list_exports.h"
#include "core/row_tables.h"

namespace kelvash::cli {

int RunListFormat(const Options& o)
{
    int status = 0;
    const std::vector<InputJob> jobs = JobsForNames(o.paths, o.algorithm, status);
    // A name that does not exist is reported and gets no row, as the
    // window lists none for it; a file that could not be read keeps its
    // row with an empty digest.
    FileTable table;
    std::vector<std::string> digests;
    DigestJobs(jobs, [&](size_t i, const DigestOutcome& outcome) {
        if (!outcome.Ok()) {
            ComplainAbout(jobs[i].file.path, FailureText(outcome.errorCode));
            status = 1;
            if (outcome.Missing()) return true;
        }
        table.StorList.push_back(jobs[i].file.path);
        digests.push_back(outcome.digest);
        return true;
    });

    // The rows as the window fills them.
    size_t next = 0;
    int hashWidth = -1;
    FillCallbacks callbacks;
    callbacks.hashWidth = [&](int width) { hashWidth = width; };
    FillList(
        table,
        [&](const std::string&, AlgorithmId algorithm) {
            DigestResult r;
            r.hasRow = true;
            r.algorithm = algorithm;
            r.text = digests.at(next++);
            return r;
        },
        o.algorithm, callbacks);

    std::string text;
    switch (o.format) {
    case OutputFormat::Table:
        table.SetAllChecked(true);
        text = CheckedRowsTable(table.Rows());
        break;
    case OutputFormat::Csv: text = ListAsText(table.Rows()); break;
    default: {
        std::vector<ListColumn> columns = ListColumns();
        if (hashWidth >= 0) columns.at(clHash).width = hashWidth;
        text = ListAsHtml(table.Rows(), columns);
        break;
    }
    }
    Output out(o.outputFile);
    out.Write(text);
    if (!out.Finish()) status = 1;
    return status;
}

}  // namespace kelvash::cli

#include "cli/list_jobs.h"

#include "cli/console.h"
#include "core/file_list.h"
#include "digest/io/io_error.h"
#include "platform/file_system.h"
#include "translations/translate.h"

namespace kelvash::cli {

std::vector<InputJob> JobsForNames(const std::vector<std::string>& names, AlgorithmId algorithm, int& status,
                                   bool streams)
{
    std::vector<InputJob> jobs;
    if (names.empty()) {
        jobs.push_back({{"-", algorithm}, InputJob::Source::StandardInput});
        return jobs;
    }
    for (const std::string& name : names) {
        if (name == "-") {
            jobs.push_back({{name, algorithm}, InputJob::Source::StandardInput});
            continue;
        }
        // A pipe or device named on the command line (<(...), /dev/stdin, a
        // FIFO) is read to its end, as sha256sum reads it; a folder search
        // still leaves such things out.
        if (streams && platform::StatPath(name).kind == platform::EntryKind::Other) {
            jobs.push_back({{name, algorithm}, InputJob::Source::Stream});
            continue;
        }
        if (!QueryFileInfo(name).exists) {
            // The window skips such a name silently; here it is an error.
            if (platform::StatPath(name).kind == platform::EntryKind::Folder) {
                ComplainAbout(name, texts::Translate("cli", "ルート フォルダーは検索しません"));
                status = 1;
            } else {
                jobs.push_back({{name, algorithm}});
            }
            continue;
        }
        // A folder that cannot be read leaves files out: it is named and the
        // run fails, and the files that could be listed are still done.
        FileTable table;
        for (const UnreadableFolder& u : ExpandNames(table, {name}, false)) {
            ComplainAbout(u.path, texts::Format(texts::Translate("cli", "フォルダーを読めません: %1"), {SystemErrorText(u.error)}));
            status = 1;
        }
        for (std::string& path : table.StorList) jobs.push_back({{std::move(path), algorithm}});
    }
    return jobs;
}

}  // namespace kelvash::cli

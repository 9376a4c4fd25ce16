#include "cli/list_jobs.h"

#include "cli/console.h"
#include "core/file_list.h"
#include "platform/posix/file_system.h"
#include "translations/translate.h"

namespace kelvash::cli {

std::vector<DigestJob> JobsForNames(const std::vector<std::string>& names, int algorithm, int& status)
{
    std::vector<DigestJob> jobs;
    if (names.empty()) {
        jobs.push_back({"-", algorithm, true});
        return jobs;
    }
    for (const std::string& name : names) {
        if (name == "-") {
            jobs.push_back({name, algorithm, true});
            continue;
        }
        if (!QueryFileInfo(name).exists) {
            // The window skips such a name silently; here it is an error.
            if (posix::StatPath(name).kind == posix::EntryKind::Folder) {
                ComplainAbout(name, texts::Translate("cli", "ルート フォルダーは検索しません"));
                status = 1;
            } else {
                jobs.push_back({name, algorithm, false});
            }
            continue;
        }
        FileTable table;
        ExpandNames(table, {name}, false);
        for (std::string& path : table.StorList) jobs.push_back({std::move(path), algorithm, false});
    }
    return jobs;
}

}  // namespace kelvash::cli

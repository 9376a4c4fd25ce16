/*
 * Builds the texts shown when a fill ends. FailedFilesOf collects each row that has a failure,
 * together with its path. FailedFilesMessage names up to kFailedFilesNamed of them and counts the
 * rest. FillSummary totals the size texts of the rows and adds the elapsed time. The texts are
 * translated in the main form's context.
 */
#include "app/fill_report.h"

#include <QCoreApplication>
#include <charconv>

#include "core/digest_progress.h"
#include "gui/display_string.h"

namespace kelvash::app {

namespace {

// The context matches the one given to QT_TRANSLATE_NOOP, so that the marked texts are found.
QString Tr(const char* text) { return QCoreApplication::translate("kelvash::app::TMainForm", text); }

}  // namespace

std::vector<FailedFile> FailedFilesOf(const FileTable& table, int rows)
{
    std::vector<FailedFile> failed;
    // Bounded by rows, by the table's rows and by StorList, whichever ends first.
    for (int r = 0; r < rows && r < table.RowCount() && static_cast<size_t>(r) < table.StorList.size(); ++r)
        if (!table.Row(r).failure.empty())
            failed.push_back({table.StorList[static_cast<size_t>(r)], table.Row(r).failure});
    return failed;
}

QString FailedFilesMessage(const std::vector<FailedFile>& failed)
{
    // The singular text is used only for exactly one failure.
    QString text = failed.size() == 1
                       ? Tr(QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "1 個のファイルを読み込めませんでした:"))
                       : Tr(QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "%1 個のファイルを読み込めませんでした:"))
                             .arg(failed.size());
    // For example, 12 failures with a limit of 10 give ten named lines, then a line counting 2
    // more.
    for (size_t i = 0; i < failed.size() && i < kFailedFilesNamed; ++i)
        text += QStringLiteral("\n%1 (%2)").arg(gui::DisplayString(failed[i].path), QString::fromStdString(failed[i].reason));
    if (failed.size() > kFailedFilesNamed)
        text += QLatin1Char('\n') + Tr(QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "…ほか %1 個"))
                                        .arg(failed.size() - kFailedFilesNamed);
    return text;
}

QString FillSummary(int rows, const FileTable& table, int64_t milliseconds)
{
    uint64_t bytes = 0;
    for (int r = 0; r < rows && r < table.RowCount(); ++r) {
        const std::string& size = table.Row(r).size;
        uint64_t n = 0;
        // Only leading digits count: a text that does not begin with a digit adds nothing.
        if (std::from_chars(size.data(), size.data() + size.size(), n).ec == std::errc()) bytes += n;
    }
    const QString size = QString::fromStdString(ByteCountText(bytes));
    // Milliseconds become seconds; for example, 1500 gives 1.5.
    const QString time = QString::fromStdString(DurationText(static_cast<double>(milliseconds) / 1000));
    if (rows == 1) return Tr(QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "1 ファイル、%1、%2")).arg(size, time);
    return Tr(QT_TRANSLATE_NOOP("kelvash::app::TMainForm", "%1 ファイル、%2、%3")).arg(rows).arg(size, time);
}

}  // namespace kelvash::app

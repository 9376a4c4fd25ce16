// The main window with many rows: how long it takes to show the list, to
// scroll it page by page and to sort it by each column, painting included.
// Rows are made up (no file is read), so only the window is measured.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "bench/window/silent_dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Paints the list now, as a screen update would.
void Paint(kelvash::app::TMainForm& form)
{
    form.findChild<kelvash::app::TNextGrid*>(QStringLiteral("NextGrid1"))->viewport()->repaint();
    QApplication::processEvents();
}

using kelvash::bench::SilentDialogs;

void Fill(kelvash::FileTable& table, int rows)
{
    std::mt19937 random(7);
    const char* hex = "0123456789ABCDEF";
    table.StorList.clear();
    table.ClearRows();
    table.AppendRows(rows);
    for (int i = 0; i < rows; ++i) {
        kelvash::FileRow& row = table.Row(i);
        row.name = "file_" + std::to_string(random() % 1000000) + ".txt";
        row.hash.resize(64);
        for (char& c : row.hash) c = hex[random() % 16];
        row.size = std::to_string(random() % 100000000);
        row.icon = static_cast<int>(random() % 26);
        row.checked = random() % 2;
        table.StorList.push_back("/home/user/data/folder_" + std::to_string(i % 97) + "/" + row.name);
    }
}

void Run(int rows, const std::string& settings);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const std::string settings = (std::filesystem::temp_directory_path() / "kelvash_window_bench.ini").string();

    Run(rows, settings);
    std::filesystem::remove(settings);
    return 0;
}

namespace {

// The window lives here, so its settings file is written before main removes it.
void Run(int rows, const std::string& settings)
{
    SilentDialogs dialogs;
    kelvash::app::MainFormSetup setup;
    setup.settingsPath = settings;
    setup.dialogs = &dialogs;
    kelvash::app::TMainForm form(setup);
    form.resize(800, 600);
    form.show();
    QApplication::processEvents();

    auto* model = form.findChild<kelvash::app::TFileListModel*>(QStringLiteral("NextGrid1Model"));
    Fill(model->Table(), rows);
    auto start = Clock::now();
    model->Reload();
    Paint(form);
    std::printf("%d rows\n\nshow the rows: %.1f ms\n", rows, Ms(start));

    auto* grid = form.findChild<kelvash::app::TNextGrid*>(QStringLiteral("NextGrid1"));
    QScrollBar* bar = grid->verticalScrollBar();
    constexpr int kPages = 200;
    start = Clock::now();
    for (int i = 0; i < kPages; ++i) {
        bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / (kPages - 1)));
        Paint(form);
    }
    std::printf("scroll: %.2f ms a page (%d pages over the whole list)\n\n", Ms(start) / kPages, kPages);

    std::printf("sort by a header click, painted (ms)\ncolumn    1st click    2nd click\n");
    const char* names[] = {"CH", "Ic", "name", "Hash", "size"};
    QHeaderView* header = grid->horizontalHeader();
    for (int column : {0, 1, 2, 3, 4}) {
        double times[2];
        for (double& t : times) {
            start = Clock::now();
            emit header->sectionClicked(column);
            Paint(form);
            t = Ms(start);
        }
        std::printf("%-6s %12.1f %12.1f\n", names[column], times[0], times[1]);
    }
}

}  // namespace

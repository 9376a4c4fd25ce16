// The main window while its list is filled: how long the window thread goes
// unanswered while a 4 GiB file is digested (gaps between the ticks of a
// 10 ms timer), how long a stop takes, and how fast 20,000 small files are
// listed, on threads against the one-thread fill the window had before.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "bench/window/silent_dialogs.h"
#include "core/file_list.h"
#include "gui/digest_runner.h"
#include "gui/status_panes.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time the calling thread has used.
double ThreadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using kelvash::bench::SilentDialogs;

// The gaps between the ticks of a 10 ms timer on the window thread.
class TickGaps {
public:
    TickGaps()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            if (last_ != Clock::time_point{}) longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++ticks_;
        });
        timer_.start();
    }
    double LongestMs() const { return Ms(longest_); }
    int Ticks() const { return ticks_; }

private:
    QTimer timer_;
    Clock::time_point last_{};
    Clock::duration longest_{};
    int ticks_ = 0;
};

// A control of the window by its name, as a user finds it.
template <class Widget = QAbstractButton>
Widget* Control(kelvash::app::TMainForm& form, const char* name)
{
    return form.findChild<Widget*>(QLatin1String(name));
}

// Returns when the fill has ended: the digests run on threads and end in
// the window's events.
void WaitForFill(kelvash::app::TMainForm& form)
{
    while (form.Busy()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
// Lists paths with the open command (the dialog answers them) and waits
// for the fill.
void OpenAndWait(kelvash::app::TMainForm& form, SilentDialogs& dialogs, const std::vector<std::string>& paths)
{
    dialogs.openAnswer = paths;
    Control(form, "RzToolButton1")->click();
    WaitForFill(form);
}
// Chooses the algorithm's item; a new algorithm fills the list again.
void ChooseAlgorithm(kelvash::app::TMainForm& form, int algorithm)
{
    Control<QButtonGroup>(form, "HashGropItems")->button(algorithm)->click();
    WaitForFill(form);
}

// The large file: a hole of 4 GiB, read from memory at the speed of the engines.
void LargeFile(kelvash::app::TMainForm& form, SilentDialogs& dialogs, const std::string& path, int algorithm,
               const char* name)
{
    dialogs.openAnswer = std::vector<std::string>{};
    Control(form, "RzToolButton1")->click();  // an empty list to choose the algorithm on
    ChooseAlgorithm(form, algorithm);
    // Stopped after 3 seconds (or at the end); the stop is timed.
    double stopMs = -1;
    Clock::time_point stoppedAt{};
    QTimer stopper;  // gone with this call, also when the fill ends first
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        stoppedAt = Clock::now();
        Control(form, "AbortBtn")->click();
        stopMs = Ms(Clock::now() - stoppedAt);
    });
    stopper.start(3000);
    const TickGaps gaps;
    const Clock::time_point start = Clock::now();
    OpenAndWait(form, dialogs, {path});
    const Clock::time_point end = Clock::now();
    std::printf("%-8s longest tick gap %6.1f ms (%d ticks in %.0f ms)", name, gaps.LongestMs(), gaps.Ticks(),
                Ms(end - start));
    if (stopMs >= 0)
        std::printf(", stop %.1f ms, fill returned %.1f ms after it\n", stopMs, Ms(end - stoppedAt));
    else
        std::printf(", ended before the stop\n");
    QApplication::processEvents();
}

std::string SizeText(size_t bytes)
{
    return bytes % 1024 == 0 ? std::to_string(bytes / 1024) + " KiB" : std::to_string(bytes) + " bytes";
}

// The window's open command before the digests went to threads: the
// names listed, then the core's one-thread FillList on the window thread,
// with its progress and width.
void FillOnWindowThread(kelvash::app::TMainForm& form, const std::vector<std::string>& paths)
{
    auto* grid = Control<kelvash::app::TNextGrid>(form, "NextGrid1");
    kelvash::FillCallbacks callbacks;
    callbacks.progress = [&](int percent) { Control<kelvash::gui::TProgressPane>(form, "Prog1")->SetPercent(percent); };
    callbacks.hashWidth = [&](int width) {
        if (grid->columnWidth(kelvash::clHash) != width) grid->setColumnWidth(kelvash::clHash, width);
    };
    auto* model = Control<kelvash::app::TFileListModel>(form, "NextGrid1Model");
    kelvash::ExpandNames(model->Table(), paths, true);
    kelvash::DigestEngines engines;
    const int item = Control<QButtonGroup>(form, "HashGropItems")->checkedId();
    kelvash::FillList(model->Table(), engines, kelvash::AlgorithmIdAt(item), callbacks);
    model->Reload();
}

// count files of least to most bytes, in the page cache, filled the way a
// user fills the list: one thread on the window's against the threads.
void ManySmallFiles(kelvash::app::TMainForm& form, SilentDialogs& dialogs, const fs::path& dir, int count, size_t least,
                    size_t most)
{
    fs::create_directories(dir);
    std::mt19937 random(11);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const fs::path p = dir / ("f" + std::to_string(i) + ".txt");
        std::string data(least + random() % (most - least), '\0');
        for (char& c : data) c = static_cast<char>(random());
        std::ofstream(p, std::ios::binary) << data;
        paths.push_back(p.string());
    }
    ChooseAlgorithm(form, 5);  // SHA256
    FillOnWindowThread(form, paths);  // once for the page cache
    double before = 1e30;
    double now = 1e30;
    double windowBusy = 0;  // of the best threaded fill
    for (int round = 0; round < 3; ++round) {
        Clock::time_point start = Clock::now();
        FillOnWindowThread(form, paths);
        before = std::min(before, Ms(Clock::now() - start));
        const double busyBefore = ThreadCpuMs();
        form.Digests().ForgetDigests();  // each round reads, as the one-thread fill does
        start = Clock::now();
        OpenAndWait(form, dialogs, paths);
        const double took = Ms(Clock::now() - start);
        if (took < now) {
            now = took;
            windowBusy = ThreadCpuMs() - busyBefore;
        }
    }
    std::printf("%d files of %s, SHA256, best of 3: one thread %.0f ms, on threads %.0f ms (%.2fx; the window's "
                "thread busy %.0f ms of them)\n",
                count, (SizeText(least) + "-" + SizeText(most)).c_str(), before, now, before / now, windowBusy);
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const fs::path dir = fs::temp_directory_path() / ("kelvash_fill_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        SilentDialogs dialogs;
        kelvash::app::MainFormSetup setup;
        setup.settingsPath = (dir / "kelvash.ini").string();
        setup.dialogs = &dialogs;
        kelvash::app::TMainForm form(setup);
        form.resize(800, 600);
        form.show();
        QApplication::processEvents();
        Control<QCheckBox>(form, "chk1")->setChecked(true);  // each command lists its names anew

        const bool onlyMany = argc > 2 && std::string(argv[2]) == "many";
        if (!onlyMany) {
        const std::string large = (dir / "large.bin").string();
        std::ofstream(large, std::ios::binary).close();
        fs::resize_file(large, uint64_t{4} << 30);
        std::printf("a file of 4 GiB (a hole), stopped after 3 s\n");
        // The first pass fills the page cache with the file (a hole reads
        // as pages of zeros made on the way); the others read it from there.
        LargeFile(form, dialogs, large, 5, "SHA256");
        LargeFile(form, dialogs, large, 0, "CRC-32");
        LargeFile(form, dialogs, large, 7, "SHA512");
        LargeFile(form, dialogs, large, 5, "SHA256");
        std::printf("\n");
        }
        const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
        // Tiny files cost system calls more than hashing; the others (the
        // command-line bench's small files) mostly hashing.
        ManySmallFiles(form, dialogs, dir / "tiny", files, 500, 4 * 1024);
        ManySmallFiles(form, dialogs, dir / "small", files, 1024, 64 * 1024);
    }
    fs::remove_all(dir);
    return 0;
}

// What the window tests share: the application object, dialogs that answer
// from a script, a temporary folder, and a main window built on them, driven
// as the user drives it: controls found by their names (the members'
// names), clicked, dropped on, and the digest runs they start waited for.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QGroupBox>
#include <QRadioButton>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QString>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/bar_menu.h"
#include "app/compare_drop.h"
#include "app/file_list_model.h"
#include "app/locked_splitter.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "gui/status_panes.h"
#include "core/settings_file.h"
#include "platform/qt/user_dialogs.h"

namespace kelvash::test {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The offscreen platform names every window call it does without.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                fprintf(stderr, "%s%s\n", type == QtDebugMsg ? "" : "Qt: ", qPrintable(text));
        });
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A left click (press and release) at pos of widget.
inline void Click(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void DoubleClick(QWidget* widget, QPoint pos)
{
    Click(widget, pos);
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &dbl);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An integer the settings file should hold.
struct StoredInteger {
    const char* section;
    const char* key;
    int value;
};

inline void ExpectStored(const std::string& settingsPath, std::initializer_list<StoredInteger> values)
{
    const TIniSettings file(settingsPath);
    for (const StoredInteger& v : values)
        EXPECT_EQ(file.ReadInteger(v.section, v.key, -1), v.value) << "[" << v.section << "] " << v.key;
}

// Records every box and answers from what the test queued.
class ScriptedDialogs : public qt::IUserDialogs {
public:
    struct Box {
        std::string kind;  // "message", "error", "question"
        QString title;
        QString text;
    };
    std::vector<Box> shown;
    bool answerYes = true;
    std::deque<std::optional<std::vector<std::string>>> openAnswers;
    // Runs inside a message box, while the command waits for it.
    std::function<void()> whileMessageShows;
    // Answers of the file chooser, in turn (nothing: cancelled); each
    // showing records its caption and paths.
    std::deque<std::optional<size_t>> chooseAnswers;
    std::vector<std::pair<QString, std::vector<std::string>>> choosersShown;

    void Message(QWidget*, const QString& text) override
    {
        shown.push_back({"message", {}, text});
        if (whileMessageShows) whileMessageShows();
    }
    // Runs inside the error box.
    std::function<void()> whileErrorShows;
    void Error(QWidget*, const QString& text) override
    {
        shown.push_back({"error", {}, text});
        if (whileErrorShows) whileErrorShows();
    }
    // Runs inside a question, before it is answered.
    std::function<void()> whileQuestionShows;
    bool AskYesNo(QWidget*, const QString& title, const QString& text) override
    {
        shown.push_back({"question", title, text});
        if (whileQuestionShows) whileQuestionShows();
        return answerYes;
    }
    std::optional<std::vector<std::string>> OpenFiles(QWidget*) override
    {
        if (openAnswers.empty()) return std::nullopt;
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> folderAnswers;
    std::optional<std::string> OpenFolder(QWidget*) override
    {
        if (folderAnswers.empty()) return std::nullopt;
        auto answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }
    // The save dialog: the name it opened with, each time, and the answers
    // queued (none left: cancelled).
    std::vector<std::string> saveOpenedWith;
    std::deque<std::optional<std::string>> saveAnswers;
    std::optional<std::string> SaveFile(QWidget*, const std::string& lastName) override
    {
        saveOpenedWith.push_back(lastName);
        if (saveAnswers.empty()) return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    // The type chosen with a save answer, in turn (none left: the first).
    std::deque<int> saveTypeAnswers;
    std::optional<TypedName> SaveFileOfType(QWidget* parent, const std::string& lastName,
                                            const std::vector<QString>&) override
    {
        const auto path = SaveFile(parent, lastName);
        if (!path) return std::nullopt;
        int type = 0;
        if (!saveTypeAnswers.empty()) {
            type = saveTypeAnswers.front();
            saveTypeAnswers.pop_front();
        }
        return TypedName{*path, type};
    }
    std::optional<size_t> ChooseFile(QWidget*, const QString& caption, const std::vector<std::string>& paths) override
    {
        choosersShown.emplace_back(caption, paths);
        if (chooseAnswers.empty()) return std::nullopt;
        auto answer = chooseAnswers.front();
        chooseAnswers.pop_front();
        return answer;
    }
    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const Box& b : shown) n += b.kind == kind;
        return n;
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("kelvash_app_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        settings_ = (dir_ / "kelvash.ini").string();
    }

    void TearDown() override
    {
        form_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::string Write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path p = dir_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

    void WriteSettings(const std::string& text) { Write("kelvash.ini", text); }

    app::TMainForm& Open(std::vector<std::string> arguments = {}, std::string checkFile = {})
    {
        app::MainFormSetup setup;
        setup.settingsPath = settings_;
        setup.arguments = std::move(arguments);
        setup.checkFile = std::move(checkFile);
        setup.dialogs = &dialogs_;
        form_ = std::make_unique<app::TMainForm>(std::move(setup));
        // The names of the command line are listed from the event loop.
        Settle();
        return *form_;
    }

    // Lets the window's queued work run, then waits while a fill or a
    // comparison goes on (their digests run on threads and end in the
    // event loop). Gives up after a minute, so a test that goes wrong fails
    // instead of hanging. Not from inside a run's own events.
    void Settle()
    {
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        // processEvents, not an event loop: a loop returns at once once a
        // test before has made the application quit.
        while (form_ && form_->Busy() && clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        EXPECT_FALSE(form_ && form_->Busy()) << "the run did not end";
    }

    // A control of the window by its name.
    template <class Widget = QWidget>
    Widget* Find(const char* name) const
    {
        auto* found = form_->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    app::TNextGrid* Grid() const { return Find<app::TNextGrid>("NextGrid1"); }
    app::TFileListModel* GridModel() const { return Find<app::TFileListModel>("NextGrid1Model"); }
    gui::TStatusText* StatusPane() const { return Find<gui::TStatusText>("StaText1"); }
    // The rows and full paths the grid shows, read through its model.
    const FileTable& Listed() const { return std::as_const(*GridModel()).Table(); }
    // The window as its dialogs reach it: the options they set act through it.
    gui::IMainWindowPort& Port() const { return *form_; }
    // Whether a comparison covers every row, as the scope glyph shows it.
    bool ScopeIsAllRows() const { return Find<gui::TGlyphPane>("Grf1")->Picture() == 16; }
    // The quit command, a question answered No: true when it asked (the
    // window stays), false when the window closed at once.
    bool QuitAsks()
    {
        if (!form_->isVisible()) Show();
        dialogs_.answerYes = false;
        const int before = dialogs_.Count("question");
        Press("qExit");
        const bool asked = dialogs_.Count("question") > before;
        EXPECT_EQ(form_->isVisible(), asked);
        return asked;
    }
    // A row's digest in a spelling no fill makes (fills write upper case):
    // the one state a test sets behind the window's back.
    void ForgeRowDigest(int row, const std::string& digest) { GridModel()->Table().Row(row).hash = digest; }

    // Clicks a button as the user does, and waits for what it started.
    void ClickButton(const char* name)
    {
        Find<QAbstractButton>(name)->click();
        Settle();
    }
    // Chooses item of a radio group (HashGrop, OutGp1) as the user does,
    // and waits for the fill a new algorithm starts.
    void ChooseItem(const char* group, int item)
    {
        const QList<QRadioButton*> items = Find<QGroupBox>(group)->findChildren<QRadioButton*>();
        ASSERT_LT(item, items.size()) << group;
        items[item]->click();
        Settle();
    }
    void ChooseAlgorithm(int item) { ChooseItem("HashGrop", item); }
    // The item of a radio group that is checked; -1 when none is.
    int CheckedItem(const char* buttonGroup) const { return Find<QButtonGroup>(buttonGroup)->checkedId(); }
    int CheckedAlgorithm() const { return CheckedItem("HashGropItems"); }

    // Clicks a button as the user does, and returns at once: whatever it
    // started may still run (the test waits for it with Settle). A
    // disabled button does nothing, as for the user.
    void Press(const char* name) { Find<QAbstractButton>(name)->click(); }

    // Chooses the item of the main menu captioned text (as translated,
    // with its mnemonic), and returns at once.
    void ChooseMenuItem(const QString& text)
    {
        QAction* found = nullptr;
        for (QAction* action : form_->menuBar()->findChildren<QAction*>())
            if (action->text() == text) found = action;
        ASSERT_NE(found, nullptr) << text.toStdString();
        found->trigger();
    }

    // Pastes text on the comparison field (Ctrl+V) as the user does: the
    // comparison is made at once.
    void PasteOnField(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(Find<QLineEdit>("DiffEdit"), &press);
    }

    // Ends the program's window: its settings file is written.
    void Destroy() { form_.reset(); }

    // Shows the window (offscreen) so that cells have their places.
    void Show()
    {
        form_->show();
        QApplication::processEvents();
    }

    QPoint CellCenter(int row, int column) const
    {
        return Grid()->visualRect(GridModel()->index(row, column)).center();
    }
    void ClickCell(int row, int column) { Click(Grid()->viewport(), CellCenter(row, column)); }
    void DoubleClickCell(int row, int column) { DoubleClick(Grid()->viewport(), CellCenter(row, column)); }

    // Drops URLs on the list (or on target) the way a file manager does,
    // then lets the queued work run and waits for the fill or comparison.
    void DropUrls(const QList<QUrl>& urls, QWidget* target = nullptr)
    {
        QMimeData data;
        data.setUrls(urls);
        DropData(data, target ? target : Grid()->viewport());
    }
    // Without wait, returns once the drop has been handed on: what it
    // starts may still run.
    void DropData(const QMimeData& data, QWidget* target, bool wait = true)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        dropAccepted_ = enter.isAccepted();
        if (!dropAccepted_) return;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        if (wait)
            Settle();
        else
            QApplication::processEvents();
    }
    void DropFiles(const std::vector<std::string>& paths, QWidget* target = nullptr, bool wait = true)
    {
        QList<QUrl> urls;
        for (const std::string& p : paths)
            urls << QUrl::fromEncoded("file://" + QByteArray::fromStdString(p).toPercentEncoding("/"));
        QMimeData data;
        data.setUrls(urls);
        DropData(data, target ? target : Grid()->viewport(), wait);
    }

    // Runs step once, when a fill shows its rows (empty, before any digest
    // is made): between listing the names and reading the files, where a
    // file may vanish.
    void WhenRowsListed(std::function<void()> step)
    {
        app::TFileListModel* model = GridModel();
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(model, &QAbstractItemModel::modelReset, model, [model, connection, step] {
            if (model->rowCount() == 0) return;
            QObject::disconnect(*connection);
            step();
        });
    }

    // The texts of a column, row by row.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> out;
        const FileTable& t = Listed();
        for (int r = 0; r < t.RowCount(); ++r) {
            const FileRow& row = t.Row(r);
            out.push_back(column == clName ? row.name : column == clHash ? row.hash : row.size);
        }
        return out;
    }
    std::vector<bool> Checks() const
    {
        std::vector<bool> out;
        for (int r = 0; r < Listed().RowCount(); ++r) out.push_back(Listed().Row(r).checked);
        return out;
    }

    std::filesystem::path dir_;
    std::string settings_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<app::TMainForm> form_;
    bool dropAccepted_ = false;
};

}  // namespace kelvash::test

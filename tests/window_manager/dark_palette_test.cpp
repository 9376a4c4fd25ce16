// The window as the X server shows it (Xvfb and openbox, started by
// run_under_openbox.sh) on a dark palette, in English: the colours that
// carry a meaning (a matching row's yellow, the accepted file's blue in
// the comparison field, the status pane's orange and red) stand out from
// their backgrounds, measured in a grab of the window; and the status
// pane's texts are whole at the window's first size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/file_list_model.h"
#include "app/main_form.h"
#include "app/next_grid.h"
#include "core/digest_progress.h"
#include "gui/digest_runner.h"
#include "gui/readable_colors.h"
#include "gui/status_panes.h"
#include "platform/qt/interface_language.h"
#include "support/temp_dir.h"
#include "tests/app/window_fixture.h"
#include "window_manager/xcb_app.h"

namespace kelvash::test {
namespace {

// A dark palette as desktops give it to Qt programs, around a window
// colour grey as given (0x35 as GNOME's dark theme, 0x4d a lighter one, on
// which the designed red no longer stands out).
QPalette DarkPalette(int grey)
{
    const QColor window(grey, grey, grey), base(grey - 0x12, grey - 0x12, grey - 0x12);
    QPalette p(window);
    const QColor light(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, light);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, light);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, light);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, light);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// What a part of a grab shows: its background (the colour most of its
// pixels have) and the pixel that stands out most from it, as text does.
struct Looks {
    QColor background;
    QColor ink;
    double contrast = 1.0;
};

Looks LooksOf(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    Looks looks;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            looks.background = QColor::fromRgb(it.key());
        }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = gui::ContrastRatio(QColor::fromRgb(it.key()), looks.background);
        if (c > looks.contrast) {
            looks.contrast = c;
            looks.ink = QColor::fromRgb(it.key());
        }
    }
    return looks;
}

std::ostream& operator<<(std::ostream& out, const Looks& l)
{
    return out << "background " << l.background.name().toStdString() << ", ink " << l.ink.name().toStdString()
               << ", contrast " << l.contrast;
}

class DarkPaletteUnderWindowManager : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display with a window manager: run through run_under_openbox.sh";
        XcbApp();
        styleName_ = QApplication::style()->name();
        palette_ = QApplication::palette();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(DarkPalette(GetParam()));
        qt::UseInterfaceLanguage(texts::Language::English);
        languageSet_ = true;
        settings_ = (dir_.Path() / "kelvash.ini").string();
        std::ofstream(settings_) << "[SUBCONFIG]\r\nQUITCHK=1\r\nCOMPCHK=1\r\n";
    }

    void TearDown() override
    {
        form_.reset();
        if (!languageSet_) return;
        qt::TakeOutInterfaceLanguage();
        QApplication::setStyle(styleName_);
        QApplication::setPalette(palette_);
    }

    std::string Write(const std::string& name, const std::string& content)
    {
        const std::string path = (dir_.Path() / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    template <class Widget = QWidget>
    Widget* Find(const char* name) const
    {
        auto* found = form_->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    app::TFileListModel* Model() const { return Find<app::TFileListModel>("NextGrid1Model"); }
    app::TNextGrid* Grid() const { return Find<app::TNextGrid>("NextGrid1"); }
    QLineEdit* Field() const { return Find<QLineEdit>("DiffEdit"); }
    gui::TStatusText* Pane() const { return Find<gui::TStatusText>("StaText1"); }

    // Every row shows its digest.
    bool Listed(int rows) const
    {
        if (Model()->rowCount() != rows) return false;
        for (int r = 0; r < rows; ++r)
            if (Model()->index(r, clHash).data().toString().isEmpty()) return false;
        return true;
    }

    void Start(const std::vector<std::string>& names)
    {
        app::MainFormSetup setup;
        setup.settingsPath = settings_;
        setup.arguments = names;
        setup.dialogs = &dialogs_;
        form_ = std::make_unique<app::TMainForm>(std::move(setup));
        form_->show();
        ASSERT_TRUE(WaitFor([&] { return form_->isVisible() && Listed(static_cast<int>(names.size())); }))
            << "the window did not show its rows";
    }

    void Drop(const QList<QUrl>& urls, QWidget* target)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Drops a file on the comparison field and waits for the verdict.
    void Compare(const std::string& path, const char* verdictEnd)
    {
        Drop({QUrl::fromLocalFile(QString::fromStdString(path))}, Field());
        ASSERT_TRUE(WaitFor([&] { return Field()->text().endsWith(QLatin1String(verdictEnd)); }))
            << Field()->text().toStdString();
    }

    // The window as the X server has it now.
    // With KELVASH_TEST_GRABS naming a folder, each grab is kept there to
    // be looked at.
    QImage Grab() const
    {
        QApplication::processEvents();
        const QImage shot = form_->screen()->grabWindow(form_->winId()).toImage();
        static int taken = 0;
        if (const QString folder = qEnvironmentVariable("KELVASH_TEST_GRABS"); !folder.isEmpty())
            shot.save(QStringLiteral("%1/%2.png").arg(folder).arg(++taken));
        return shot;
    }
    // A widget's place in the window's grab.
    QRect InWindow(const QWidget* w, QRect r = {}) const
    {
        if (r.isNull()) r = w->rect();
        return QRect(w->mapTo(form_.get(), r.topLeft()), r.size());
    }
    // The text of the comparison field without its frame.
    QRect FieldText() const { return InWindow(Field(), Field()->rect().adjusted(3, 3, -3, -3)); }

    testing::TempDir dir_;
    std::string settings_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<app::TMainForm> form_;
    QString styleName_;
    QPalette palette_;
    bool languageSet_ = false;
};

// Colours of meaning stand out from their backgrounds by this much; the
// palette's own text on them would give about 1.
constexpr double kReadable = 3.0;

TEST_P(DarkPaletteUnderWindowManager, AComparisonsColoursStandOut)
{
    const std::string a = Write("a.txt", "alpha"), b = Write("b.txt", "bravo"), c = Write("c.txt", "charlie");
    ASSERT_NO_FATAL_FAILURE(Start({a, b, c}));

    // No match: the field's text is the accepted file's blue, on the
    // field's own (dark) background.
    ASSERT_NO_FATAL_FAILURE(Compare(Write("other.txt", "delta"), "does not match."));
    Looks field = LooksOf(Grab(), FieldText());
    EXPECT_GE(field.contrast, kReadable) << field;
    EXPECT_GT(field.ink.blue(), field.ink.red() + 40) << field;  // still blue

    // A match: the matching row's name cell is yellow, its text dark; the
    // field turns yellow with its blue text.
    ASSERT_NO_FATAL_FAILURE(Compare(Write("copy.txt", "bravo"), "matches."));
    Grid()->SetSelectedRow(2);  // the matching row unselected, as after a click elsewhere
    Grid()->clearSelection();
    const QImage shot = Grab();
    const QRect cell = Grid()->visualRect(Model()->index(1, clName));
    const Looks row = LooksOf(shot, InWindow(Grid()->viewport(), cell.adjusted(1, 1, -1, -1)));
    EXPECT_GT(row.background.red(), 200) << row;
    EXPECT_GT(row.background.green(), 200) << row;
    EXPECT_LT(row.background.blue(), 170) << row;
    EXPECT_GE(row.contrast, kReadable) << row;
    const Looks other = LooksOf(shot, InWindow(Grid()->viewport(), Grid()->visualRect(Model()->index(0, clName))));
    EXPECT_LT(other.background.lightness(), 100) << "an unmatched row keeps the dark base: " << other;
    field = LooksOf(shot, FieldText());
    EXPECT_GT(field.background.red(), 200) << field;
    EXPECT_GE(field.contrast, kReadable) << field;
    EXPECT_GT(field.ink.blue(), field.ink.red()) << field;
}

TEST_P(DarkPaletteUnderWindowManager, TheStatusPanesWarningsStandOut)
{
    ASSERT_NO_FATAL_FAILURE(Start({Write("a.txt", "alpha")}));

    // A drop that names no local file: the pane's orange.
    Drop({QUrl(QStringLiteral("https://example.invalid/x.txt"))}, Field());
    ASSERT_TRUE(WaitFor([&] { return Pane()->Text() == QLatin1String("No file chosen."); })) << Pane()->Text().toStdString();
    const Looks orange = LooksOf(Grab(), InWindow(Pane(), Pane()->contentsRect()));
    EXPECT_GE(orange.contrast, kReadable) << orange;
    EXPECT_GT(orange.ink.red(), orange.ink.blue() + 60) << orange;

    // A comparison with nothing listed: the pane blinks red while the box
    // is open; looked at in its red half.
    Find<QAbstractButton>("BitBtn1")->click();
    ASSERT_TRUE(WaitFor([&] { return Model()->rowCount() == 0; }));
    Looks red;
    bool looked = false;
    dialogs_.whileMessageShows = [&] {
        QApplication::processEvents();
        if (Pane()->ShownColor().red() < 200) return;  // not its red half
        red = LooksOf(Grab(), InWindow(Pane(), Pane()->contentsRect()));
        looked = true;
    };
    Drop({QUrl::fromLocalFile(QString::fromStdString(Write("b.txt", "bravo")))}, Field());
    ASSERT_TRUE(WaitFor([&] { return !dialogs_.shown.empty(); }));
    ASSERT_TRUE(looked);
    EXPECT_GE(red.contrast, kReadable) << red;
    EXPECT_GT(red.ink.red(), red.ink.green() + 60) << red;
}

// The status pane in English at the window's first size: the texts the
// program puts there fit whole, a run's progress with large figures too.
TEST_P(DarkPaletteUnderWindowManager, TheStatusTextsFitInEnglishAtTheFirstSize)
{
    ASSERT_NO_FATAL_FAILURE(Start({Write("a.txt", "alpha")}));
    gui::TStatusText* pane = Pane();
    EXPECT_LE(InWindow(pane).right(), form_->width()) << "the pane reaches past the window";

    // A few large files, and a long list of a large disk.
    const ProgressFigures runs[] = {
        {1, 3, 1946ull << 20, 8ull << 30, 989e6, 7},
        {12345, 99999, 1536ull << 30, 2047ull << 30, 999.9e6, 3 * 3600 + 59 * 60 + 59},
    };
    const QString shown[] = {
        QStringLiteral("Checked rows are compared"),
        gui::ProgressTexts(runs[0]).front(),
        gui::ProgressTexts(runs[1]).front(),
    };
    for (const QString& text : shown) {
        pane->ShowRunText(text);
        EXPECT_EQ(pane->ShownText(), text) << text.toStdString() << " cut at width " << pane->width();
    }
    pane->EndRunText();
    // The texts the window's commands set.
    Find<QAbstractButton>("btn3")->click();
    EXPECT_EQ(pane->ShownText(), pane->Text());
    Find<QAbstractButton>("btn3")->click();
    EXPECT_EQ(pane->ShownText(), pane->Text());
}

INSTANTIATE_TEST_SUITE_P(Greys, DarkPaletteUnderWindowManager, ::testing::Values(0x35, 0x4d),
                         [](const ::testing::TestParamInfo<int>& info) { return "Window" + std::to_string(info.param); });

}  // namespace
}  // namespace kelvash::test

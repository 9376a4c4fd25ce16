// The detail and comparison windows' type fields: a type name shows whole,
// the window widening for it, or cut with an ellipsis and whole in the
// tooltip; and the digest captions name the algorithm.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QToolButton>

#include "app/window_fixture.h"
#include "support/temp_dir.h"
#include "views/collapsible_box.h"
#include "views/diff_view.h"
#include "views/elided_field.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

const views::TElidedField* Elision(const QLineEdit* field) { return field->findChild<views::TElidedField*>(); }

// A row of one byte with digest ABCD, of an algorithm when one is given.
views::DetailSource OneByteRow(std::string path, std::string algorithm = {})
{
    views::DetailSource row;
    row.path = std::move(path);
    row.size = "1";
    row.digest = "ABCD";
    row.algorithm = std::move(algorithm);
    return row;
}

// A window of one field with a hint, designWidth wide, as the two windows
// lay out theirs.
struct OneFieldWindow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    const views::TElidedField* elision;
    explicit OneFieldWindow(int designWidth)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(field);
        field->setReadOnly(true);
        field->setToolTip(QStringLiteral("hint"));
        elision = views::TElidedField::Attach(field);
        window.resize(designWidth, 40);
        window.show();
        QApplication::processEvents();
    }
};

TEST(TypeFields, TheTooltipGivesTheWholeTextWhileItIsCut)
{
    App();
    OneFieldWindow w(120);
    const QString longText(60, QLatin1Char('W'));
    const struct {
        QString text;
        bool cut;
        QString tip;
    } cases[] = {
        {QStringLiteral("short"), false, QStringLiteral("hint")},
        {longText, true, QStringLiteral("hint\n") + longText},
        {QString(), false, QStringLiteral("hint")},
    };
    for (const auto& c : cases) {
        w.field->setText(c.text);
        EXPECT_EQ(w.elision->Cut(), c.cut) << c.text.toStdString();
        EXPECT_EQ(w.field->toolTip(), c.tip) << c.text.toStdString();
    }
    // The field's text is the whole text: copied whole, read whole.
    w.field->setText(longText);
    EXPECT_EQ(w.field->text(), longText);
    // Wide enough again: the tooltip is the hint alone.
    w.window.resize(w.field->fontMetrics().horizontalAdvance(longText) + 60, 40);
    QApplication::processEvents();
    EXPECT_FALSE(w.elision->Cut());
    EXPECT_EQ(w.field->toolTip(), QStringLiteral("hint"));

    // Cut and without the focus, it is drawn otherwise than the line edit
    // draws itself (an ellipsis at its end); with the focus as it does.
    w.window.resize(120, 40);
    QApplication::processEvents();
    ASSERT_TRUE(w.elision->Cut());
    w.field->setCursorPosition(0);
    auto* filter = const_cast<views::TElidedField*>(w.elision);
    const auto drawn = [&](bool focus, bool elided) {
        if (focus)
            w.field->setFocus();
        else
            w.field->clearFocus();
        if (!elided) w.field->removeEventFilter(filter);
        const QImage image = w.field->grab().toImage();
        w.field->installEventFilter(filter);
        return image;
    };
    EXPECT_NE(drawn(false, true), drawn(false, false));
    EXPECT_EQ(drawn(true, true), drawn(true, false));
}

TEST(TypeFields, TheWindowWidensAsFarAsTheTextNeedsUpToTwiceItsWidth)
{
    App();
    const struct {
        const char* what;
        int lacking;     // the pixels of width the text is to lack, about
        bool capped;     // twice the width is not enough
    } cases[] = {
        {"fits", 0, false},
        {"a little too long", 40, false},
        {"far too long", 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneFieldWindow w(200);
        QString text = QStringLiteral("x");
        while (c.lacking > 0 && w.elision->Shortfall() < c.lacking) {
            text += QLatin1Char('x');
            w.field->setText(text);
        }
        const int lacking = w.elision->Shortfall();
        views::WidenToShowWhole(w.window, {w.elision}, 1.0);
        QApplication::processEvents();
        EXPECT_EQ(w.window.width(), c.capped ? 400 : 200 + lacking);
        EXPECT_EQ(w.elision->Cut(), c.capped);
    }
}

TEST(TypeFields, BothWindowsWidenForALongType)
{
    App();
    testing::TempDir dir;
    // One of the longest type names the MIME database gives (a template of
    // slides), and a short one.
    const std::string slides = dir.Write("slides.potx", "x");
    const std::string text = dir.Write("notes.txt", "x");
    const QString slidesType = QMimeDatabase().mimeTypeForFile(QString::fromStdString(slides)).comment();
    ASSERT_GE(slidesType.size(), 25) << slidesType.toStdString();

    for (const bool longType : {false, true}) {
        SCOPED_TRACE(longType ? "long type" : "short type");
        const std::string path = longType ? slides : text;
        views::TViewForm detail(OneByteRow(path));
        detail.show();
        QApplication::processEvents();
        EXPECT_FALSE(Elision(detail.FTypeEdit)->Cut()) << detail.FTypeEdit->text().toStdString();
        EXPECT_EQ(detail.width() > 274, longType);
        EXPECT_LE(detail.width(), 2 * 274);

        ComparisonRecord record;
        record.SourcePath = path;
        record.TargetPath = text;
        views::TDiffView comparison(record);
        comparison.show();
        QApplication::processEvents();
        if (longType) {
            EXPECT_GT(comparison.width(), 300);
        }
        EXPECT_LE(comparison.width(), 2 * 300);
        // Whole, or cut with the whole name after the hint in the tooltip.
        const QString hint = QStringLiteral("比較元のファイルタイプ");
        EXPECT_EQ(comparison.Edit5->toolTip(),
                  Elision(comparison.Edit5)->Cut() ? hint + QLatin1Char('\n') + comparison.Edit5->text() : hint);
        EXPECT_FALSE(Elision(comparison.Edit6)->Cut());
    }
}

TEST(HashCaptions, NameTheAlgorithmWhenItIsKnown)
{
    App();
    const struct {
        std::string algorithm;
        QString detail;
        QString comparison;
    } cases[] = {
        {"SHA256", QStringLiteral("ハッシュ (SHA256)"), QStringLiteral("ハッシュ比較 (SHA256)")},
        {"XXH3-128", QStringLiteral("ハッシュ (XXH3-128)"), QStringLiteral("ハッシュ比較 (XXH3-128)")},
        {"", QStringLiteral("ハッシュ"), QStringLiteral("ハッシュ比較")},
    };
    for (const auto& c : cases) {
        views::TViewForm detail(OneByteRow("/no/such/file", c.algorithm));
        EXPECT_EQ(detail.HashBox->Header()->text(), c.detail);
        ComparisonRecord record;
        record.AlgorithmCaption = c.algorithm;
        views::TDiffView comparison(record);
        EXPECT_EQ(comparison.DigestBox->title(), c.comparison);
    }
}

}  // namespace
}  // namespace kelvash::test

// A digest cell: a double click selects its text for copying instead of
// checking the row, and the digest column's caption names the algorithm.
#include <QHeaderView>
#include <QLineEdit>

#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

using DigestCellTest = WindowTest;

TEST_F(DigestCellTest, DoubleClickOnADigestSelectsItsTextAndLeavesTheCheck)
{
    Open({Write("a.txt", "abc"), Write("b.txt", "b")});
    Show();
    DoubleClickCell(0, clHash);
    QApplication::processEvents();
    auto* field = Grid()->viewport()->findChild<QLineEdit*>(QStringLiteral("DigestText"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->selectedText(), QStringLiteral("352441C2"));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false}));

    // Another cell's double click still checks the row, and the field goes
    // with the rows it was over.
    DoubleClickCell(1, clName);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true}));
    GridModel()->Reload();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Grid()->viewport()->findChild<QLineEdit*>(QStringLiteral("DigestText")), nullptr);
}

TEST_F(DigestCellTest, TheDigestColumnsCaptionNamesTheAlgorithm)
{
    Open({Write("a.txt", "abc")});
    const auto caption = [&] { return GridModel()->headerData(clHash, Qt::Horizontal, Qt::DisplayRole).toString(); };
    const QVariant nameCaption = GridModel()->headerData(clName, Qt::Horizontal, Qt::DisplayRole);
    EXPECT_EQ(caption(), QStringLiteral("CRC-32"));
    ChooseAlgorithm(5);
    EXPECT_EQ(caption(), QStringLiteral("SHA256"));
    // The other captions stay.
    EXPECT_EQ(GridModel()->headerData(clName, Qt::Horizontal, Qt::DisplayRole), nameCaption);
}

}  // namespace
}  // namespace kelvash::test

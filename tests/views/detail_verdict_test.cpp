// The detail window of a verified row, or of one that could not be read:
// the verdict with the expected digest, and the reason, wrap under the
// digest and show whole at the window's first size, while the digest field
// keeps the height it has without them.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/window_fixture.h"
#include "views/view_form.h"

namespace kelvash::test {
namespace {

views::DetailSource Row()
{
    views::DetailSource row;
    row.path = "/no/such/a.txt";
    row.size = "6";
    row.digest = "5891B5B522D5DF086D0FF0B110FBD9D21BB4FC7163AF34D08286A2E846F6BE03";
    row.algorithm = "SHA256";
    return row;
}

// The digest field's height once the window is shown at its first size.
int ShownDigestHeight(views::TViewForm& form)
{
    form.show();
    QApplication::processEvents();
    return form.Memo1->height();
}

TEST(DetailVerdict, TheVerdictAndTheReasonShowWhole)
{
    App();
    views::TViewForm plain(Row());
    const int digestHeight = ShownDigestHeight(plain);

    views::DetailSource verified = Row();
    verified.verdict = "不一致";
    verified.expected = std::string(64, '0');
    verified.expectedAlgorithm = "SHA256";
    views::DetailSource unread = Row();
    unread.digest.clear();
    unread.failure = "読み込めません: 入出力エラーです (ディスクの読み取りに失敗しました。ケーブルとデバイスを確かめてください)";
    struct Case {
        const char* what;
        views::DetailSource row;
        const char* label;
    };
    for (const Case& c : {Case{"verified", verified, "ExpectLabel"}, Case{"unread", unread, "FailureLabel"}}) {
        SCOPED_TRACE(c.what);
        views::TViewForm form(c.row);
        EXPECT_EQ(ShownDigestHeight(form), digestHeight);
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << qPrintable(label->text());
        // More than one line: the case shows the wrapping, not a short text.
        EXPECT_GT(label->heightForWidth(label->width()), 2 * label->fontMetrics().height());
    }
}

}  // namespace
}  // namespace kelvash::test

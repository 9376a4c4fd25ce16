// Qt's own texts in message boxes and the open dialog are Japanese.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/qt/qt_translations.h"
#include "tests/app/window_fixture.h"

namespace kelvash::test {
namespace {

// A button's caption as read: without its mnemonic, "はい(&Y)" reads "はい".
QString Caption(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove(QLatin1Char('&'));
}

// Installs the Japanese catalog for one test and takes it out again, so
// the other window tests see the same texts in any order.
class QtTranslations : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        translator_ = qt::InstallQtTranslations();
        ASSERT_NE(translator_, nullptr) << "qtbase_ja.qm not found (Debian: qt6-translations-l10n)";
    }
    void TearDown() override
    {
        if (translator_) QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }

private:
    QTranslator* translator_ = nullptr;
};

TEST_F(QtTranslations, MessageBoxButtonsAreJapanese)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("終了処理"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    const std::pair<QMessageBox::StandardButton, const char*> cases[] = {
        {QMessageBox::Yes, "はい"}, {QMessageBox::No, "いいえ"},
        {QMessageBox::Cancel, "キャンセル"}, {QMessageBox::Ok, "OK"},
    };
    for (const auto& [which, caption] : cases) {
        ASSERT_NE(box.button(which), nullptr);
        EXPECT_EQ(Caption(box.button(which)), QString::fromUtf8(caption)) << qPrintable(box.button(which)->text());
    }
}

TEST_F(QtTranslations, OpenDialogIsJapanese)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    EXPECT_EQ(Caption(buttons->button(QDialogButtonBox::Open)), QStringLiteral("開く"));
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(Caption(buttons->button(QDialogButtonBox::Cancel)), QStringLiteral("キャンセル"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("ファイル名(&N):"));
}

}  // namespace
}  // namespace kelvash::test

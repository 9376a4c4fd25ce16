// The detail window TViewForm ("詳細"): one listed file's full path, size
// and digest as the list has them, and its type name read when it opens.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvash::views {

class TAllDigestsPart;
class TCollapsibleBox;
class TElidedField;

// What the window shows of one row.
struct DetailSource {
    std::string path;    // the row's StorList entry
    std::string size;    // its size cell
    std::string digest;  // its digest cell
    std::string algorithm;  // the caption of its digest's algorithm ("SHA256"); empty when unknown
    // A checksum file's verdict on the row: its word, the digest expected
    // and its algorithm; all empty when the row was not verified.
    std::string verdict;
    std::string expected;
    std::string expectedAlgorithm;
    // Why the row has no digest (the file could not be opened or read);
    // empty when it has one.
    std::string failure;
};

class TViewForm : public QDialog {
    Q_OBJECT
public:
    explicit TViewForm(const DetailSource& row, QWidget* parent = nullptr);

    TCollapsibleBox* FileBox = nullptr;    // ファイル
    TCollapsibleBox* HashBox = nullptr;    // ハッシュ
    QLineEdit* FNameEdit1 = nullptr;       // full path
    QLineEdit* FSizeEdit1 = nullptr;       // size in bytes
    QLineEdit* FTypeEdit = nullptr;        // type name, empty when the file is gone
    QPlainTextEdit* Memo1 = nullptr;       // digest
    QLabel* ExpectLabel = nullptr;         // the verdict and the digest expected; hidden when not verified
    TAllDigestsPart* AllDigests = nullptr; // every algorithm's digest of the file, on request
    QLabel* FailureLabel = nullptr;        // why there is no digest; hidden when there is one
    QToolButton* btn2 = nullptr;           // clipboard picture; no command
    QPushButton* btn1 = nullptr;           // 閉じる

    void btn1Click();

protected:
    // Wider at its first showing when the type name needs it, taller when
    // a verdict or a reason shows under the digest.
    void showEvent(QShowEvent* event) override;

private:
    // The window's size as designed, for a row with a digest and no verdict.
    static constexpr QSize kDesignSize{274, 295};

    void BuildWindow();
    void FormCreate(const DetailSource& row);
    TElidedField* typeElision_ = nullptr;
    bool widened_ = false;
};

}  // namespace kelvash::views

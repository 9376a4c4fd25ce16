// The comparison window TDiffView ("比較結果"): the listed file (比較元) and
// the compared file or pasted digest (比較先) side by side, from the last
// comparison's record, with sizes and type names read when it opens.
#pragma once

#include <QDialog>

#include "core/comparison.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvash::views {

class TElidedField;
class TVerdictLine;

class TDiffView : public QDialog {
    Q_OBJECT
public:
    explicit TDiffView(const ComparisonRecord& record, QWidget* parent = nullptr);

    TVerdictLine* Verdict = nullptr;  // 一致 / 不一致 at the top
    QLineEdit* Edit1 = nullptr;       // source path
    QLineEdit* Edit2 = nullptr;       // target path
    QLineEdit* Edit3 = nullptr;       // source size
    QLineEdit* Edit4 = nullptr;       // target size
    QLineEdit* Edit5 = nullptr;       // source type
    QLineEdit* Edit6 = nullptr;       // target type
    QPlainTextEdit* Memo1 = nullptr;  // source digest
    QPlainTextEdit* Memo2 = nullptr;  // target digest
    QGroupBox* DigestBox = nullptr;   // ハッシュ比較, with the algorithm
    QLabel* img1 = nullptr;           // the source's large icon when it is a program
    QPushButton* DBtn1 = nullptr;     // 閉じる

    void DBtn1Click();

protected:
    // Wider at its first showing when the type names need it.
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void FormCreate(const ComparisonRecord& record);
    TElidedField* sourceType_ = nullptr;
    TElidedField* targetType_ = nullptr;
    bool widened_ = false;
};

}  // namespace kelvash::views

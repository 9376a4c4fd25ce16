// The detail window's "すべてのハッシュ値" box: every algorithm of the table
// over the window's file, read once on a thread of its own, so the window
// keeps answering; a stop or closing the window ends the read. The digests
// show only when every byte was read, each with a button that copies it.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "views/collapsible_box.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvash {
class BackgroundDigest;
}

namespace kelvash::views {

class TAllDigestsPart : public TCollapsibleBox {
    Q_OBJECT
public:
    // Folded until opened: the read starts with its button, not the window.
    explicit TAllDigestsPart(std::string path, QWidget* parent = nullptr);
    // Stops a read and waits for its thread.
    ~TAllDigestsPart() override;

    // Starts the read, or stops the one going on.
    void StartOrStop();
    void Stop();
    bool Running() const { return static_cast<bool>(digest_); }

private:
    void BuildRows();
    // Takes the file's outcome when it is there (queued from the reading
    // thread).
    void Deliver();
    void ShowProgress();
    void EndRun();
    void ShowDigests(const std::vector<std::string>& digests);

    const std::string path_;
    std::unique_ptr<BackgroundDigest> digest_;
    QPushButton* startButton_ = nullptr;  // 計算 / 中止
    QLabel* status_ = nullptr;            // progress, the error, or nothing
    std::vector<QLineEdit*> fields_;      // one a row of the algorithm table
    QTimer ticks_;
    QElapsedTimer clock_;
};

}  // namespace kelvash::views

// The comparison window's verdict: 一致 in green or 不一致 in red with its
// mark, the algorithm, and both digests in the fixed-pitch font, the
// characters where they differ marked.
#pragma once

#include <QWidget>
#include <string>

class QLabel;

namespace kelvash::views {

class TVerdictLine : public QWidget {
    Q_OBJECT
public:
    explicit TVerdictLine(QWidget* parent = nullptr);

    // Shows the verdict on two digests (compared without regard to case;
    // an empty one matches nothing).
    void Show(const std::string& source, const std::string& target, const std::string& algorithm);
    bool Matched() const { return matched_; }

    QLabel* Mark = nullptr;
    QLabel* Word = nullptr;       // 一致 / 不一致 and the algorithm
    QLabel* SourceLine = nullptr;
    QLabel* TargetLine = nullptr;

private:
    bool matched_ = false;
};

// A digest as rich text: lower case, the characters that differ from
// other's (or stand where other has none) on a marked background, a break
// allowed every 16 characters so a long digest can wrap.
QString MarkedDigest(const std::string& digest, const std::string& other);

}  // namespace kelvash::views

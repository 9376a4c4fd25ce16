/*
 * Builds the comparison verdict row: a mark, a bold word with the algorithm, and two digest labels
 * in a grid. Show compares the digests without regard to case and stores the result in matched_.
 * From that result it chooses the icon and colour. Each digest label is filled by MarkedDigest run
 * against the other digest, so differing characters are highlighted on both sides.
 */
#include "views/verdict_line.h"

#include <QGridLayout>
#include <QLabel>
#include <cctype>

#include "core/verify_list.h"
#include "gui/readable_colors.h"
#include "gui/verdict_marks.h"
#include "platform/qt/fonts.h"

namespace kelvash::views {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Rich text because MarkedDigest returns HTML spans; word wrap lets a digest break at its
// zero-width spaces.
QLabel* DigestLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(qt::DigestFont(12));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

QString MarkedDigest(const std::string& digest, const std::string& other)
{
    QString html;
    bool marking = false;
    for (size_t i = 0; i < digest.size(); ++i) {
        // Every 16 characters a zero-width space allows a line break; an open marked span is
        // closed before it and reopened after, so the break lies outside the span.
        if (i > 0 && i % 16 == 0) {
            if (marking) html += QStringLiteral("</span>");
            html += QChar(0x200B);
            if (marking) html += QStringLiteral("<span style=\"background-color:#f4a0a0;color:#000000\">");
        }
        // For example, digest "ABcd" against "abXY" marks only "cd"; against "ab" it also marks
        // "cd", since other has nothing there.
        const bool differs = i >= other.size() || Lower(digest[i]) != Lower(other[i]);
        if (differs != marking) {
            html += differs ? QStringLiteral("<span style=\"background-color:#f4a0a0;color:#000000\">")
                            : QStringLiteral("</span>");
            marking = differs;
        }
        // Each character is lowered and HTML-escaped on its own.
        html += QString(QChar::fromLatin1(Lower(digest[i]))).toHtmlEscaped();
    }
    if (marking) html += QStringLiteral("</span>");
    return html;
}

TVerdictLine::TVerdictLine(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(1);
    Mark = new QLabel(this);
    Mark->setFixedSize(24, 24);
    Word = new QLabel(this);
    QFont bold = Word->font();
    bold.setBold(true);
    // A pixel-sized font is scaled by 4/3 (12 px becomes 16), and a point-sized one by 1.3.
    if (bold.pixelSize() > 0)
        bold.setPixelSize(bold.pixelSize() * 4 / 3);
    else
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Word->setFont(bold);
    SourceLine = DigestLabel(this);
    TargetLine = DigestLabel(this);
    // The mark spans the three rows of column 0; column 1 takes all the extra width.
    layout->addWidget(Mark, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(Word, 0, 1);
    layout->addWidget(SourceLine, 1, 1);
    layout->addWidget(TargetLine, 2, 1);
    layout->setColumnStretch(1, 1);
}

void TVerdictLine::Show(const std::string& source, const std::string& target, const std::string& algorithm)
{
    // An empty source never matches, and lengths that differ fail before the loop, which stops at
    // the first differing character.
    matched_ = !source.empty() && source.size() == target.size();
    for (size_t i = 0; matched_ && i < source.size(); ++i) matched_ = Lower(source[i]) == Lower(target[i]);
    const EntryVerdict verdict = matched_ ? EntryVerdict::Match : EntryVerdict::Mismatch;
    Mark->setPixmap(gui::VerdictIcon(verdict).pixmap(24, 24, QIcon::Normal));
    QString word = QString::fromStdString(VerdictWord(verdict));
    if (!algorithm.empty()) word += QStringLiteral("  (") + QString::fromStdString(algorithm) + QLatin1Char(')');
    Word->setText(word);
    QPalette palette = Word->palette();
    // The text colour is the verdict colour passed through gui::ReadableOn with the label's window
    // colour.
    palette.setColor(QPalette::WindowText, gui::ReadableOn(gui::VerdictColor(verdict), palette.color(QPalette::Window)));
    Word->setPalette(palette);
    // Each side is marked against the other.
    SourceLine->setText(MarkedDigest(source, target));
    TargetLine->setText(MarkedDigest(target, source));
    SourceLine->setToolTip(tr("比較元のハッシュ値"));
    TargetLine->setToolTip(tr("比較先のハッシュ値"));
}

}  // namespace kelvash::views

/*
 * A checkable header button shows and hides the body frame through SetExpanded, which keeps the
 * button's check state and arrow in step. When growsWindow_ is set, opening the box makes its
 * top-level window taller by what the box gains.
 */
#include "views/collapsible_box.h"

#include <algorithm>

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvash::views {

TCollapsibleBox::TCollapsibleBox(const QString& caption, QWidget* parent)
    : QWidget(parent), header_(new QToolButton(this)), body_(new QFrame(this))
{
    header_->setText(caption);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setAutoRaise(true);
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setArrowType(Qt::DownArrow);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<QFrame*>(body_)->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // setChecked in SetExpanded emits toggled only when the state changes, so this connection does
    // not loop back.
    connect(header_, &QToolButton::toggled, this, &TCollapsibleBox::SetExpanded);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(body_, 1);
}

// isVisibleTo(this) reads the body's own visibility, which stays true while the window itself is
// hidden.
bool TCollapsibleBox::Expanded() const { return body_->isVisibleTo(this); }

void TCollapsibleBox::SetExpanded(bool expanded)
{
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    QWidget* const w = window();
    // The window grows only when a closed body opens inside a shown window other than the box
    // itself. Both heights are read before the body is shown.
    const bool grow = growsWindow_ && expanded && !body_->isVisibleTo(this) && w != this && w->isVisible();
    const int windowHeight = w->height(), boxHeight = height();
    body_->setVisible(expanded);
    if (!grow) return;
    // Contents first shown are polished now, so their sizes are final.
    ensurePolished();
    // Example: a window 300 high, a box 24 high, and an opened hint of 200 give 300 + 176 = 476. A
    // hint below the old height adds nothing.
    const int wanted = windowHeight + std::max(0, minimumSizeHint().height() - boxHeight);
    // Neither the width nor the height ever shrinks here.
    w->resize(std::max(w->width(), w->minimumSizeHint().width()), std::max(w->height(), wanted));
}

}  // namespace kelvash::views

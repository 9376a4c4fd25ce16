#include "views/collapsible_box.h"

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
    connect(header_, &QToolButton::toggled, this, &TCollapsibleBox::SetExpanded);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(body_, 1);
}

bool TCollapsibleBox::Expanded() const { return body_->isVisibleTo(this); }

void TCollapsibleBox::SetExpanded(bool expanded)
{
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    body_->setVisible(expanded);
}

}  // namespace kelvash::views

/*
 * Builds a fixed-width scroll column: a fold button on top, then a vertical layout of panels, each
 * a checkable header button over a height-capped scroll box holding the caller's widget.
 * Construction, adding, clearing and folding each end in fitWidth, which activates the content
 * layout and fixes the bar's width to sizeHint. The bar is therefore exactly as wide as its
 * content plus frame and, when open, a scroll bar. Folding hides each panel but keeps it in
 * panels_, and a panel added while folded starts hidden.
 */
#include "widgets/fillin_side_bar.h"

#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace op {

namespace {

// Height cap of a panel's box in pixels; taller content scrolls inside the box instead of growing
// it.
constexpr int kPanelMaxHeight = 260;

// Tooltip of the fold button: the first text while folded, when a click opens the bar, the second
// while open.
QString foldTip(bool folded) {
  return folded ? QStringLiteral("展开") : QStringLiteral("收起");
}

// A panel's box: as tall as its content up to the panel height, then it scrolls; always wide enough for the
// content beside its own scroll bar, so nothing is cut at the right.
QScrollArea *panelBox(QWidget *content, QWidget *parent) {
  auto *box = new QScrollArea(parent);
  box->setWidgetResizable(true);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setWidget(content);
  // Example with a frame width of 1: a 200x300 hint gives 302 > 260, so the box is 260 high and at
  // least 202 plus the scroll bar extent wide; a 200x100 hint gives a 102-high box with no bar
  // room.
  const QSize wanted = content->sizeHint();
  const int frame = 2 * box->frameWidth();
  const bool scrolls = wanted.height() + frame > kPanelMaxHeight;
  const int bar = scrolls ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box) : 0;
  box->setFixedHeight(qMin(wanted.height() + frame, kPanelMaxHeight));
  box->setMinimumWidth(wanted.width() + frame + bar);
  return box;
}

}  // namespace

FillInSideBar::FillInSideBar(QWidget *parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  fold_ = new QToolButton(content);
  fold_->setAutoRaise(true);
  fold_->setArrowType(Qt::RightArrow);
  fold_->setToolTip(foldTip(false));
  // Each click flips the state; setFolded hides or shows the panels and refits.
  connect(fold_, &QToolButton::clicked, this, [this] { setFolded(!folded_); });
  column->addWidget(fold_, 0, Qt::AlignRight);
  panels_ = new QVBoxLayout;
  panels_->setSpacing(0);
  column->addLayout(panels_);
  // The stretch keeps the panels packed under the fold button when the bar is taller than they
  // are.
  column->addStretch(1);
  setWidget(content);
  fitWidth();
}

void FillInSideBar::addPanel(const QString &caption, QWidget *content) {
  auto *panel = new QWidget;
  auto *layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *header = new QToolButton(panel);
  header->setText(caption);
  header->setCheckable(true);
  header->setChecked(true);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setArrowType(Qt::DownArrow);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QScrollArea *box = panelBox(content, panel);
  // The box is the context object, so the connection goes with the box; the header starts checked,
  // so every panel starts open.
  connect(header, &QToolButton::toggled, box, [header, box](bool open) {
    box->setVisible(open);
    header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });
  layout->addWidget(header);
  layout->addWidget(box);
  // A panel added while the bar is folded stays hidden until it is unfolded.
  panel->setVisible(!folded_);
  panels_->addWidget(panel);
  fitWidth();
}

void FillInSideBar::clear() {
  // takeAt(0) returns null once the layout is empty, ending the loop; deleting the panel widget
  // also deletes its header, box and taken-over content, which are its children.
  while (QLayoutItem *item = panels_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  fitWidth();
}

int FillInSideBar::panelCount() const {
  return panels_->count();
}

void FillInSideBar::setFolded(bool folded) {
  folded_ = folded;
  // Every item is a widget, since addPanel only adds widgets to panels_.
  for (int i = 0; i < panels_->count(); ++i) panels_->itemAt(i)->widget()->setVisible(!folded);
  fold_->setArrowType(folded ? Qt::LeftArrow : Qt::RightArrow);
  fold_->setToolTip(foldTip(folded));
  fitWidth();
}

QSize FillInSideBar::sizeHint() const {
  // Folded, no scroll bar room is added, so the strip is only as wide as the fold button and
  // frame.
  const int bar = folded_ ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QSize(widget()->sizeHint().width() + 2 * frameWidth() + bar, QScrollArea::sizeHint().height());
}

void FillInSideBar::fitWidth() {
  // Activating first makes the content's sizeHint reflect panels just added, removed or hidden
  // before the width is fixed.
  widget()->layout()->activate();
  setFixedWidth(sizeHint().width());
}

}  // namespace op

/*
 * Builds the inspector widget: a tree view over a PropertyModel that uses PropertyDelegate
 * editors, with a two-line blue hint label beneath it. The model's changed signal is passed
 * straight on. Every model reset runs afterReset, which clears the hint, spans and expands the
 * category row and restores the name column's width. Pressing a row or moving the current index
 * shows that row's HintRole text.
 */
#include "designer/property_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "designer/property_delegate.h"
#include "designer/property_model.h"

namespace op {

namespace {

constexpr int kDivider = 183;

// A tree whose editing always happens in the value column, whichever column the user is on.
class PropertyTreeView : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  // A name cell of a property row has a valid parent. Its edit is moved to the value cell of the
  // same row, while the category row keeps the base behaviour.
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override {
    if (index.isValid() && index.column() == PropertyModel::NameColumn && index.parent().isValid())
      return QTreeView::edit(index.siblingAtColumn(PropertyModel::ValueColumn), trigger, event);
    return QTreeView::edit(index, trigger, event);
  }
};

QFont inspectorFont() {
  QFont font;
  font.setPointSize(9);
  return font;
}

}  // namespace

PropertyGrid::PropertyGrid(QWidget *parent)
    : QWidget(parent), model_(new PropertyModel(this)), view_(new PropertyTreeView(this)), hint_(new QLabel(this)) {
  setFont(inspectorFont());
  view_->setModel(model_);
  view_->setItemDelegate(new PropertyDelegate(view_));
  view_->setUniformRowHeights(true);
  view_->setRootIsDecorated(true);
  view_->setAllColumnsShowFocus(true);
  view_->setTextElideMode(Qt::ElideRight);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // CurrentChanged opens the value editor as soon as a row becomes current. Together with the edit
  // override, this happens on whichever column the user lands.
  view_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->header()->setMinimumSectionSize(40);  // a narrow panel still shows the whole value column
  view_->header()->setStretchLastSection(false);
  // Only the value column stretches and last-section stretching is off, so the name column keeps
  // the fixed divider width set in afterReset.
  view_->header()->setSectionResizeMode(PropertyModel::ValueColumn, QHeaderView::Stretch);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setHeaderHidden(true);
  QPalette palette = view_->palette();
  // The selected row gets this pale highlight with black text. The delegate still keeps coloured
  // names in their own colour.
  palette.setColor(QPalette::Highlight, QColor(0xFF, 0xFF, 0xD2));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  view_->setPalette(palette);

  hint_->setWordWrap(true);
  hint_->setStyleSheet(QStringLiteral("color: blue"));
  // The height is fixed at two text lines plus 4 pixels, so the view above does not move when a
  // hint is longer or shorter.
  hint_->setFixedHeight(2 * hint_->fontMetrics().lineSpacing() + 4);
  hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(view_, 1);
  layout->addWidget(hint_);

  connect(model_, &PropertyModel::changed, this, &PropertyGrid::changed);
  connect(model_, &QAbstractItemModel::modelReset, this, &PropertyGrid::afterReset);
  connect(view_, &QAbstractItemView::pressed, this, &PropertyGrid::showHint);
  // currentChanged covers keyboard moves, and pressed covers clicking a row that is already
  // current.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, &PropertyGrid::showHint);
  // Run once here as well, so the empty grid already has the divider width before any field is
  // set.
  afterReset();
}

void PropertyGrid::setField(QelField *field) { model_->setField(field); }

QelField *PropertyGrid::field() const { return model_->field(); }

QString PropertyGrid::hintText() const { return hint_->text(); }

void PropertyGrid::showHint(const QModelIndex &index) {
  hint_->setText(index.data(PropertyModel::HintRole).toString());
}

void PropertyGrid::afterReset() {
  hint_->clear();
  if (model_->rowCount() > 0) {
    // The category row is row 0 at the root. Spanning lets its display name use both columns, and
    // expandAll shows the property rows under it.
    view_->setFirstColumnSpanned(0, QModelIndex(), true);
    view_->expandAll();
  }
  // A reset can lose the section size, so the name column is set back to 183 pixels each time.
  view_->header()->resizeSection(PropertyModel::NameColumn, kDivider);
}

}  // namespace op

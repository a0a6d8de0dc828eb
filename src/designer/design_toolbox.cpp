/*
 * Builds one push button per entry of a fixed table and lays them out in a grid that depends on
 * the panel's width. Pressing a button only emits classChosen with its class name. Buttons whose
 * class the registry does not contain are disabled. All buttons share one size: the largest size
 * hint, at least 72 wide. A change of the panel's width recomputes the grid and the panel's fixed
 * height.
 */
#include "designer/design_toolbox.h"

#include <QResizeEvent>

#include "document/class_registry.h"

namespace op {

const QList<ToolboxEntry> &toolboxEntries() {
  // Built once, on the first call. The index of an entry is also the index of its button in
  // buttons_, and button() relies on that.
  static const QList<ToolboxEntry> entries = {
      {"LabelBtn", QStringLiteral("标签"), QStringLiteral("TQELLabel")},
      {"EditBtn", QStringLiteral("编辑框 "), QStringLiteral("TQELEdit")},
      {"ImageBtn", QStringLiteral(" 图片  "), QStringLiteral("TQELImage")},
      {"MoneyLblBtn", QStringLiteral("货币显示"), QStringLiteral("TQELCurrencyLabel")},
      {"MoneyEditBtn", QStringLiteral("货币输入"), QStringLiteral("TQELCurrencyEdit")},
      {"DateTimeBtn", QStringLiteral("日期"), QStringLiteral("TQELDateEdit")},
      {"ZipBtn", QStringLiteral("邮政编码"), QStringLiteral("TQELZipCodeEdit")},
      {"CheckBoxBtn", QStringLiteral("选择框"), QStringLiteral("TQELCheckBox")},
      {"PCodeBtn", QStringLiteral("证件号码"), QStringLiteral("TPersonCardCodeEdit")},
      {"ProductSerialBtn", QStringLiteral("产品编号"), QStringLiteral("TProductSerial")},
      {"OpSerialBtn", QStringLiteral("操作员"), QStringLiteral("TOpSerial")},
      {"PQel1dCodeBtn", QStringLiteral("1维条码"), QStringLiteral("TQel1dCode")},
      {"PlineBtn", QStringLiteral("直线"), QStringLiteral("TQelLine")},
      {"PShapeBtn", QStringLiteral("多边型"), QStringLiteral("TQelShape")},
  };
  return entries;
}

ToolboxLayout toolboxLayout(int panelWidth, const QSize &button, int count) {
  ToolboxLayout layout;
  const int w = button.width(), h = button.height();
  // Example: a panel 240 wide with buttons 72×23 gives 240 / 82 = 2 columns, and the fifth button
  // (i = 4) goes to (5, 2 × 28 + 5) = (5, 61).
  layout.columns = qMax(1, panelWidth / (w + 10));
  for (int i = 0; i < count; ++i)
    layout.positions << QPoint((w + 10) * (i % layout.columns) + 5, (i / layout.columns) * (h + 5) + 5);
  // Integer division. With 14 buttons in 2 columns the height is 28 × (7 + 1) + 7 = 231, so a
  // count that fills its last row exactly still adds one spare row.
  layout.height = (h + 5) * (count / layout.columns + 1) + 7;
  return layout;
}

DesignToolbox::DesignToolbox(QWidget *parent) : QWidget(parent) {
  QSize size;
  for (const ToolboxEntry &entry : toolboxEntries()) {
    auto *button = new QPushButton(entry.caption, this);
    button->setObjectName(QLatin1String(entry.objectName));
    button->setFocusPolicy(Qt::NoFocus);
    // Kinds this build does not offer cannot be placed.
    button->setEnabled(ClassRegistry::instance().contains(entry.className));
    connect(button, &QPushButton::clicked, this, [this, className = entry.className] { emit classChosen(className); });
    size = size.expandedTo(button->sizeHint());
    buttons_ << button;
  }
  // The widest hint sets the width of every button, with 72 as the floor, so the grid cells stay
  // uniform.
  buttonSize_ = QSize(qMax(size.width(), 72), size.height());
  for (QPushButton *button : buttons_) button->setFixedSize(buttonSize_);
  // Lays the buttons out for a 240-pixel panel until the first resize reports the real width.
  relayout(240);
}

QPushButton *DesignToolbox::button(const QString &className) const {
  const QList<ToolboxEntry> &entries = toolboxEntries();
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].className == className) return buttons_.value(i);
  return nullptr;
}

void DesignToolbox::relayout(int panelWidth) {
  const ToolboxLayout layout = toolboxLayout(panelWidth, buttonSize_, int(buttons_.size()));
  for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->move(layout.positions[i]);
  setFixedHeight(layout.height);
}

void DesignToolbox::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Only a width change moves buttons. Height changes, including the one setFixedHeight makes in
  // relayout, leave the grid as it is.
  if (event->size().width() != event->oldSize().width()) relayout(event->size().width());
}

}  // namespace op

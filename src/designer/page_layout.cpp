/*
 * Builders and button-group helpers that the settings pages call to lay out their controls and to
 * move a field's codes in and out of radio groups. Each builder parents its widgets to the given
 * parent or box, so Qt owns and deletes them with the page.
 */
#include "designer/page_layout.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace op {

QGroupBox *radioGroup(const QString &title, const QStringList &texts, QButtonGroup *group, QWidget *parent,
                      int columns) {
  auto *box = new QGroupBox(title, parent);
  auto *layout = new QGridLayout(box);
  layout->setVerticalSpacing(2);
  // Rows per column, rounded up: 6 texts in 2 columns give 3 rows, so ids 0 to 2 fill the first
  // column and 3 to 5 the second; columns must be at least 1.
  const int perColumn = int((texts.size() + columns - 1) / columns);
  for (int id = 0; id < texts.size(); ++id) {
    auto *button = new QRadioButton(texts.at(id), box);
    group->addButton(button, id);
    // Row and column both come from the id, so ids run down each column before moving right.
    layout->addWidget(button, id % perColumn, id / perColumn);
  }
  return box;
}

QGroupBox *framed(const QString &title, QWidget *content, QWidget *parent) {
  auto *box = new QGroupBox(title, parent);
  auto *layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

QWidget *widthRow(QSpinBox *width, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  width->setRange(1, 10);
  width->setValue(1);
  layout->addWidget(width);
  layout->addWidget(new QLabel(QStringLiteral("1--10"), row));
  layout->addStretch(1);
  return row;
}

void checkOnly(QButtonGroup *group, int id) {
  group->setExclusive(false);  // lets every button come up when the id has none
  for (QAbstractButton *button : group->buttons()) button->setChecked(group->id(button) == id);
  group->setExclusive(true);
}

int checkedOr(const QButtonGroup *group, int fallback) {
  // checkedId gives -1 when no button is down, for example after checkOnly with an id the group
  // lacks.
  const int id = group->checkedId();
  return id >= 0 ? id : fallback;
}

}  // namespace op

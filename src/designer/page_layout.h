#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QSpinBox;
class QWidget;

// Building blocks shared by the settings pages.
namespace op {

// A titled group of radio buttons, one per text, with ids 0, 1, … in `group`.
QGroupBox *radioGroup(const QString &title, const QStringList &texts, QButtonGroup *group, QWidget *parent,
                      int columns = 1);
// A titled frame around `content`.
QGroupBox *framed(const QString &title, QWidget *content, QWidget *parent);
// The 1 to 10 width box with its "1--10" label.
QWidget *widthRow(QSpinBox *width, QWidget *parent);

// Checks the button with id `id`; no button is checked for an id the group does not have.
void checkOnly(QButtonGroup *group, int id);
// The checked id, or `fallback` when no button is checked.
int checkedOr(const QButtonGroup *group, int fallback);

}  // namespace op

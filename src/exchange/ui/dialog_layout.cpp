/*
 * Arranges an exchange dialog in one layout: a path row with its button, then the caller's rows in
 * the order given, then the two buttons pushed to the right.
 */
#include "exchange/ui/dialog_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace op::exchange {

void LayOutFileDialog(QDialog *dialog, const QString &fileCaption, QLineEdit *path, QPushButton *fileButton,
                      std::initializer_list<FormRow> rows, QPushButton *ok, QPushButton *cancel) {
  auto *pathRow = new QHBoxLayout;
  pathRow->addWidget(path, 1);
  pathRow->addWidget(fileButton);
  auto *form = new QFormLayout;
  form->addRow(fileCaption, pathRow);
  for (const auto &[caption, widget] : rows) form->addRow(caption, widget);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto *layout = new QVBoxLayout(dialog);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // The width starts at 460, and the height is taken from the size hint once the layout is in
  // place.
  dialog->resize(460, dialog->sizeHint().height());
}

}  // namespace op::exchange

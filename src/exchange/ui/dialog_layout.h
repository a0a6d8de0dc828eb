// The layout both exchange dialogs share: a file row (its path box and its button), the form's rows under it,
// and 确定 / 取消 at the bottom right.
#pragma once

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace op::exchange {

using FormRow = std::pair<QString, QWidget *>;

void LayOutFileDialog(QDialog *dialog, const QString &fileCaption, QLineEdit *path, QPushButton *fileButton,
                      std::initializer_list<FormRow> rows, QPushButton *ok, QPushButton *cancel);

}  // namespace op::exchange

#pragma once

#include <QScrollArea>

class QToolButton;
class QVBoxLayout;

namespace op {

// The side bar beside the template: one collapsible panel per field that brings run-time settings (the
// serial-number fields). It is as wide as its panels need, no wider, so the form keeps the room; the fold
// button at its top folds the whole bar to a narrow strip and opens it again.
class FillInSideBar : public QScrollArea {
  Q_OBJECT

 public:
  explicit FillInSideBar(QWidget *parent = nullptr);

  // Adds a panel with a header button `caption` that folds `content` (taken over).
  void addPanel(const QString &caption, QWidget *content);
  void clear();
  int panelCount() const;

  bool isFolded() const { return folded_; }
  void setFolded(bool folded);
  QToolButton *foldButton() const { return fold_; }

  // The panels' natural width, with room for the bar's own scroll bar.
  QSize sizeHint() const override;

 private:
  void fitWidth();

  QToolButton *fold_ = nullptr;
  QVBoxLayout *panels_ = nullptr;
  bool folded_ = false;
};

}  // namespace op

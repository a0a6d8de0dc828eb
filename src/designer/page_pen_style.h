#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace op {

// Five buttons for the pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; exactly one is down
// for those codes, none for any other code (5 to 8), which the page then passes through unchanged.
class PenStyleButtons : public QWidget {
  Q_OBJECT

 public:
  explicit PenStyleButtons(QWidget *parent = nullptr);

  void setStyle(int style);
  // The code of the button that is down; `fallback` when none is.
  int style(int fallback) const;
  QToolButton *button(int style) const;

 signals:
  void styleClicked(int style);

 private:
  QButtonGroup *group_;
};

}  // namespace op

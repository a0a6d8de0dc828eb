#pragma once

#include "widgets/widget_factory.h"

namespace op {

class TPCostomLine;

// The line field on screen: transparent, the line drawn across it as it prints.
class LineWidget : public FieldWidget {
  Q_OBJECT

 public:
  LineWidget(TPCostomLine &line, QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  TPCostomLine &line_;
};

}  // namespace op

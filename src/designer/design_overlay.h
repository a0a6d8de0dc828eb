#pragma once

#include <QPixmap>
#include <QWidget>

namespace op {

class DesignSurface;

// A transparent layer over the designed container, never hit by the mouse: it draws the selection frames
// (patterned strips with white grab squares on a single selection) and the dotted drag rectangles.
class DesignOverlay : public QWidget {
  Q_OBJECT

 public:
  DesignOverlay(DesignSurface &surface, QWidget *container);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  DesignSurface &surface_;
  QPixmap pattern_;
};

// The 4 × 2 pattern of the frame strips: button face with two grey pixels.
QPixmap framePattern(const QColor &face);

}  // namespace op

#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

namespace op {

// Shows the design panel magnified or reduced (50 to 200 %). The panel itself stays at the template's own
// size: it sits in a graphics scene and the view scales the scene, so every point the panel, its fields
// and the design surface see is in template pixels whatever the zoom, and snapping, hit tests and the
// geometry of the fields are the same at every zoom. Ctrl + wheel zooms in steps.
class DesignZoomView : public QGraphicsView {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 50, kMaximum = 200, kStep = 25;

  // Shows `panel` (the view takes it over).
  explicit DesignZoomView(QWidget *panel, QWidget *parent = nullptr);

  int zoom() const { return zoom_; }
  // The zoom in percent, held within kMinimum … kMaximum.
  void setZoom(int percent);
  void zoomIn() { setZoom(zoom_ + kStep); }
  void zoomOut() { setZoom(zoom_ - kStep); }
  // The viewport pixel where a point of the panel lies.
  QPoint viewportPoint(const QPoint &panelPoint) const;

 signals:
  void zoomChanged(int percent);

 protected:
  void wheelEvent(QWheelEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  void followPanelSize();

  QGraphicsProxyWidget *proxy_;
  int zoom_ = 100;
};

}  // namespace op

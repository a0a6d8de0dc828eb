#pragma once

#include <QHash>
#include <QPointer>

#include "designer/design_surface.h"
#include "widgets/fillin_surface.h"

namespace op {

class QelField;

// The panel that holds one template's fields over its background picture, with the design surface that
// edits them. Fields are models owned by the document; each has a widget on the panel that follows it,
// so the surface's geometry changes go to the fields.
class TQELDesignPanel : public FillInSurface, public DesignControlHost {
  Q_OBJECT

 public:
  explicit TQELDesignPanel(QWidget *parent = nullptr);
  ~TQELDesignPanel() override;

  DesignSurface &surface() { return *surface_; }
  bool drawRules() const { return drawRules_; }
  void setDrawRules(bool on);
  bool isActive() const { return surface_->isActive(); }
  void setActive(bool on) { surface_->setActive(on); }

  // Puts `field` (owned by the document) on the panel with its widget; returns the widget.
  QWidget *addField(QelField &field);
  QWidget *widgetOf(const QelField *field) const;
  static QelField *fieldOf(const QWidget *control);
  // Fields on the panel in the document's order.
  QList<QelField *> fields() const;
  QList<QelField *> selectedFields() const;
  // Destroys every field of the document and its widget.
  void clearFields();

  // DesignControlHost
  QWidget *createControl(const QString &className, const QString &name, QWidget *parent) override;
  bool nameInUse(const QString &name) const override;
  void setControlBounds(QWidget *control, const QRect &bounds) override;
  void destroyControl(QWidget *control) override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void drawRulesGrid(QPainter &painter) const;

  DesignSurface *surface_;
  bool drawRules_ = true;
  QHash<const QelField *, QPointer<QWidget>> widgets_;
};

}  // namespace op

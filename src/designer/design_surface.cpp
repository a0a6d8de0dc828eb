/*
 * Implements the design surface's activation, selection, editing and hit testing. Activation
 * installs the surface as an event filter on the container and every widget under it, recorded in
 * watched_, and shows the overlay on top. Deactivation undoes this and drops the selection and
 * drag state. The selection is a list of QPointers, so destroyed controls become null entries that
 * dropDestroyed purges and selected() skips. Geometry changes go through the host, and most edits
 * end by repainting the overlay and emitting changed.
 */
#include "designer/design_surface.h"

#include <stdexcept>

#include "designer/design_overlay.h"

namespace op {

DesignSurface::DesignSurface(QWidget *container, DesignControlHost &host, QObject *parent)
    : QObject(parent), container_(container), host_(host) {
  setObjectName(QStringLiteral("Surface"));
  overlay_ = new DesignOverlay(*this, container);
  overlay_->hide();
}

DesignSurface::~DesignSurface() {
  const QSignalBlocker quiet(this);  // no selection events while going away
  // Deactivating removes the event filters from surviving watched widgets, so none keeps pointing
  // at a destroyed surface.
  setActive(false);
}

void DesignSurface::setActive(bool on) {
  // Setting the same state again does nothing, and once the container is gone the state cannot
  // change.
  if (on == active_ || !container_) return;
  active_ = on;
  if (on) {
    watch(container_);
    // Resized and raised on each activation, so the overlay covers the container and sits above
    // controls added since it was made.
    overlay_->setGeometry(container_->rect());
    overlay_->show();
    overlay_->raise();
  } else {
    // Watched widgets that were already destroyed are null and are skipped.
    for (const QPointer<QWidget> &widget : std::as_const(watched_))
      if (widget) widget->removeEventFilter(this);
    watched_.clear();
    selection_.clear();
    drag_ = Drag();
    mouseIsDown_ = false;
    overlay_->hide();
  }
  emit selectionChanged();
  container_->update();
}

void DesignSurface::watch(QWidget *widget) {
  // The overlay is never watched; the recursion reaches nested children at any depth.
  if (widget == overlay_) return;
  widget->installEventFilter(this);
  watched_ << widget;
  for (QObject *child : widget->children())
    if (child->isWidgetType()) watch(static_cast<QWidget *>(child));
}

bool DesignSurface::isDesignable(const QWidget *widget) const {
  // Only visible, non-window direct children of the container count; nested widgets and the
  // overlay never do.
  return widget && widget != overlay_ && widget->parentWidget() == container_ && !widget->isHidden() &&
         !widget->isWindow();
}

QList<QWidget *> DesignSurface::designableControls() const {
  QList<QWidget *> controls;
  for (QObject *child : container_->children())
    if (child->isWidgetType() && isDesignable(static_cast<QWidget *>(child))) controls << static_cast<QWidget *>(child);
  return controls;
}

// ---- selection ----

void DesignSurface::dropDestroyed() {
  // Removes every null QPointer, that is, each entry whose widget was destroyed.
  selection_.removeAll(QPointer<QWidget>());
}

QList<QWidget *> DesignSurface::selected() const {
  QList<QWidget *> controls;
  for (const QPointer<QWidget> &control : selection_)
    if (control) controls << control.data();
  return controls;
}

QWidget *DesignSurface::firstSelected() const {
  for (const QPointer<QWidget> &control : selection_)
    if (control) return control.data();
  return nullptr;
}

bool DesignSurface::isSelected(const QWidget *control) const {
  for (const QPointer<QWidget> &selected : selection_)
    if (selected == control) return true;
  return false;
}

void DesignSurface::setSelected(const QList<QWidget *> &controls) {
  // A control listed twice is added once, because addToSelection ignores a control that is already
  // selected.
  clearSelection();
  for (QWidget *control : controls)
    if (control) addToSelection(control);
}

void DesignSurface::select(QWidget *control) {
  clearSelection();
  if (control) addToSelection(control);
}

void DesignSurface::addToSelection(QWidget *control) {
  // Unlike select() and setSelected(), which skip null, this treats null as a caller error.
  if (!control) throw std::invalid_argument("Cannot add a nil selection.");
  // Destroyed entries are purged first, so count() and the grab squares reflect only live
  // controls.
  dropDestroyed();
  if (isSelected(control)) return;
  selection_ << control;
  refreshOverlay();
}

void DesignSurface::removeFromSelection(QWidget *control) {
  selection_.removeAll(QPointer<QWidget>(control));
  refreshOverlay();
  emit selectionChanged();
}

void DesignSurface::toggleSelection(QWidget *control) {
  if (isSelected(control))
    removeFromSelection(control);
  else
    addToSelection(control);
}

void DesignSurface::clearSelection() {
  selection_.clear();
  refreshOverlay();
}

void DesignSurface::selectParent() {
  QWidget *first = firstSelected();
  if (!first) return;
  // Going up stops at the container, and a control without a parent widget also falls back to the
  // container.
  QWidget *parent = first == container_ ? container_.data() : first->parentWidget();
  select(parent ? parent : container_.data());
  emit selectionChanged();
}

// ---- editing ----

QRect DesignSurface::boundsOf(const QWidget *control) const {
  // A null control or the container gives the container's own rect at origin 0,0. Direct children
  // use their geometry, and deeper widgets are mapped into container coordinates.
  if (!control || control == container_) return container_ ? container_->rect() : QRect();
  if (control->parentWidget() == container_) return control->geometry();
  return QRect(control->mapTo(container_, QPoint(0, 0)), control->size());
}

void DesignSurface::setBounds(QWidget *control, const QRect &bounds) {
  if (!control || control == container_) return;
  // Width and height below 1 are raised to 1, e.g. 0×5 becomes 1×5; the container itself is never
  // moved.
  host_.setControlBounds(control, QRect(bounds.topLeft(), bounds.size().expandedTo(QSize(1, 1))));
}

QWidget *DesignSurface::addComponent(const QRect &rect) {
  if (addClass_.isEmpty()) return nullptr;
  // The name is made unique against the host's names before the control exists.
  const QString name = uniqueComponentName(addClass_, [this](const QString &n) { return host_.nameInUse(n); });
  QWidget *control = host_.createControl(addClass_, name, container_);
  if (!control) return nullptr;
  // E.g. a click without dragging gives a 0×0 rect, so the control keeps its default size at the
  // click point.
  const QRect target = rect.normalized();
  const int width = target.width() > 0 ? target.width() : control->width();
  const int height = target.height() > 0 ? target.height() : control->height();
  host_.setControlBounds(control, QRect(target.topLeft(), QSize(width, height)));
  control->show();
  // A control created while active is watched at once so its events reach the surface, and the
  // overlay is raised so frames stay above it.
  if (active_ && !watched_.contains(control)) watch(control);
  overlay_->raise();
  select(control);
  // Cleared only on success, so a failed create leaves the tool pending.
  addClass_.clear();
  emit selectionChanged();
  emit changed();
  return control;
}

void DesignSurface::nudgeComponents(int dx, int dy) {
  for (QWidget *control : selected())
    if (control != container_) setBounds(control, boundsOf(control).translated(dx, dy));
  refreshOverlay();
  emit changed();
}

void DesignSurface::growComponents(int dx, int dy) {
  for (QWidget *control : selected()) {
    if (control == container_) continue;
    const QRect bounds = boundsOf(control);
    // E.g. a 10×5 control grown by (−20,0) becomes 1×5.
    setBounds(control, QRect(bounds.topLeft(), QSize(qMax(1, bounds.width() + dx), qMax(1, bounds.height() + dy))));
  }
  refreshOverlay();
  emit changed();
}

void DesignSurface::deleteComponents() {
  dropDestroyed();
  if (selection_.isEmpty()) return;
  // Emitted while the controls still exist; the selection is emptied before destruction so that no
  // frame refers to them.
  emit deleting();
  const QList<QWidget *> doomed = selected();
  selection_.clear();
  for (QWidget *control : doomed)
    if (control != container_) host_.destroyControl(control);
  refreshOverlay();
  emit selectionChanged();
  emit changed();
}

// ---- hit testing ----

QWidget *DesignSurface::findControl(const QPoint &point) const {
  // Frames of selected controls are tested first, most recently selected first, so a press on a
  // frame picks that control even over another; after that, children are tested topmost first.
  const QList<QWidget *> chosen = selected();
  for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
    if (*it == container_ || !(*it)->isVisible()) continue;
    for (const QRect &strip : frameStrips(boundsOf(*it)))
      if (strip.contains(point)) return *it;
  }
  const QList<QWidget *> controls = designableControls();
  for (auto it = controls.crbegin(); it != controls.crend(); ++it)
    if ((*it)->geometry().contains(point)) return *it;
  return container_;
}

DesignHandle DesignSurface::hitHandle(const QPoint &point) const {
  QWidget *first = firstSelected();
  // Handles exist only on the first selected control, and never on the container.
  if (!first || first == container_) return DesignHandle::dhNone;
  return hitFrameHandle(boundsOf(first), point);
}

Qt::CursorShape DesignSurface::cursorAt(const QPoint &point) const {
  QWidget *first = firstSelected();
  // Sizing cursors appear only where findControl gives the first selected control.
  if (!first || findControl(point) != first) return Qt::ArrowCursor;
  return handleCursor(hitHandle(point));
}

QList<QRect> DesignSurface::feedbackRects() const {
  switch (drag_.mode) {
    case DesignDragMode::dmMove: {
      // A move whose snapped delta is null draws no feedback.
      if (snappedDelta(drag_.start, drag_.last).isNull()) return {};
      QList<QRect> rects;
      const QPoint delta = snappedDelta(drag_.start, drag_.last);
      // Every starting bound is shifted by the same snapped delta.
      for (const QRect &bounds : drag_.startBounds) rects << bounds.translated(delta);
      return rects;
    }
    case DesignDragMode::dmResize:
    case DesignDragMode::dmSelect:
    case DesignDragMode::dmCreate:
      return {drag_.rect};
    case DesignDragMode::dmNone:
      break;
  }
  return {};
}

void DesignSurface::refreshOverlay() {
  // An overlay that is not visible, as on an inactive surface, is not repainted.
  if (overlay_->isVisible()) overlay_->update();
}

}  // namespace op

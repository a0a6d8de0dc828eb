// The surface's handling of the mouse and the keyboard: the drag tools (move, resize, band, create) and the
// keyboard nudges.
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QtMath>

#include "designer/design_overlay.h"
#include "designer/design_surface.h"

namespace op {

namespace {

// The outlines of `rects`, where the dotted rectangles are drawn.
QRegion outlineRegion(const QList<QRect> &rects) {
  QRegion region;
  for (const QRect &rect : rects) {
    // Each rectangle is widened by one pixel per side, and only a three-pixel frame of it is kept,
    // so repainting covers the dotted outline but not the inside. For example, (0,0,10×10) becomes
    // (-1,-1,12×12) minus (2,2,6×6). normalized() keeps rectangles dragged up or left valid.
    const QRect r = rect.normalized().adjusted(-1, -1, 1, 1);
    region += QRegion(r).subtracted(QRegion(r.adjusted(3, 3, -3, -3)));
  }
  return region;
}

bool isArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

bool DesignSurface::eventFilter(QObject *watched, QEvent *event) {
  // Returning false lets the event through. Nothing is filtered while inactive or without a
  // container.
  if (!active_ || !container_ || !watched->isWidgetType()) return false;
  auto *receiver = static_cast<QWidget *>(watched);
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject *child = static_cast<QChildEvent *>(event)->child();
      // Widgets added later under any watched widget are watched too, except the overlay and those
      // already watched. After each child added to the container the overlay is raised again so it
      // stays on top.
      if (child->isWidgetType() && child != overlay_ && !watched_.contains(static_cast<QWidget *>(child)))
        watch(static_cast<QWidget *>(child));
      if (receiver == container_) overlay_->raise();
      return false;
    }
    case QEvent::Resize:
      // The overlay always covers the whole container. The fallthrough then treats the resize like
      // a move, show or hide.
      if (receiver == container_) overlay_->setGeometry(container_->rect());
      [[fallthrough]];
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
      // Only changes of selected controls refresh the handles. Changes of the container or of
      // unselected controls repaint nothing.
      if (receiver != container_ && isSelected(receiver)) refreshOverlay();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // Every mouse event is consumed, so controls never react to clicks while designed.
      return mouseEvent(receiver, event);
    case QEvent::ContextMenu:
      return true;
    case QEvent::Wheel:
      return receiver != container_;  // a control never turns its value under the wheel while designed
    // Keys the surface leaves alone go on from the container to its parents, never into a control.
    case QEvent::KeyPress: {
      auto *key = static_cast<QKeyEvent *>(event);
      return keyDown(key->key(), key->modifiers()) || receiver != container_;
    }
    case QEvent::KeyRelease: {
      auto *key = static_cast<QKeyEvent *>(event);
      return keyUp(key->key(), key->modifiers(), key->isAutoRepeat()) || receiver != container_;
    }
    case QEvent::FocusIn:
      if (receiver != container_) container_->setFocus(Qt::OtherFocusReason);  // controls take no focus
      return false;
    default:
      return false;
  }
}

bool DesignSurface::mouseEvent(QWidget *receiver, QEvent *event) {
  auto *mouse = static_cast<QMouseEvent *>(event);
  // Under a zoom the position falls between pixels: the pixel under the mouse is the one it lies in.
  const QPointF position = mouse->position();
  // Floor rather than truncation keeps negative fractions on the right pixel: -0.5 gives -1, where
  // a plain conversion would give 0. The point is then mapped into container coordinates.
  const QPoint point = receiver->mapTo(container_, QPoint(qFloor(position.x()), qFloor(position.y())));
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) mouseDown(point, mouse->modifiers());
      break;
    case QEvent::MouseMove:
      // Without a press, moving only sets the cursor for what lies under the mouse, such as a
      // handle.
      if (mouseIsDown_)
        mouseMove(point);
      else
        receiver->setCursor(cursorAt(point));
      break;
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton) mouseUp(point);
      break;
    default:
      break;
  }
  return true;
}

// Resets drag_ completely so nothing from the previous drag remains. The press point is both start
// and last, the mode must be chosen before startTool reads it, and the first rectangle is computed
// so its outline can be painted.
void DesignSurface::mouseDown(const QPoint &point, Qt::KeyboardModifiers modifiers) {
  QWidget *focus = container_->window()->focusWidget();
  if (focus != container_ && !container_->isAncestorOf(focus)) {
    // Taking the focus starts the editing afresh: the previous selection goes first.
    clearSelection();
    emit selectionChanged();
    container_->setFocus(Qt::MouseFocusReason);
  }
  mouseIsDown_ = true;
  drag_ = Drag();
  drag_.start = drag_.last = point;
  drag_.mode = chooseDragMode(point, modifiers);
  startTool(modifiers);
  updateDragRect();
  overlay_->update(outlineRegion(feedbackRects()));
}

DesignDragMode DesignSurface::chooseDragMode(const QPoint &point, Qt::KeyboardModifiers modifiers) {
  // Ctrl always starts a band. Otherwise a handle of the selection resizes the first selected
  // control, a pending class creates one, a press on a control moves it, and a press on the
  // container starts a band.
  if (modifiers & Qt::ControlModifier) return DesignDragMode::dmSelect;
  drag_.handle = hitHandle(point);
  if (drag_.handle != DesignHandle::dhNone) {
    drag_.clicked = firstSelected();
    return DesignDragMode::dmResize;
  }
  QWidget *found = findControl(point);
  // The container counts as no control, so a press on empty space gets no clicked control.
  drag_.clicked = found == container_ ? nullptr : found;
  // The provider is asked only when no handle was hit, and it may replace the pending class with
  // another.
  if (addClassProvider_) addClass_ = addClassProvider_(addClass_);
  if (!addClass_.isEmpty()) return DesignDragMode::dmCreate;
  return drag_.clicked ? DesignDragMode::dmMove : DesignDragMode::dmSelect;
}

void DesignSurface::startTool(Qt::KeyboardModifiers modifiers) {
  switch (drag_.mode) {
    case DesignDragMode::dmMove:
      // Shift adds the control to the group. A plain press on an unselected control selects it
      // alone, and a press on a selected one keeps the whole group for the move.
      if (modifiers & Qt::ShiftModifier)
        addToSelection(drag_.clicked);
      else if (!isSelected(drag_.clicked))
        select(drag_.clicked);
      for (QWidget *control : selected())
        if (control != container_) drag_.startBounds << boundsOf(control);
      break;
    case DesignDragMode::dmResize:
      if (!isSelected(drag_.clicked)) select(drag_.clicked);
      break;
    default:
      // Band and create start from an empty selection.
      clearSelection();
  }
}

void DesignSurface::updateDragRect() {
  // Resize applies the snapped delta through the grabbed handle to the control's current bounds.
  // Band and create span from the press point to the press point plus the delta, which may give
  // negative sizes that are normalized later. Move keeps no rectangle.
  const QPoint delta = snappedDelta(drag_.start, drag_.last);
  if (drag_.mode == DesignDragMode::dmResize)
    drag_.rect = resizedBounds(boundsOf(drag_.clicked), drag_.handle, delta);
  else if (drag_.mode == DesignDragMode::dmSelect || drag_.mode == DesignDragMode::dmCreate)
    drag_.rect = rectFromEdges(drag_.start.x(), drag_.start.y(), drag_.start.x() + delta.x(),
                               drag_.start.y() + delta.y());
}

void DesignSurface::mouseMove(const QPoint &point) {
  // Both the old and the new feedback are repainted, so the old outline is erased and the new one
  // drawn.
  const QList<QRect> before = feedbackRects();
  drag_.last = point;
  updateDragRect();
  const QList<QRect> after = feedbackRects();
  // Snapping leaves the feedback where it was for most small moves: nothing to paint then.
  if (after != before) overlay_->update(outlineRegion(before) + outlineRegion(after));
}

void DesignSurface::mouseUp(const QPoint &point) {
  // A release with no press seen here, for example after a right-button press, does nothing.
  if (!mouseIsDown_) return;
  mouseIsDown_ = false;
  // The outline is erased while drag_ still describes it, before the final position and the reset
  // change it.
  overlay_->update(outlineRegion(feedbackRects()));
  drag_.last = point;
  updateDragRect();
  finishDrag();
  drag_ = Drag();
  refreshOverlay();
}

void DesignSurface::finishDrag() {
  const QPoint delta = snappedDelta(drag_.start, drag_.last);
  switch (drag_.mode) {
    case DesignDragMode::dmMove: {
      // A click without a snapped movement changes no bounds, but selectionChanged is still
      // emitted for the selection the press made.
      if (delta.isNull()) break;
      const QList<QWidget *> moved = selected();
      // Both lists skip the container, so the b-th start bounds belongs to the i-th non-container
      // control. The two counters keep them paired.
      for (int i = 0, b = 0; i < moved.size() && b < drag_.startBounds.size(); ++i)
        if (moved[i] != container_) setBounds(moved[i], drag_.startBounds[b++].translated(delta));
      emit changed();
      break;
    }
    case DesignDragMode::dmResize:
      // A resize counts as a change only when the normalized result differs from the current
      // bounds.
      if (drag_.clicked && drag_.rect.normalized() != boundsOf(drag_.clicked)) {
        setBounds(drag_.clicked, drag_.rect.normalized());
        emit changed();
      }
      break;
    case DesignDragMode::dmSelect:
      selectEnclosed(drag_.rect.normalized());
      break;
    case DesignDragMode::dmCreate:
      addComponent(drag_.rect.normalized());
      // Returning skips the selectionChanged that the other modes emit.
      return;
    case DesignDragMode::dmNone:
      return;
  }
  emit selectionChanged();
}

void DesignSurface::selectEnclosed(const QRect &band) {
  // A click without movement gives an empty band. It selects nothing, so the selection stays
  // cleared from startTool.
  if (band.isEmpty()) return;
  for (QWidget *control : designableControls())
    if (band.contains(control->geometry())) addToSelection(control);
}

bool DesignSurface::keyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers & Qt::ControlModifier, shift = modifiers & Qt::ShiftModifier;
  // Ctrl is checked first, so Ctrl+Shift+arrow moves. For example, Ctrl+Left nudges by (-1, 0) and
  // Shift+Up grows by (0, -1).
  if (isArrow(key) && ctrl) {
    nudgeComponents(key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0,
                    key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0);
    return true;
  }
  if (isArrow(key) && shift) {
    growComponents(key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0,
                   key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0);
    return true;
  }
  // Escape and Delete act when the key comes up; their press goes no further (it would close the window).
  return !ctrl && !shift && (key == Qt::Key_Escape || key == Qt::Key_Delete);
}

bool DesignSurface::keyUp(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const bool ctrl = modifiers & Qt::ControlModifier, shift = modifiers & Qt::ShiftModifier;
  // Releases of Ctrl+C, Ctrl+X and Ctrl+V are consumed and do nothing here.
  if (ctrl && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V)) return true;
  if (ctrl || shift || (key != Qt::Key_Escape && key != Qt::Key_Delete)) return false;
  // Auto-repeated releases are consumed without acting, so holding Delete deletes once. Escape
  // selects the parent, Delete removes the selection, and the handles are then redrawn.
  if (autoRepeat) return true;
  if (key == Qt::Key_Escape)
    selectParent();
  else
    deleteComponents();
  refreshOverlay();
  return true;
}

}  // namespace op

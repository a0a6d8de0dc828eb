#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

namespace op {

// Grab squares of the selection frame; the ordinal is the stored value.
enum class DesignHandle { dhNone, dhLeftTop, dhMiddleTop, dhRightTop, dhLeftMiddle, dhRightMiddle, dhLeftBottom,
                          dhMiddleBottom, dhRightBottom };
// What a press on the surface started.
enum class DesignDragMode { dmNone, dmMove, dmResize, dmSelect, dmCreate };

// Width in pixels of the frame strips and of their grab squares.
inline constexpr int kHandleWidth = 8;
// Dragged positions and sizes change in steps of this many pixels.
inline constexpr int kDragStep = 4;

// A rectangle from its edges; right and bottom are exclusive.
inline QRect rectFromEdges(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}
// The same with left ≤ right and top ≤ bottom (edges swapped where needed).
QRect normalizedEdges(int left, int top, int right, int bottom);

// The mouse movement reduced to whole steps: each coordinate loses the remainder of its division by the
// step, truncated toward zero (7 gives 4, -7 gives -4).
QPoint snappedDelta(const QPoint &start, const QPoint &last);

// The four frame strips of a control with `bounds` (container coordinates), in the order top, left, right,
// bottom: each is kHandleWidth thick and lies half inside and half outside the control's edge.
std::array<QRect, 4> frameStrips(const QRect &bounds);

// The handle hit at `point` on the frame of a control with `bounds`; dhNone outside every grab square.
DesignHandle hitFrameHandle(const QRect &bounds, const QPoint &point);

// `bounds` with `delta` applied to the edges that `handle` drags, normalised.
QRect resizedBounds(const QRect &bounds, DesignHandle handle, const QPoint &delta);

// The cursor shape for a handle (the hand over a selected control's body).
Qt::CursorShape handleCursor(DesignHandle handle);

// The first of base + "1", base + "2", … that `taken` does not report; base is `className` without its
// first character (TQELLabel gives QELLabel1 in an empty panel).
QString uniqueComponentName(const QString &className, const std::function<bool(const QString &)> &taken);

}  // namespace op

/*
 * Geometry for dragging controls on the design surface. Drag deltas are snapped to kDragStep. Each
 * control's selection frame is split into four strips, and hits on those strips map to handles.
 * Resizing moves the edges that a handle drags. The file also picks cursor shapes and generates
 * the first free component name.
 */
#include "designer/design_geometry.h"

namespace op {

QRect normalizedEdges(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return rectFromEdges(left, top, right, bottom);
}

QPoint snappedDelta(const QPoint &start, const QPoint &last) {
  // With a step of 4, a drag of 10 pixels gives 8 and a drag of -10 gives -8.
  const auto snap = [](int d) { return d - d % kDragStep; };  // % truncates toward zero
  return QPoint(snap(last.x() - start.x()), snap(last.y() - start.y()));
}

std::array<QRect, 4> frameStrips(const QRect &bounds) {
  const int hw = kHandleWidth;
  // For bounds (0, 0, 100, 50) and a width of 8: l=4, t=4, r=96, b=46, so the top strip runs from
  // (-4, -4) to (104, 4).
  const int l = bounds.left() + hw / 2, t = bounds.top() + hw / 2;
  const int r = bounds.left() + bounds.width() - hw / 2, b = bounds.top() + bounds.height() - hw / 2;
  return {rectFromEdges(l - hw, t - hw, r + hw, t), rectFromEdges(l - hw, t, l, b), rectFromEdges(r, t, r + hw, b),
          rectFromEdges(l - hw, b, r + hw, b + hw)};
}

namespace {

// Which grab square of a strip of `size` holds `p` (strip coordinates): 0 to 3, or -1.
int grabSquareAt(const QSize &size, const QPoint &p) {
  const int hw = kHandleWidth, w = size.width(), h = size.height();
  // Strips wider than tall get three squares: start, middle and end. Square 3 (middle of the
  // height) is then tested for every strip.
  if (w > h) {
    const QRect squares[3] = {rectFromEdges(0, 0, hw, hw), rectFromEdges((w - hw) / 2, 0, (w + hw) / 2, hw),
                              rectFromEdges(w - hw, 0, w, hw)};
    for (int i = 0; i < 3; ++i)
      if (squares[i].contains(p)) return i;
  }
  return rectFromEdges(0, (h - hw) / 2, hw, (h + hw) / 2).contains(p) ? 3 : -1;
}

using D = DesignHandle;
// Rows are strips (top, left, right, bottom) and columns are grab squares; dhNone cells turn those
// squares into misses.
constexpr D kHandleTable[4][4] = {
    {D::dhLeftTop, D::dhMiddleTop, D::dhRightTop, D::dhNone},
    {D::dhNone, D::dhNone, D::dhNone, D::dhLeftMiddle},
    {D::dhNone, D::dhNone, D::dhNone, D::dhRightMiddle},
    {D::dhLeftBottom, D::dhMiddleBottom, D::dhRightBottom, D::dhNone},
};

}  // namespace

DesignHandle hitFrameHandle(const QRect &bounds, const QPoint &point) {
  const std::array<QRect, 4> strips = frameStrips(bounds);
  for (int s = 0; s < 4; ++s) {
    const int square = grabSquareAt(strips[s].size(), point - strips[s].topLeft());
    if (square >= 0 && kHandleTable[s][square] != D::dhNone) return kHandleTable[s][square];
  }
  return D::dhNone;
}

QRect resizedBounds(const QRect &bounds, DesignHandle handle, const QPoint &delta) {
  int l = bounds.left(), t = bounds.top();
  int r = l + bounds.width(), b = t + bounds.height();
  // Top handles move the top edge, bottom handles the bottom edge, left handles the left edge and
  // right handles the right edge. Corner handles move two edges.
  if (handle == D::dhLeftTop || handle == D::dhMiddleTop || handle == D::dhRightTop) t += delta.y();
  if (handle == D::dhLeftBottom || handle == D::dhMiddleBottom || handle == D::dhRightBottom) b += delta.y();
  if (handle == D::dhLeftTop || handle == D::dhLeftMiddle || handle == D::dhLeftBottom) l += delta.x();
  if (handle == D::dhRightTop || handle == D::dhRightMiddle || handle == D::dhRightBottom) r += delta.x();
  // Dragging an edge past the opposite one swaps them instead of giving a negative size.
  return normalizedEdges(l, t, r, b);
}

Qt::CursorShape handleCursor(DesignHandle handle) {
  switch (handle) {
    case D::dhLeftTop:
    case D::dhRightBottom:
      return Qt::SizeFDiagCursor;
    case D::dhMiddleTop:
    case D::dhMiddleBottom:
      return Qt::SizeVerCursor;
    case D::dhRightTop:
    case D::dhLeftBottom:
      return Qt::SizeBDiagCursor;
    case D::dhLeftMiddle:
    case D::dhRightMiddle:
      return Qt::SizeHorCursor;
    case D::dhNone:
      break;
  }
  return Qt::PointingHandCursor;
}

QString uniqueComponentName(const QString &className, const std::function<bool(const QString &)> &taken) {
  // The loop ends only when `taken` rejects a candidate.
  const QString base = className.mid(1);
  for (int n = 1;; ++n) {
    const QString candidate = base + QString::number(n);
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace op

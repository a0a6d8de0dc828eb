#pragma once

#include <QLine>
#include <QRect>

#include <optional>

class QPainter;

namespace op {

struct PenBlock;

// What line and shape fields draw. The widget that shows a field and the renderer that prints its item both
// draw through these functions, so screen and paper cannot disagree.

// Line types: through the middle horizontally or vertically, or one of the two diagonals.
enum LineType : int { kLineHorizontal = 0, kLineVertical = 1, kLineRising = 2, kLineFalling = 3 };

// The line of `lineType` across a w × h area at the origin (halves rounded down); nothing for an unknown
// type. Negative sizes count as 0.
std::optional<QLine> lineAcross(int lineType, int w, int h);

// The box a shape's figure covers in a w × h area at the origin, outline included: inset by half the pen,
// one pixel smaller without a pen, and a centred square for circles, rounded squares, squares and the types
// beyond the list (drawn as circles). Empty when nothing is left to draw. Only the low byte of the type counts.
QRect shapeFigureBox(int shapeType, int penWidth, int w, int h);
// Corner size of rounded rectangles and rounded squares in that box.
int shapeCornerSize(int penWidth, int w, int h);

// Draws the line of `pen.Kind` across the area that starts at area.topLeft() and spans area.size(), with the
// block's pen.
void drawLineFigure(QPainter &painter, const QRect &area, const PenBlock &pen);
// Draws the figure of shape type `pen.Kind` in that area with the block's pen, filled with the pen colour when
// FullFill is on.
void drawShapeFigure(QPainter &painter, const QRect &area, const PenBlock &pen);

}  // namespace op

/*
 * Builds the offset help dialog: the offset sign text on top, then a drawn picture of a
 * calibration page laid over a pre-printed form beside the numbered calibration steps, and an OK
 * button. The picture is drawn in millimetre coordinates through mm(), which multiplies by
 * kPxPerMm, so every number in CalibrationHelpPicture reads as millimetres on a 64 × 34 mm canvas.
 * The red box is the form's own field, and the dashed blue box is the same 30 × 8 mm field shifted
 * 3 mm right and 2 mm down, matching the example in the text.
 */
#include "printing/ui/offset_help_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "printing/page_composition.h"

namespace op {

namespace {

// At 8 pixels per millimetre the 64 × 34 mm picture is 512 × 272 pixels.
constexpr int kPxPerMm = 8;  // the picture's scale

QPointF mm(double x, double y) {
  return {x * kPxPerMm, y * kPxPerMm};
}

// The head is two 7-pixel strokes taken from the reversed line, which starts at `to`, and turned
// ±25° from it. This puts the head at `to` whatever direction the arrow points.
void drawArrow(QPainter &painter, QPointF from, QPointF to) {
  painter.drawLine(from, to);
  const QLineF back(to, from);
  for (double turn : {25.0, -25.0}) {
    QLineF head = back;
    head.setLength(7);
    head.setAngle(back.angle() + turn);
    painter.drawLine(head);
  }
}

}  // namespace

QString CalibrationHelpText() {
  return QStringLiteral(
      "用校准页量出偏移:\n"
      "1. 点击\"打印校准页\", 在白纸上按模板的真实尺寸打印: 毫米格(每 10 毫米一条粗线并标有毫米数)、"
      "四角和中心的十字线、每个字段的方框和名称。\n"
      "2. 把校准页叠在套打纸上, 对齐纸边, 对着光看。\n"
      "3. 读出字段方框比套打纸上对应的格子偏了多少毫米: 方框偏右 3 毫米, \"打印偏移左右\"减 3; "
      "偏下 2 毫米, \"打印偏移上下\"减 2 (偏移类型选\"毫米\")。偏左、偏上则加上相应的毫米数。\n"
      "4. 点击\"保存\", 再打印一次校准页核对。用\"打印预览\"可以先在屏幕上看字段落在哪里。");
}

QImage CalibrationHelpPicture() {
  // mm(64, 34) gives the point (512, 272), which is used as the image's width and height.
  QImage picture(mm(64, 34).toPoint().x(), mm(64, 34).toPoint().y(), QImage::Format_RGB32);
  picture.fill(QColor(252, 248, 236));  // the pre-printed form
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);

  // The form's own box, printed by the form's maker.
  painter.setPen(QPen(QColor(200, 60, 60), 2));
  // QRectF from two corners: (10, 8) to (40, 16) mm, a 30 × 8 mm box.
  painter.drawRect(QRectF(mm(10, 8), mm(40, 16)));
  painter.drawText(mm(10, 7), QStringLiteral("套打纸: 收货人"));

  // The calibration page laid over it: its millimetre grid and a field's rectangle 3 mm right, 2 mm low.
  for (int v = 0; v <= 64; ++v) {
    // Every tenth millimetre line is darker and 1.2 px wide, like the calibration page's thick 10
    // mm lines; the other lines are faint and 0.6 px wide.
    painter.setPen(QPen(v % 10 == 0 ? QColor(60, 100, 150, 170) : QColor(120, 160, 200, 70), v % 10 == 0 ? 1.2 : 0.6));
    painter.drawLine(mm(v, 0), mm(v, 34));
    // The loop runs to 64 for the vertical lines, but horizontal lines stop at 34 because the
    // picture is only 34 mm tall.
    if (v <= 34) painter.drawLine(mm(0, v), mm(64, v));
  }
  painter.setPen(QPen(QColor(30, 70, 200), 2, Qt::DashLine));
  // Corners (13, 10) to (43, 18): the same 30 × 8 mm size as the form box, moved 3 mm right and 2
  // mm down.
  painter.drawRect(QRectF(mm(13, 10), mm(43, 18)));
  painter.drawText(mm(14, 13), QStringLiteral("校准页: Edit1"));

  painter.setPen(QPen(Qt::black, 1.5));
  // The horizontal arrow runs below both boxes from the form box's left edge (x = 10) to the
  // shifted box's left edge (x = 13), showing the 3 mm.
  drawArrow(painter, mm(10, 21), mm(13, 21));
  // The vertical arrow runs left of the boxes from the form box's top (y = 8) to the shifted box's
  // top (y = 10), showing the 2 mm.
  drawArrow(painter, mm(8, 8), mm(8, 10));
  painter.drawText(mm(10, 25), QStringLiteral("偏右 3 毫米 → 左右 减 3"));
  painter.drawText(mm(10, 28.5), QStringLiteral("偏下 2 毫米 → 上下 减 2"));
  return picture;
}

TFrmOffsetHelp::TFrmOffsetHelp(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmOffsetHelp"));
  setWindowTitle(QStringLiteral("提示"));
  auto *layout = new QVBoxLayout(this);
  auto *sign = new QLabel(OffsetHelpText(), this);
  sign->setObjectName(QStringLiteral("OffsetSignText"));
  layout->addWidget(sign);
  auto *row = new QHBoxLayout;
  auto *picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("CalibrationPicture"));
  picture->setPixmap(QPixmap::fromImage(CalibrationHelpPicture()));
  row->addWidget(picture, 0, Qt::AlignTop);
  auto *steps = new QLabel(CalibrationHelpText(), this);
  steps->setObjectName(QStringLiteral("CalibrationText"));
  steps->setWordWrap(true);
  // The steps label takes the row's extra width (stretch 1) next to the fixed 512-pixel picture,
  // and keeps at least 320 pixels for the wrapped text.
  steps->setMinimumWidth(320);
  row->addWidget(steps, 1, Qt::AlignTop);
  layout->addLayout(row);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace op

/*
 * Draws a calibration page at the template's real size: a millimetre grid, five crosshairs, each
 * field's rectangle placed with the same origin and copy scale as printing, and a caption. All
 * sizes are in millimetres turned into device pixels by MmScale from the target's dots per inch,
 * so marks land at true distances at any resolution. PrintCalibrationPage wraps
 * DrawCalibrationPage in a begun and ended document; DrawCalibrationPage alone expects a document
 * already open and an active painter.
 */
#include "printing/calibration_page.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include "document/edit_panels.h"
#include "document/field.h"
#include "printing/page_composition.h"
#include "printing/page_fit.h"

namespace op {

namespace {

// Opening a template appends "_" and a 32-digit identity to every field name.
QString userName(const QString &name) {
  // Removes only a trailing "_" followed by exactly 32 hex digits; any other ending, shorter or
  // not hex, stays in the name.
  static const QRegularExpression suffix(QStringLiteral("_[0-9A-Fa-f]{32}$"));
  QString plain = name;
  plain.remove(suffix);
  return plain;
}

// Millimetres to device pixels along the page, from the paper's corner.
struct MmScale {
  double x;
  double y;
  // Each axis scales on its own: at 600 dpi one millimetre is about 23.62 pixels.
  QPointF at(double mmX, double mmY) const { return {mmX * x, mmY * y}; }
};

QPen hairline(const QColor &colour, double widthMm, const MmScale &mm) {
  QPen pen(colour);
  // The width uses the horizontal scale for lines in both directions.
  pen.setWidthF(widthMm * mm.x);
  return pen;
}

QFont labelFont(double heightMm, const MmScale &mm) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  // At least one pixel, so a very low resolution still gives a usable font.
  font.setPixelSize(qMax(1, qRound(heightMm * mm.y)));
  return font;
}

// 1 mm lines faint, 5 mm lines a little stronger, 10 mm lines dark and numbered along the top and left edges
// and every 50 mm across the page.
void drawGrid(QPainter &painter, const QSizeF &paperMm, const MmScale &mm) {
  const QColor fine(205, 220, 235), mid(150, 180, 210), major(60, 100, 150);
  painter.setFont(labelFont(2.2, mm));
  for (int axis = 0; axis < 2; ++axis) {
    const int extent = int(axis == 0 ? paperMm.width() : paperMm.height());
    const double across = axis == 0 ? paperMm.height() : paperMm.width();
    for (int v = 0; v <= extent; ++v) {
      const bool ten = v % 10 == 0, five = v % 5 == 0;
      painter.setPen(hairline(ten ? major : five ? mid : fine, ten ? 0.18 : 0.1, mm));
      const QPointF from = axis == 0 ? mm.at(v, 0) : mm.at(0, v);
      const QPointF to = axis == 0 ? mm.at(v, across) : mm.at(across, v);
      painter.drawLine(from, to);
      if (!ten || v == 0) continue;
      painter.setPen(major);
      const QString number = QString::number(v);
      // Numbers repeat every 50 mm across the page from 1 mm: across 297 mm they sit at 1, 51,
      // 101, 151, 201 and 251.
      for (double along = 1; along < across; along += 50) {
        const QPointF where = axis == 0 ? mm.at(v + 0.5, along + 2.2) : mm.at(along, v - 0.5);
        painter.drawText(where, number);
      }
    }
  }
}

void drawCrosshair(QPainter &painter, double cxMm, double cyMm, const MmScale &mm) {
  painter.setPen(hairline(Qt::black, 0.25, mm));
  painter.drawLine(mm.at(cxMm - 6, cyMm), mm.at(cxMm + 6, cyMm));
  painter.drawLine(mm.at(cxMm, cyMm - 6), mm.at(cxMm, cyMm + 6));
  painter.setBrush(Qt::NoBrush);
  // A 3 mm circle around the cross marks the point.
  painter.drawEllipse(mm.at(cxMm, cyMm), 3 * mm.x, 3 * mm.y);
  painter.setFont(labelFont(2.2, mm));
  // The label gives the centre in millimetres from the corner, for an A4 page's middle
  // "105,148.5".
  painter.drawText(mm.at(cxMm + 1, cyMm + 4.5), QStringLiteral("%1,%2").arg(cxMm).arg(cyMm));
}

// Crosshairs 10 mm inside each corner and at the centre; their numbers are millimetres from the corner.
void drawCrosshairs(QPainter &painter, const QSizeF &paperMm, const MmScale &mm) {
  // Corner crosshairs sit 10 mm in from each edge.
  const double right = paperMm.width() - 10, bottom = paperMm.height() - 10;
  for (const QPointF &at : {QPointF(10, 10), QPointF(right, 10), QPointF(10, bottom), QPointF(right, bottom),
                            QPointF(paperMm.width() / 2, paperMm.height() / 2)})
    drawCrosshair(painter, at.x(), at.y(), mm);
}

void drawFields(QPainter &painter, const PrintTemplate &tpl, const std::vector<CalibrationField> &fields,
                const PrintEnvironment &env, const PrintTarget &target, const MmScale &mm) {
  // The same origin and scale as the print pages, so each rectangle outlines where its field
  // actually prints.
  const QPoint origin = PrintOrigin(tpl, env.global, target);
  const QPointF scale = CopyScale(tpl, env, target);
  const QColor ink(200, 30, 30);
  painter.setFont(labelFont(2.6, mm));
  for (const CalibrationField &field : fields) {
    // The design rectangle is scaled per axis and then moved by the origin.
    const QRectF box(origin.x() + field.designRect.x() * scale.x(), origin.y() + field.designRect.y() * scale.y(),
                     field.designRect.width() * scale.x(), field.designRect.height() * scale.y());
    painter.setPen(hairline(ink, 0.3, mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    painter.setPen(ink);
    // The name goes just inside the top-left corner of its rectangle.
    painter.drawText(box.topLeft() + QPointF(0.6 * mm.x, 2.8 * mm.y), field.name);
  }
}

}  // namespace

std::vector<CalibrationField> CalibrationFieldsOf(const TEditPanels &document) {
  std::vector<CalibrationField> fields;
  // Only direct children that are QelField count, in the order the document holds them.
  for (QObject *child : document.children())
    if (auto *field = qobject_cast<QelField *>(child)) fields.push_back({userName(field->name()), field->geometry()});
  return fields;
}

bool DrawCalibrationPage(PrintTarget &target, const PrintTemplate &tpl, const std::vector<CalibrationField> &fields,
                         const PrintEnvironment &env, QString *error) {
  // Checked before the painter, so a template without a real size reports that even when the
  // printer is not ready.
  if (tpl.RealWidth < 1 || tpl.RealHeight < 1) {
    if (error) *error = QStringLiteral("请设置模板的真实长宽");
    return false;
  }
  QPainter *painter = target.painter();
  if (!painter || !painter->isActive()) {
    if (error) *error = QStringLiteral("打印机没有准备好");
    return false;
  }
  // 25.4 millimetres to the inch.
  const MmScale mm{target.dpiX() / 25.4, target.dpiY() / 25.4};
  const QSizeF paper(tpl.RealWidth, tpl.RealHeight);
  // Saving and restoring keeps the pens, fonts, brush and antialiasing set here from reaching the
  // caller's later drawing.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  drawGrid(*painter, paper, mm);
  drawCrosshairs(*painter, paper, mm);
  drawFields(*painter, tpl, fields, env, target, mm);
  painter->setPen(Qt::black);
  painter->setFont(labelFont(3, mm));
  // Along the bottom edge, below the fields of most forms.
  painter->drawText(mm.at(22, paper.height() - 2.5),
                    QStringLiteral("校准页: %1  %2×%3 毫米").arg(tpl.Title).arg(tpl.RealWidth).arg(tpl.RealHeight));
  painter->restore();
  return true;
}

bool PrintCalibrationPage(PrintTarget &target, const PrintTemplate &tpl, const std::vector<CalibrationField> &fields,
                          const PrintEnvironment &env, QString *error) {
  // Without a real size no document is begun; DrawCalibrationPage returns its size error at once.
  if (tpl.RealWidth < 1 || tpl.RealHeight < 1) return DrawCalibrationPage(target, tpl, fields, env, error);
  if (!target.beginDocument(QStringLiteral("校准页 ") + tpl.Title)) {
    if (error) *error = target.errorString();
    return false;
  }
  if (!DrawCalibrationPage(target, tpl, fields, env, error)) {
    // A page that failed to draw aborts the document, so nothing half drawn reaches the printer.
    target.abortDocument();
    return false;
  }
  if (!target.endDocument()) {
    if (error) *error = target.errorString();
    return false;
  }
  return true;
}

}  // namespace op

/*
 * Works out the paper a template job asks for and which fields would print beyond a given
 * rectangle. TemplatePageLayout turns a real size into an upright custom page turned by
 * orientation. SheetPageLayout widens that page to hold every layout cell, capped at kMaxPaperMm.
 * FieldsOutside rebuilds each field's items into a print block, scales it with CopyScale and
 * shifts each item by PrintOrigin before testing it against the area. FieldsOffThePage uses the
 * printer's printable rectangle as that area.
 */
#include "printing/page_fit.h"

#include <QPageSize>

#include "printing/pageunits.h"
#include "printing/printblock.h"

namespace op {

namespace {

// Non-text items count even when empty; a text item counts only when it has a non-blank character.
bool printsSomething(const PrintItem &item) {
  return item.PrintType != kPrintText || !item.text().trimmed().isEmpty();
}

// The items of one field scaled to the printer, as PrintOneCopy scales the whole block.
std::vector<PrintItem> scaledItems(IQELPrintData &source, const PrintTemplate &tpl, const PrintEnvironment &env,
                                   const PrintTarget &printer) {
  // owned keeps the items alive while items lends their raw pointers to BuildPrintBlock; both are
  // released together on return.
  std::vector<std::unique_ptr<PrintItem>> owned;
  std::vector<const PrintItem *> items;
  const int count = source.GetPrintDataCount();
  for (int i = 0; i < count; ++i)
    if (auto item = source.GetPrinteData(i)) {
      items.push_back(item.get());
      owned.push_back(std::move(item));
    }
  if (items.empty()) return {};
  QByteArray block = BuildPrintBlock(items);
  const QPointF scale = CopyScale(tpl, env, printer);
  ScalePrintBlock(block, scale.y(), scale.x());
  // A block that cannot be read back gives no items, so its field is never reported.
  return ReadPrintBlockItems(block).value_or(std::vector<PrintItem>{});
}

}  // namespace

QPageLayout TemplatePageLayout(int realWidthMm, int realHeightMm) {
  if (realWidthMm < 1 || realHeightMm < 1)
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  // Custom papers are described upright; the orientation turns them.
  const QSizeF upright(qMin(realWidthMm, realHeightMm), qMax(realWidthMm, realHeightMm));
  const QPageSize paper(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  const auto orientation = realWidthMm > realHeightMm ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
}

QPageLayout SheetPageLayout(const LayoutSettings &layout, int realWidthMm, int realHeightMm) {
  // No resolution is needed: only useLayout, columns and rows are read from the result, not the
  // pixel steps.
  const LayoutStepValues steps = LayoutSteps(layout, 0, 0);
  if (!steps.useLayout) return TemplatePageLayout(realWidthMm, realHeightMm);
  // The steps as LayoutSteps takes them: below 2 mm a step is 1 mm.
  const int stepX = layout.PrintXWidth < 2 ? 1 : layout.PrintXWidth;
  const int stepY = layout.PrintYWidth < 2 ? 1 : layout.PrintYWidth;
  // Every cell before the last takes one step, and the last holds the larger of step and template.
  // For example 3 columns at 70 mm with a 60 mm template give 2 × 70 + 70 = 210 mm.
  const int width = (steps.columns - 1) * stepX + qMax(stepX, realWidthMm);
  const int height = (steps.rows - 1) * stepY + qMax(stepY, realHeightMm);
  // The cap keeps the sheet inside the range PaperSizeError accepts.
  return TemplatePageLayout(qMin(width, kMaxPaperMm), qMin(height, kMaxPaperMm));
}

QStringList FieldsOutside(const PrintTemplate &tpl, const std::vector<NamedPrintSource> &fields,
                          const PrintEnvironment &env, const PrintTarget &printer, const QRect &area) {
  const QPoint origin = PrintOrigin(tpl, env.global, printer);
  QStringList names;
  for (const NamedPrintSource &field : fields) {
    if (!field.source) continue;
    for (const PrintItem &item : scaledItems(*field.source, tpl, env, printer)) {
      const ItemRect &r = item.PrintRect;
      // Right and Bottom are treated as exclusive edges, hence the minus one; normalized puts
      // reversed corners in order.
      const QRect placed = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)).normalized();
      if (printsSomething(item) && !area.contains(placed.translated(origin))) {
        names << field.name;
        // One item outside is enough: the field is named once and the rest of its items are
        // skipped.
        break;
      }
    }
  }
  return names;
}

QStringList FieldsOffThePage(const PrintTemplate &tpl, const std::vector<NamedPrintSource> &fields,
                             const PrintEnvironment &env, const PrintTarget &printer) {
  const QRect printable = printer.printableRect();
  // An empty printable rectangle means the printer gives no area, so no field is reported.
  if (printable.isEmpty()) return {};
  return FieldsOutside(tpl, fields, env, printer, printable);
}

}  // namespace op

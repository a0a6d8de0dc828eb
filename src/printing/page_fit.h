#pragma once

#include <QPageLayout>
#include <QRect>
#include <QStringList>

#include <vector>

#include "printing/page_composition.h"
#include "printing/printonecopy.h"

// Fitting a template onto the printer's paper: the page size a job asks for, and which fields would fall
// outside the paper or the area the printer can print on.
namespace op {

// The page a template asks of the printer: its real size as a custom paper, landscape when wider than high;
// A4 portrait when the template has no size.
QPageLayout TemplatePageLayout(int realWidthMm, int realHeightMm);

// The sheet a layout run (several copies per sheet) asks for: wide and high enough for every cell with the
// whole template in the last one, landscape when wider than high. The template's page when no layout is used.
QPageLayout SheetPageLayout(const LayoutSettings &layout, int realWidthMm, int realHeightMm);

// A field as printing sees it: its name and its print data object.
struct NamedPrintSource {
  QString name;
  IQELPrintData *source = nullptr;
};

// The names of the fields, in the given order, whose printed items reach outside `area` (device pixels of
// `printer`, from the paper's corner) when one copy of `tpl` prints there with the scale and offsets of
// PrintOneCopy. Items that print nothing (empty texts) do not count.
QStringList FieldsOutside(const PrintTemplate &tpl, const std::vector<NamedPrintSource> &fields,
                          const PrintEnvironment &env, const PrintTarget &printer, const QRect &area);

// The fields outside the printer's paper or its printable area; empty when the printer does not say.
QStringList FieldsOffThePage(const PrintTemplate &tpl, const std::vector<NamedPrintSource> &fields,
                             const PrintEnvironment &env, const PrintTarget &printer);

}  // namespace op

/*
 * Drives the quick continuous print and the batch document run by calling the caller's one-copy
 * hook again and again. QuickContinuousPrint works out the layout steps and, in layout mode, opens
 * the default printer. It then picks printOnce, layoutOverRows (a new document for each sheet of
 * cells) or rowByRow (one copy per printable row, printed with the caller's job as is).
 * PrintIntoDocument instead puts every copy into a document already open on a target, starting a
 * new page whenever a sheet of cells is full. Each row-driven path calls applyRow on the current
 * row before its copy and counts the outcome in a result struct.
 */
#include "printing/print_runs.h"

#include "printing/print_dataset.h"

#include <exception>

namespace op {

namespace {

// An unset pace hook means carry on.
bool callPace(const QuickPrintHooks &hooks) {
  return !hooks.pace || hooks.pace();
}

void callApply(const QuickPrintHooks &hooks, const PrintDataSet &rows) {
  if (hooks.applyRow) hooks.applyRow(rows);
}

// Ends a layout document; whether it was finished goes to the caller (the history counts its copies then).
void endDocument(PrintTarget &printer, const QuickPrintHooks &hooks) {
  const bool finished = printer.endDocument();
  if (hooks.documentEnded) hooks.documentEnded(finished);
}

// One copy in a cell of the layout. A copy that raises an error counts as not printed but does not stop
// the run; a false result does.
enum class CellOutcome { Printed, Failed, Stop };

// The job is taken by value, so the cell offsets written here never reach the caller's job. Only
// exceptions derived from std::exception become Failed; any other exception leaves this function.
CellOutcome printCell(const QuickPrintHooks &hooks, TPrintJobParams job, const LayoutStepValues &steps, int k) {
  job.CellOffsetX = steps.cellX(k);
  job.CellOffsetY = steps.cellY(k);
  try {
    return hooks.printCopy(job) ? CellOutcome::Printed : CellOutcome::Stop;
  } catch (const std::exception &) {
    return CellOutcome::Failed;
  }
}

// Printable rows fill consecutive cells. When copiesPerSheet cells are used, the document is ended
// and a new one is begun. For example, copiesPerSheet 4 and 10 printable rows give sheets 3,
// holding 4, 4 and 2 copies. Pacing is asked only between sheets.
void layoutOverRows(const QuickPrintOptions &options, const QuickPrintHooks &hooks, TPrintJobParams job,
                    const LayoutStepValues &steps, bool fromFirst, QuickPrintResult &result) {
  PrintDataSet &rows = *options.rows;
  PrintTarget &printer = *job.Printer;
  // With fromFirst false, the run starts at whatever row is current.
  if (fromFirst) rows.first();
  // The first document is begun before any row is looked at, so sheets is 1 even when no row turns
  // out to be printable.
  if (!printer.beginDocument(options.documentTitle)) {
    result.stopped = true;
    return;
  }
  ++result.sheets;
  int onSheet = 0;
  while (!rows.eof()) {
    if (!rows.currentRowPrintable()) {
      rows.next();
      continue;
    }
    // The full-sheet test runs only when a printable row is waiting, so no document is begun after
    // the last row.
    if (onSheet >= steps.copiesPerSheet()) {
      endDocument(printer, hooks);
      // Asked before the next sheet is begun, so stopping never feeds an empty sheet.
      if (!callPace(hooks)) {
        result.stopped = true;
        return;
      }
      if (!printer.beginDocument(options.documentTitle)) {
        result.stopped = true;
        return;
      }
      ++result.sheets;
      onSheet = 0;
    }
    callApply(hooks, rows);
    const CellOutcome outcome = printCell(hooks, job, steps, onSheet);
    if (outcome == CellOutcome::Stop) {
      result.stopped = true;
      break;
    }
    // A Failed copy still uses up its cell: onSheet advances either way, so that cell stays blank.
    if (outcome == CellOutcome::Printed) ++result.copies;
    ++onSheet;
    rows.next();
  }
  // This also runs after Stop, so the copies already drawn on the open sheet are ended and
  // reported through documentEnded.
  if (printer.isPrinting()) endDocument(printer, hooks);
}

// Pace is asked before every printable row. Exceptions from printCopy are not caught here, unlike
// in printCell.
void rowByRow(const QuickPrintOptions &options, const QuickPrintHooks &hooks, const TPrintJobParams &job,
              bool fromFirst, QuickPrintResult &result) {
  PrintDataSet &rows = *options.rows;
  if (fromFirst) rows.first();
  while (!rows.eof()) {
    if (!rows.currentRowPrintable()) {
      rows.next();
      continue;
    }
    if (!callPace(hooks)) {
      result.stopped = true;
      return;
    }
    callApply(hooks, rows);
    // The row is saved before printing so the code can tell whether the copy moved the grid
    // itself. PrintOneCopy does this through advanceDataGrid for OwnDocument jobs.
    const int row = rows.currentRow();
    if (!hooks.printCopy(job)) {
      result.stopped = true;
      return;
    }
    ++result.copies;
    // The copy moves the grid on after printing; never print the same row twice if it did not.
    if (rows.currentRow() == row) rows.next();
  }
}

// Without layout this prints a single copy. With layout it prints one document with copiesPerSheet
// copies, all of the same template, and applyRow is never called.
void printOnce(const QuickPrintOptions &options, const QuickPrintHooks &hooks, const TPrintJobParams &job,
               const LayoutStepValues &steps, QuickPrintResult &result) {
  if (!steps.useLayout) {
    if (hooks.printCopy(job))
      ++result.copies;
    else
      result.stopped = true;
    return;
  }
  if (!job.Printer->beginDocument(options.documentTitle)) {
    result.stopped = true;
    return;
  }
  ++result.sheets;
  for (int k = 0; k < steps.copiesPerSheet(); ++k) {
    const CellOutcome outcome = printCell(hooks, job, steps, k);
    if (outcome == CellOutcome::Stop) {
      result.stopped = true;
      break;
    }
    if (outcome == CellOutcome::Printed) ++result.copies;
  }
  if (job.Printer->isPrinting()) endDocument(*job.Printer, hooks);
}

}  // namespace

QuickPrintResult QuickContinuousPrint(const QuickPrintOptions &options, const QuickPrintHooks &hooks) {
  QuickPrintResult result;
  TPrintJobParams job;
  std::unique_ptr<PrintTarget> printer;
  // Called with dpi 0 only to check the stored layout and learn whether layout mode is on. The
  // real steps need the printer's dpi and are recomputed once it is open.
  LayoutStepValues steps = LayoutSteps(options.layout, 0, 0);
  // A layout error stops the run only when BoUserPrintSetting is set.
  if (options.layout.BoUserPrintSetting && !steps.error.isEmpty()) {
    result.layoutError = steps.error;
    return result;
  }
  if (steps.useLayout) {
    if (hooks.openDefaultPrinter) printer = hooks.openDefaultPrinter();
    if (!printer) {
      result.noPrinter = true;
      return result;
    }
    steps = LayoutSteps(options.layout, printer->dpiX(), printer->dpiY());
    // The printer is owned by this function and is used through job.Printer. Every loop finishes
    // before the function returns, so the pointer stays valid throughout.
    job.OwnDocument = false;
    job.Printer = printer.get();
    job.CellWidth = steps.stepX;
    job.CellHeight = steps.stepY;
  } else {
    job.OwnDocument = true;
  }

  const bool rowsOpen = options.rows && options.rows->isOpen();
  if (!options.autoPrint || !rowsOpen) {
    printOnce(options, hooks, job, steps, result);
    return result;
  }
  // An unset askFromFirst hook means start from the first row.
  const bool fromFirst = !hooks.askFromFirst || hooks.askFromFirst();
  // In layout mode with no rows at all, the run falls back to rowByRow.
  if (steps.useLayout && options.rows->rowCount() > 0)
    layoutOverRows(options, hooks, job, steps, fromFirst, result);
  else
    rowByRow(options, hooks, job, fromFirst, result);
  return result;
}

int CopiesInDocument(PrintDataSet *rows, const LayoutStepValues &steps) {
  // When rows are given, the count is their printable rows. Otherwise it is one sheet, matching
  // what PrintIntoDocument prints.
  if (rows) return rows->printableRowCount();
  return steps.useLayout ? steps.copiesPerSheet() : 1;
}

DocumentRunResult PrintIntoDocument(PrintTarget &target, PrintDataSet *rows, const LayoutStepValues &steps,
                                    const DocumentRunHooks &hooks) {
  DocumentRunResult result;
  TPrintJobParams job;
  job.OwnDocument = false;
  job.Printer = &target;
  job.CellWidth = steps.stepX;
  job.CellHeight = steps.stepY;
  // Without layout each sheet holds a single copy at offset 0, so every row gets a page of its
  // own.
  const int perSheet = steps.useLayout ? steps.copiesPerSheet() : 1;
  int onSheet = 0;
  // The open document already has its first page. newPage is therefore called only before each
  // later sheet.
  result.pages = 1;

  // k is the cell index within the current sheet. progress receives the running total of copies.
  auto printOne = [&](int k) {
    job.CellOffsetX = steps.useLayout ? steps.cellX(k) : 0;
    job.CellOffsetY = steps.useLayout ? steps.cellY(k) : 0;
    if (!hooks.printCopy(job)) return false;
    ++result.copies;
    if (hooks.progress) hooks.progress(result.copies);
    return true;
  };

  if (!rows) {
    for (int k = 0; k < perSheet; ++k)
      if (!printOne(k)) return result.ok = false, result;
    return result;
  }
  for (rows->first(); !rows->eof(); rows->next()) {
    if (!rows->currentRowPrintable()) continue;
    // For example, perSheet 2 and 5 printable rows call newPage before rows 3 and 5, giving pages
    // 3.
    if (onSheet == perSheet) {
      if (!target.newPage()) return result.ok = false, result;
      ++result.pages;
      onSheet = 0;
    }
    if (hooks.applyRow) hooks.applyRow(*rows);
    if (!printOne(onSheet)) return result.ok = false, result;
    ++onSheet;
  }
  return result;
}

}  // namespace op

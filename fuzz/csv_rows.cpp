// The CSV files of batch printing: any bytes opened as a data file and walked row by row, column by column,
// as a print run walks them; each record is also split on its own.

#include "fuzz_support.h"
#include "printing/print_dataset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  op::CsvDataSet::parseRecord(op::fuzz::bytesOf(data, size));
  op::CsvDataSet rows;
  if (!rows.open(op::fuzz::scratchFile(QStringLiteral("rows.csv"), data, size))) return 0;
  const int columns = int(rows.columnNames().size());
  for (rows.first(); !rows.eof(); rows.next()) {
    for (int column = -1; column <= columns; ++column) rows.value(column);
    rows.currentRowPrintable();
  }
  rows.moveTo(rows.rowCount() / 2);
  rows.value(0);
  return 0;
}

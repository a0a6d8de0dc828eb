// Data files of batch printing from external data: any bytes opened as a data file (the reader is chosen by
// content: CSV, .xls, .xlsx, .ods), every sheet listed and walked row by row as the grid and a print run do.

#include "data/data_source.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  op::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QString error;
  auto source = op::data::SourceForFile(op::fuzz::scratchFile(QStringLiteral("orders.dat"), data, size), &error);
  if (!source || !source->open(&error)) return 0;
  for (const QString &table : source->tables(&error)) {
    source->columns(table, &error);
    source->rowCount(table);
    auto rows = source->rows(table, &error);
    int read = 0;
    for (op::data::SourceRow row; rows && read < 10000 && rows->next(row); ++read) {
    }
  }
  source->close();
  return 0;
}

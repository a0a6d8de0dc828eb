// The print record of the history: a header and a block, stored in a history row as text (Base64 when
// isGZip is 0, the storage text of a zlib stream when it is 1). The bytes are read as a record and, as
// the history viewer reads a row, as history text of both forms.

#include "fuzz_support.h"
#include "printing/history_store.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes = op::fuzz::bytesOf(data, size);
  if (const auto record = op::ReadPrintRecord(bytes)) op::ReadPrintBlockItems(record->block);
  const QString text = QString::fromLatin1(bytes);
  for (int isGZip : {0, 1})
    if (const auto record = op::ReadPrintRecord(op::DecodeHistoryText(text, isGZip)))
      op::ReadPrintBlockItems(record->block);
  return 0;
}

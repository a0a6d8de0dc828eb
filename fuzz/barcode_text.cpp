// The barcode encoder's inputs: the first byte picks the symbology (any ordinal, unknown ones included),
// the second the check digit option and method, the rest is the text in UTF-8, as a field or a data row
// gives it. Encoding either refuses the text with a message or gives bars and a report of what was lost.

#include "barcode/barcode_encoder.h"
#include "barcode/barcode_error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const int type = int(int8_t(data[0]));
  const bool checksum = data[1] & 1;
  const auto method = static_cast<op::TQelCheckSumMethod>((data[1] >> 1) % 2);
  const QString text = QString::fromUtf8(op::fuzz::bytesOf(data + 2, size - 2));
  try {
    const op::EncodedBarcode encoded = op::encodeBarcode(type, text, checksum, method);
    encoded.lossReport();
  } catch (const op::BarcodeError &) {
    // refused with a message
  }
  return 0;
}

// The print block: a copy's items as the print cache, print last and the history keep them. A block is
// checked, its items read, copied and scaled, and drawn on a small page as print last draws it.

#include <QImage>
#include <QPainter>

#include "fuzz_support.h"
#include "printing/barcode_print.h"
#include "printing/printblock.h"
#include "printing/renderer.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  op::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QByteArray block = op::fuzz::bytesOf(data, size);
  op::ReadPrintInfo(block);
  const auto items = op::ReadPrintBlockItems(block);
  for (int kind : {op::kColouredText, op::kRotatedText, op::kStretchedImage}) op::BlockHasKind(block, kind);
  op::CopyPrintBlock(block);
  if (!items) return 0;
  QImage page(64, 64, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    op::DrawPrintBlock(block, &painter, 0, op::kDrawAll, 0);
  }
  op::ScalePrintBlock(block, 0.5, 2.0);
  return 0;
}

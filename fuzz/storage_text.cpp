// Base64 and the storage text form, as templates, print records and exchange files keep bytes. Whatever the
// text, decoding never fails, and what was decoded encodes to a text that decodes to the same bytes.

#include <cstdio>
#include <cstdlib>

#include "core/base64.h"
#include "core/compression.h"
#include "fuzz_support.h"

namespace {

void check(bool ok, const char *what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray raw = op::fuzz::bytesOf(data, size);
  const QString text = QString::fromLatin1(raw);
  for (const auto slash : {op::base64::Slash::Keep, op::base64::Slash::Underscore}) {
    const QByteArray bytes = op::base64::decode(raw, slash);
    check(op::base64::decode(op::base64::encode(bytes, slash), slash) == bytes, "base64 does not round-trip");
  }
  const QByteArray stored = op::fromStorageText(text);
  check(op::fromStorageText(op::toStorageText(stored)) == stored, "storage text does not round-trip");
  op::documentFromStorageText(text);
  // The raw bytes as a zlib stream, as compressed history rows and template texts hold them.
  try {
    op::zlibDecompress(raw);
  } catch (const std::exception &) {
    // refused with a message
  }
  return 0;
}

// Template exchange files: any bytes read as a .QEL file, in memory as the import checks them and from disk
// as the import window reads them (header first, then only what the header's checks allowed).

#include "exchange/qel_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  op::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto inMemory = op::exchange::parseQelFile(QByteArrayView(data, qsizetype(size)));
  op::exchange::qelErrorMessage(inMemory);
  const auto fromDisk = op::exchange::readQelFile(op::fuzz::scratchFile(QStringLiteral("template.QEL"), data, size));
  // Both paths must agree on what they accept.
  if (inMemory.ok() != fromDisk.ok()) __builtin_trap();
  return 0;
}

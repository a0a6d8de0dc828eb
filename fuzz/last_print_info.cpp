// LastPrintInfo.dat with its section of Config.ini: the input up to its first NUL byte is the Config.ini
// text (nLeft, nTop and the page), the rest the .dat file, as print last reads them.

#include <cstring>

#include "fuzz_support.h"
#include "printing/last_print_info.h"
#include "printing/printblock.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  op::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const auto *nul = static_cast<const uint8_t *>(std::memchr(data, 0, size));
  const size_t iniSize = nul ? size_t(nul - data) : 0;
  const size_t datStart = nul ? iniSize + 1 : 0;
  const QString ini = op::fuzz::scratchFile(QStringLiteral("Config.ini"), data, iniSize);
  const QString dat = op::fuzz::scratchFile(QStringLiteral("LastPrintInfo.dat"), data + datStart, size - datStart);
  if (const auto info = op::ReadLastPrintInfo(dat, ini)) op::ReadPrintBlockItems(info->block);
  return 0;
}

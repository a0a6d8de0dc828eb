// Config.ini: any bytes read as the profile file, a key written (the lines not written keep their bytes)
// and read back, as the settings dialog does.

#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "core/inifile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString path = op::fuzz::scratchFile(QStringLiteral("Config.ini"), data, size);
  QFile::remove(path + QStringLiteral(".bad"));
  op::IniFile ini(path);
  ini.readString(QStringLiteral("Setup"), QStringLiteral("DbPath"));
  ini.readInteger(QStringLiteral("LastPrintInfo"), QStringLiteral("nLeft"), 0);
  if (!ini.writeString(QStringLiteral("Setup"), QStringLiteral("Fuzz"), QStringLiteral("值 1"))) return 0;
  if (op::IniFile(path).readString(QStringLiteral("setup"), QStringLiteral("FUZZ")) != QStringLiteral("值 1")) {
    std::fprintf(stderr, "a key written is not read back\n");
    std::abort();
  }
  return 0;
}

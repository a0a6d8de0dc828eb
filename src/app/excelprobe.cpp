/*
 * Decides how the program reads Excel workbooks. Config.ini [db] exceltype is used when it is set.
 * Otherwise the test workbook in the data folder is probed, trying ODBC first and then FreeXL,
 * with ODBC as the last resort. The choice is written back to Config.ini on every call.
 */
#include "app/excelprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include "app/appinfo.h"
#include "core/inifile.h"
#include "data/excel_odbc.h"

namespace op::app {
namespace {

// Our own reader: the workbook opens, has sheets and the first one can be selected and measured.
int tryOwnReader(const QString &path) {
  const void *handle = nullptr;
  // Even a failed open may leave a handle, which is closed here.
  if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
    if (handle) freexl_close(handle);
    return kExcelTypeUnknown;
  }
  int result = kExcelTypeUnknown;
  unsigned int version = 0, sheets = 0, rows = 0;
  unsigned short columns = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_VERSION, &version) == FREEXL_OK &&
      freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK && sheets > 0 &&
      freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
      freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
    // Any BIFF version other than 8 is taken as BIFF5.
    result = version == FREEXL_BIFF_VER_8 ? kExcelTypeBiff8 : kExcelTypeBiff5;
  }
  freexl_close(handle);
  return result;
}

}  // namespace

int probeExcelAccess(const QString &path) {
  if (!QFileInfo(path).isFile()) return kExcelTypeUnknown;
  if (data::ReadsFirstSheetThroughOdbc(path)) return kExcelTypeOdbc;
  return tryOwnReader(path);
}

int resolveExcelType(const QString &dataDir, const ExcelProbe &probe) {
  IniFile ini(QDir(dataDir).filePath(kConfigFile));
  int type = ini.readInteger(QStringLiteral("db"), QStringLiteral("exceltype"), kExcelTypeUnknown);
  // A stored value of 0 or less counts as unset, and the probe runs only when one is supplied.
  if (type <= 0 && probe) type = probe(QDir(dataDir).filePath(kProbeWorkbook));
  if (type <= 0) type = kExcelTypeOdbc;
  ini.writeInteger(QStringLiteral("db"), QStringLiteral("exceltype"), type);
  return type;
}

}  // namespace op::app

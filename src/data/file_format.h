#pragma once

#include <QString>

namespace op::data {

// What a data file holds, judged by its bytes and never by its name.
enum class FileFormat {
  Missing,            // no such file, or not readable
  Csv,                // text
  Xls,                // BIFF workbook in a compound file
  Xlsx,               // Office Open XML workbook (zip with xl/workbook.xml)
  Ods,                // OpenDocument spreadsheet (zip with content.xml)
  EncryptedWorkbook,  // a compound file holding an encrypted package: a workbook with a password
  Unknown,
};

FileFormat DetectFileFormat(const QString &path);

}  // namespace op::data

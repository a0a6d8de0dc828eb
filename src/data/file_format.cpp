#include "data/file_format.h"

#include "data/zip_archive.h"

#include <QFile>

namespace op::data {
namespace {

const QByteArray kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// Text has no NUL bytes and few control characters in its first kilobytes.
bool looksLikeText(const QByteArray &start) {
  if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) return true;  // UTF-16: the CSV reader says why not
  int control = 0;
  for (const char c : start) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) return false;
    if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f') ++control;
  }
  return control * 100 <= start.size();
}

FileFormat zipFormat(const QString &path) {
  ZipArchive zip;
  if (!zip.open(path, nullptr)) return FileFormat::Unknown;
  if (zip.contains(QStringLiteral("xl/workbook.xml"))) return FileFormat::Xlsx;
  if (zip.contains(QStringLiteral("content.xml"))) {
    QByteArray mime;
    if (zip.read(QStringLiteral("mimetype"), 200, &mime, nullptr) && !mime.contains("spreadsheet"))
      return FileFormat::Unknown;
    return FileFormat::Ods;
  }
  return FileFormat::Unknown;
}

// An encrypted workbook of the newer format is a compound file whose directory names "EncryptedPackage"
// (stored as UTF-16); the directory sits in the file's first or last sectors in practice.
bool namesEncryptedPackage(QFile &file) {
  QByteArray name;
  for (const char c : QByteArrayLiteral("EncryptedPackage")) {
    name.append(c);
    name.append('\0');
  }
  file.seek(0);
  if (file.read(1 << 20).contains(name)) return true;
  if (file.size() > (1 << 20)) {
    file.seek(file.size() - (1 << 16));
    return file.read(1 << 16).contains(name);
  }
  return false;
}

}  // namespace

FileFormat DetectFileFormat(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return FileFormat::Missing;
  const QByteArray start = file.read(8192);
  if (start.startsWith(kCompoundMagic))
    return namesEncryptedPackage(file) ? FileFormat::EncryptedWorkbook : FileFormat::Xls;
  if (start.startsWith("PK\x03\x04")) {
    file.close();
    return zipFormat(path);
  }
  return looksLikeText(start) ? FileFormat::Csv : FileFormat::Unknown;
}

}  // namespace op::data

#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

struct zip;

namespace op::data {

// A zip file (the container of .xlsx and .ods workbooks) opened read-only through libzip. Entries are
// read whole (small parts such as the workbook's list of sheets) or streamed (the sheets themselves), so a
// large sheet is never inflated into memory at once.
class ZipArchive {
 public:
  ZipArchive() = default;
  ~ZipArchive();
  ZipArchive(const ZipArchive &) = delete;
  ZipArchive &operator=(const ZipArchive &) = delete;

  // False with libzip's reason when the file is not a readable zip file.
  bool open(const QString &path, QString *error);
  bool contains(const QString &name) const;
  // The whole entry, refused (false) when it is missing, damaged or larger than `limit` bytes once inflated.
  bool read(const QString &name, qint64 limit, QByteArray *bytes, QString *error) const;
  // A sequential device over the inflated entry; null with a message when it is missing or damaged.
  std::unique_ptr<QIODevice> stream(const QString &name, QString *error) const;

 private:
  zip *archive_ = nullptr;
};

}  // namespace op::data

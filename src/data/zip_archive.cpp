/*
 * Wraps a read-only libzip archive and looks entries up by name, ignoring case. stream() opens an
 * entry and returns a sequential QIODevice that inflates on each read and closes the entry when
 * destroyed. read() builds on stream() to gather a whole entry in 64 KiB chunks, checking the size
 * limit before and during inflation. The archive handle is null until open() succeeds, and every
 * lookup fails while it is null.
 */
#include "data/zip_archive.h"

#include <zip.h>

namespace op::data {
namespace {

// Reads an entry as it is inflated, with libzip's error kept for the message.
class ZipEntryDevice : public QIODevice {
 public:
  // The device is opened at construction, so callers can read without calling open().
  explicit ZipEntryDevice(zip_file_t *file) : file_(file) { QIODevice::open(QIODevice::ReadOnly); }
  ~ZipEntryDevice() override { zip_fclose(file_); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char *data, qint64 maxSize) override {
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
    // A negative count passes through as QIODevice's failure, and the error string carries
    // libzip's text for the reader's message.
    if (n < 0) setErrorString(QString::fromUtf8(zip_file_strerror(file_)));
    return n;
  }
  qint64 writeData(const char *, qint64) override { return -1; }

 private:
  zip_file_t *file_;
};

}  // namespace

ZipArchive::~ZipArchive() {
  // zip_discard closes the archive without writing anything back.
  if (archive_) zip_discard(archive_);
}

bool ZipArchive::open(const QString &path, QString *error) {
  int code = 0;
  archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (archive_) return true;
  zip_error_t zipError;
  // zip_open gives only a numeric code, which is wrapped in a zip_error_t to get its text.
  zip_error_init_with_code(&zipError, code);
  if (error) *error = QString::fromUtf8(zip_error_strerror(&zipError));
  zip_error_fini(&zipError);
  return false;
}

bool ZipArchive::contains(const QString &name) const {
  return archive_ && zip_name_locate(archive_, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<QIODevice> ZipArchive::stream(const QString &name, QString *error) const {
  zip_file_t *file = archive_ ? zip_fopen(archive_, name.toUtf8().constData(), ZIP_FL_NOCASE) : nullptr;
  if (!file) {
    if (error) *error = QStringLiteral("缺少 %1").arg(name);
    return nullptr;
  }
  return std::make_unique<ZipEntryDevice>(file);
}

bool ZipArchive::read(const QString &name, qint64 limit, QByteArray *bytes, QString *error) const {
  zip_stat_t st;
  if (!archive_ || zip_stat(archive_, name.toUtf8().constData(), ZIP_FL_NOCASE, &st) != 0) {
    if (error) *error = QStringLiteral("缺少 %1").arg(name);
    return false;
  }
  // The stated inflated size is trusted only when libzip reports it. For example, with a limit of
  // 1000000 and a size of 2000000, the entry is refused before anything is inflated.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit)) {
    if (error) *error = QStringLiteral("%1 过大").arg(name);
    return false;
  }
  const std::unique_ptr<QIODevice> device = stream(name, error);
  if (!device) return false;
  bytes->clear();
  char chunk[65536];
  for (;;) {
    const qint64 n = device->read(chunk, sizeof chunk);
    // Zero bytes means the entry is fully read.
    if (n == 0) return true;
    if (n < 0) {
      if (error) *error = QStringLiteral("%1 已损坏: %2").arg(name, device->errorString());
      return false;
    }
    bytes->append(chunk, n);
    // The size is rechecked as data arrives, since the stated size may be absent. The first chunk
    // that passes the limit fails, and the bytes read so far are left in place.
    if (bytes->size() > limit) {
      if (error) *error = QStringLiteral("%1 过大").arg(name);
      return false;
    }
  }
}

}  // namespace op::data

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// Template exchange files (".QEL"): a 761-byte header `TQelFileInfo`, then the template text and the
// custom-data text as UTF-16LE, both in the storage text form exactly as the database keeps them.
namespace op::exchange {

inline constexpr qsizetype kQelHeaderSize = 761;
// The three lengths of the header may add up to at most this many bytes.
inline constexpr qint64 kQelSizeLimit = 8 * 1024 * 1024;
inline constexpr int kQelAppId = 22;
inline const char *const kQelSignature = "348f-12fxcnhjk-0";

// Field offsets and short-string capacities of the header.
namespace qel {
inline constexpr int MainVer = 0, SubVer = 4, HeadLen = 8, DataLen = 12, CustomLen = 16, APPId = 20;
inline constexpr int Title = 24, Dir = 153, ExtInfo1 = 282, ExtInfo2 = 315, CreateDate = 444;
inline constexpr int HasDataBind = 452, BoGZip = 453, BoMd5 = 454, Md5 = 455, FileHeadStr = 488, Recover = 505;
inline constexpr int TitleCapacity = 128, DirCapacity = 128, ExtInfo1Capacity = 32, ExtInfo2Capacity = 128;
inline constexpr int Md5Capacity = 32, FileHeadStrCapacity = 16, RecoverSize = 256;
}  // namespace qel

struct TQelFileInfo {
  qint32 MainVer = 1;
  qint32 SubVer = 0;
  quint32 HeadLen = quint32(kQelHeaderSize);
  quint32 DataLen = 0;
  quint32 CustomLen = 0;
  quint32 APPId = kQelAppId;
  QString Title;
  QString Dir;
  QString ExtInfo1;  // author
  QString ExtInfo2;  // contact
  double CreateDate = 0;
  bool HasDataBind = false;
  bool BoGZip = false;
  bool BoMd5 = false;
  QString Md5;
  QByteArray FileHeadStr = kQelSignature;  // the signature field's bytes, length byte applied

  // HeadLen + DataLen + CustomLen, summed without overflow.
  qint64 declaredSize() const { return qint64(HeadLen) + qint64(DataLen) + qint64(CustomLen); }
  bool hasSignature() const { return FileHeadStr == kQelSignature; }
  // CreateDate as a date and time; invalid when the stored number is not a plausible date.
  QDateTime createDateTime() const;
};

// What an exporter puts into a file: the four boxes of the export window and the two stored texts.
struct QelContent {
  QString title;
  QString category;
  QString author;
  QString contact;
  QString templateText;  // storage text form
  QString customText;    // storage text form, may be empty
  QDateTime created = QDateTime::currentDateTime();
};

// The 761 header bytes of `info`; short strings cut to their capacity in code page 936 bytes.
QByteArray writeHeader(const TQelFileInfo &info);
// The header fields of the first 761 bytes; `bytes` must hold at least that many.
TQelFileInfo readHeader(QByteArrayView bytes);

// The complete file image of an export.
QByteArray buildQelFile(const QelContent &content);

enum class QelError {
  None,
  CannotOpen,   // the file could not be opened or read
  Incomplete,   // shorter than the header or than its lengths say, or a wrong signature
  TooLarge,     // the lengths add up to more than kQelSizeLimit
  ForeignApp,   // APPId is not this program's
  InvalidText,  // the texts are not storage text of a document
};

struct QelFile {
  TQelFileInfo info;
  QString templateText;
  QString customText;
};

struct QelReadResult {
  QelError error = QelError::None;
  QString detail;  // for CannotOpen: the system's reason
  QelFile file;
  bool ok() const { return error == QelError::None; }
};

// Checks made on the header alone, in the order the import window makes them: signature, size limit,
// application, and finally whether the texts fit into `availableBytes` (the real size of the file).
QelError checkHeader(const TQelFileInfo &info, qint64 availableBytes);

// Reads a whole file image held in memory; every length is checked against `bytes` before it is used.
QelReadResult parseQelFile(QByteArrayView bytes);
// Reads a file from disk: the header first, then only as many bytes as the header's checks allowed.
QelReadResult readQelFile(const QString &path);

// Writes `bytes` to a temporary file beside `path` and renames it into place, so a failure leaves no
// half-written file. False with the system's reason in `error`.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// The message the user sees for a refused file (the program's texts).
QString qelErrorMessage(const QelReadResult &result);

}  // namespace op::exchange

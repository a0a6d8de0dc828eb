/*
 * Reads and writes template exchange files: a fixed 761-byte header followed by the template text
 * and the custom-data text, each as 16-bit code units. writeHeader and readHeader map TQelFileInfo
 * to and from the header's byte offsets, and buildQelFile joins a header with the two texts.
 * Reading goes through readHeader, then checkHeader against the real byte count, then
 * parseQelFile. That last step cuts out the two texts that follow the header and accepts them only
 * when they are storage text that decodes to an XML start. qelErrorMessage turns each refusal into
 * the user's message.
 */
#include "exchange/qel_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>

#include "core/base64.h"
#include "core/binaryfields.h"
#include "core/codepage936.h"
#include "core/datetime.h"
#include "core/product.h"

namespace op::exchange {

namespace {

using binary::get;
using binary::put;

// Days since 30 December 1899 of the years 100 to 9999: anything else is not a date.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

QByteArray utf16Bytes(const QString &text) {
  // Two bytes per code unit are written through binary::put, so "AB" gives 4 bytes; no terminator
  // or byte-order mark is added.
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) put<quint16>(bytes.data(), i * 2, text.at(i).unicode());
  return bytes;
}

// Storage text holds only the Base64 alphabet with "_" for "/", "=" padding and line breaks; anything
// else (odd byte counts, other characters) is not a text this program wrote.
std::optional<QString> storageTextFrom(QByteArrayView bytes) {
  // An odd byte count cannot hold whole code units, so it is refused before any unit is read.
  if (bytes.size() % 2 != 0) return std::nullopt;
  QString text(bytes.size() / 2, Qt::Uninitialized);
  QChar *out = text.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const quint16 unit = get<quint16>(bytes.data(), i * 2);
    // Both "/" and "_" are accepted, along with letters, digits, "+", "=", CR and LF. Any other
    // unit, including a space or a zero unit, refuses the whole text.
    const bool allowed = (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') ||
                         unit == '+' || unit == '/' || unit == '_' || unit == '=' || unit == '\r' || unit == '\n';
    if (!allowed) return std::nullopt;
    out[i] = QChar(unit);
  }
  return text;
}

// A stored document decodes to an XML text: its first non-blank character is "<". Only the start is decoded.
bool holdsDocument(const QString &storageText) {
  // Only the first 1024 characters are decoded, which is enough to find the first non-blank byte.
  // A start that decodes to nothing or only to blanks is refused.
  const QByteArray bytes = fromStorageText(storageText.left(1024));
  for (const char c : bytes) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '<';
  }
  return false;
}

void putBool(char *base, int offset, bool value) {
  base[offset] = value ? 1 : 0;
}

}  // namespace

QDateTime TQelFileInfo::createDateTime() const {
  // NaN, infinities and numbers outside the years 100 to 9999 give an invalid QDateTime and never
  // reach fromDateDouble.
  if (!std::isfinite(CreateDate) || CreateDate < kFirstDay || CreateDate > kLastDay) return {};
  return fromDateDouble(CreateDate);
}

QByteArray writeHeader(const TQelFileInfo &info) {
  // The header starts zero-filled, so every byte no field writes, such as the Recover area, stays
  // zero.
  QByteArray header(kQelHeaderSize, '\0');
  char *h = header.data();
  put<qint32>(h, qel::MainVer, info.MainVer);
  put<qint32>(h, qel::SubVer, info.SubVer);
  put<quint32>(h, qel::HeadLen, info.HeadLen);
  put<quint32>(h, qel::DataLen, info.DataLen);
  put<quint32>(h, qel::CustomLen, info.CustomLen);
  put<quint32>(h, qel::APPId, info.APPId);
  binary::putShortString(h, qel::Title, qel::TitleCapacity, info.Title);
  binary::putShortString(h, qel::Dir, qel::DirCapacity, info.Dir);
  binary::putShortString(h, qel::ExtInfo1, qel::ExtInfo1Capacity, info.ExtInfo1);
  binary::putShortString(h, qel::ExtInfo2, qel::ExtInfo2Capacity, info.ExtInfo2);
  put<double>(h, qel::CreateDate, info.CreateDate);
  putBool(h, qel::HasDataBind, info.HasDataBind);
  putBool(h, qel::BoGZip, info.BoGZip);
  putBool(h, qel::BoMd5, info.BoMd5);
  binary::putShortString(h, qel::Md5, qel::Md5Capacity, info.Md5);
  const QByteArray signature = info.FileHeadStr.left(qel::FileHeadStrCapacity);
  // The signature is stored as a length byte followed by at most 16 bytes, with the length byte
  // giving the count actually copied.
  h[qel::FileHeadStr] = char(signature.size());
  std::memcpy(h + qel::FileHeadStr + 1, signature.constData(), size_t(signature.size()));
  return header;
}

TQelFileInfo readHeader(QByteArrayView bytes) {
  Q_ASSERT(bytes.size() >= kQelHeaderSize);
  const char *h = bytes.data();
  TQelFileInfo info;
  info.MainVer = get<qint32>(h, qel::MainVer);
  info.SubVer = get<qint32>(h, qel::SubVer);
  info.HeadLen = get<quint32>(h, qel::HeadLen);
  info.DataLen = get<quint32>(h, qel::DataLen);
  info.CustomLen = get<quint32>(h, qel::CustomLen);
  info.APPId = get<quint32>(h, qel::APPId);
  info.Title = binary::getShortString(h, qel::Title, qel::TitleCapacity);
  info.Dir = binary::getShortString(h, qel::Dir, qel::DirCapacity);
  info.ExtInfo1 = binary::getShortString(h, qel::ExtInfo1, qel::ExtInfo1Capacity);
  info.ExtInfo2 = binary::getShortString(h, qel::ExtInfo2, qel::ExtInfo2Capacity);
  info.CreateDate = get<double>(h, qel::CreateDate);
  info.HasDataBind = h[qel::HasDataBind] != 0;
  info.BoGZip = h[qel::BoGZip] != 0;
  info.BoMd5 = h[qel::BoMd5] != 0;
  info.Md5 = binary::getShortString(h, qel::Md5, qel::Md5Capacity);
  // The signature compares with its length byte: a longer or shorter length never matches.
  const int length = static_cast<unsigned char>(h[qel::FileHeadStr]);
  // A length byte above 16 never makes the read run past the field: the 17 bytes starting at the
  // length byte are kept instead, so only header bytes are compared.
  info.FileHeadStr = length <= qel::FileHeadStrCapacity
                         ? QByteArray(h + qel::FileHeadStr + 1, length)
                         : QByteArray(h + qel::FileHeadStr, qel::FileHeadStrCapacity + 1);
  return info;
}

QByteArray buildQelFile(const QelContent &content) {
  const QByteArray templateBytes = utf16Bytes(content.templateText);
  const QByteArray customBytes = utf16Bytes(content.customText);
  TQelFileInfo info;
  // Lengths are byte counts. A 100-character template gives DataLen 200, and with an empty custom
  // text the file is 761 + 200 = 961 bytes. HeadLen, both versions, APPId and the signature keep
  // TQelFileInfo's defaults.
  info.DataLen = quint32(templateBytes.size());
  info.CustomLen = quint32(customBytes.size());
  info.Title = content.title;
  info.Dir = content.category;
  info.ExtInfo1 = content.author;
  info.ExtInfo2 = content.contact;
  info.CreateDate = toDateDouble(content.created);
  QByteArray image = writeHeader(info);
  image.reserve(image.size() + templateBytes.size() + customBytes.size());
  image += templateBytes;
  image += customBytes;
  return image;
}

QelError checkHeader(const TQelFileInfo &info, qint64 availableBytes) {
  // The order decides which error a file gets. A wrong signature reports Incomplete even when the
  // sizes are also wrong, and a size over the limit is reported before the application is checked.
  if (!info.hasSignature()) return QelError::Incomplete;
  if (info.declaredSize() > kQelSizeLimit) return QelError::TooLarge;
  if (info.APPId != quint32(kQelAppId)) return QelError::ForeignApp;
  // The texts start at byte 761 whatever HeadLen says; both must lie inside the file.
  const qint64 textsEnd = kQelHeaderSize + qint64(info.DataLen) + qint64(info.CustomLen);
  // Both ends are checked because HeadLen may differ from 761. For example, with HeadLen 761,
  // DataLen 200 and CustomLen 0, a 900-byte file fails because 961 exceeds 900.
  if (info.declaredSize() > availableBytes || textsEnd > availableBytes) return QelError::Incomplete;
  return QelError::None;
}

QelReadResult parseQelFile(QByteArrayView bytes) {
  QelReadResult result;
  // readHeader reads every header offset, so it must not see fewer than 761 bytes.
  if (bytes.size() < kQelHeaderSize) {
    result.error = QelError::Incomplete;
    return result;
  }
  result.file.info = readHeader(bytes);
  const TQelFileInfo &info = result.file.info;
  result.error = checkHeader(info, bytes.size());
  if (!result.ok()) return result;
  // checkHeader has already ensured that 761 + DataLen + CustomLen fits in `bytes`, so both slices
  // lie inside it.
  const auto templateText = storageTextFrom(bytes.sliced(kQelHeaderSize, info.DataLen));
  const auto customText = storageTextFrom(bytes.sliced(kQelHeaderSize + info.DataLen, info.CustomLen));
  // The template must decode to a document. The custom text may be empty, but when present it must
  // decode to one too. An empty template yields an empty text, which holdsDocument refuses.
  if (!templateText || !customText || !holdsDocument(*templateText) ||
      (!customText->isEmpty() && !holdsDocument(*customText))) {
    result.error = QelError::InvalidText;
    return result;
  }
  result.file.templateText = *templateText;
  result.file.customText = *customText;
  return result;
}

QelReadResult readQelFile(const QString &path) {
  QelReadResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QelError::CannotOpen;
    result.detail = file.errorString();
    return result;
  }
  const qint64 size = file.size();
  // The header is read alone first, so its lengths are checked against the file's size before any
  // larger read.
  const QByteArray header = file.read(kQelHeaderSize);
  if (header.size() < kQelHeaderSize) {
    result.error = QelError::Incomplete;
    return result;
  }
  result.file.info = readHeader(header);
  result.error = checkHeader(result.file.info, size);
  if (!result.ok()) return result;
  // Only what the header announced, and never more than the size limit allows.
  const TQelFileInfo &info = result.file.info;
  // Reading again from the start hands parseQelFile a full image, and parseQelFile repeats the
  // header checks against the bytes actually read. A file that shrank after its size was taken
  // fails as Incomplete.
  const qint64 wanted = std::max<qint64>(info.declaredSize(), kQelHeaderSize + qint64(info.DataLen) + info.CustomLen);
  file.seek(0);
  const QByteArray image = file.read(wanted);
  if (image.size() < wanted) {
    result.error = QelError::Incomplete;
    return result;
  }
  return parseQelFile(image);
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
  QSaveFile file(path);
  // The error text is taken before cancelWriting, and the cancelled QSaveFile leaves the file at
  // `path` as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

QString qelErrorMessage(const QelReadResult &result) {
  switch (result.error) {
    case QelError::None:
      return {};
    case QelError::CannotOpen:
      return QStringLiteral("无法打开模板文件!\r\n") + result.detail;
    case QelError::Incomplete:
      return QStringLiteral("读取模板不完整!");
    case QelError::TooLarge:
      return QStringLiteral("文件过大,无法打开\r\n能够读取最大的模板: 8M =") + QString::number(kQelSizeLimit) +
             QStringLiteral("字节");
    case QelError::ForeignApp:
      return QStringLiteral("不是") + productName() + QStringLiteral("使用的模板");
    case QelError::InvalidText:
      return QStringLiteral("模板文件中的数据已损坏，无法导入!");
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

}  // namespace op::exchange

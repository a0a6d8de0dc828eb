/*
 * Keeps a picture field's image as JPEG bytes and decodes it to a QImage only when asked. The
 * picture can be set from raw bytes, a file, storage text or a bound file name. Each change
 * signals pictureChanged, then changed. For printing, the picture is turned by quarter turns of
 * the field's rotation, re-encoded when turned, and sent as storage text in one image item.
 */
#include "controls/image.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include "core/base64.h"
#include "document/class_registry.h"
#include "document/edit_panels.h"
#include "document/field_print.h"
#include "document/picture_limits.h"
#include "document/printitem.h"

namespace op {

namespace {

// This is a function-local static, so the setting exists before any field is built. An empty value
// means it was never set.
QString &programFolderSetting() {
  static QString folder;
  return folder;
}

bool isJpeg(const QByteArray &bytes) {
  return bytes.startsWith("\xFF\xD8");
}

}  // namespace

void TPCostomImage::setProgramFolder(const QString &folder) {
  programFolderSetting() = folder;
}

QString TPCostomImage::programFolder() {
  const QString &folder = programFolderSetting();
  return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

TPCostomImage::TPCostomImage(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomImage, TPImageDesigned, TPImagePrintData>()) {
  setGeometry(QRect(0, 0, 105, 105));
  // A missing default file leaves the new field empty. A present but unreadable file has the same
  // effect, because loadFile's result is dropped.
  const QString defaultPicture = QDir(programFolder()).filePath(QStringLiteral("res/Default.jpg"));
  if (QFileInfo::exists(defaultPicture)) loadFile(defaultPicture);
}

const QImage &TPCostomImage::picture() const {
  // The decode is lazy. If the stored bytes fail to decode, picture_ stays null and the decode is
  // tried again on the next call.
  if (picture_.isNull() && !jpeg_.isEmpty()) picture_.loadFromData(jpeg_, "JPEG");
  return picture_;
}

bool TPCostomImage::setPictureBytes(const QByteArray &bytes) {
  // Any problem reported by pictureSizeProblem rejects the bytes before any decoding is attempted.
  if (!pictureSizeProblem(bytes).isEmpty()) return false;
  if (isJpeg(bytes)) {
    // A JPEG stream is kept byte for byte, so saving a template does not recompress it.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "JPEG");
    QImage decoded;
    // A stream with the JPEG prefix that fails to decode returns false. It is not retried with the
    // other decoders.
    if (!reader.read(&decoded)) return false;
    jpeg_ = bytes;
    picture_ = decoded;
    emit pictureChanged();
    emit changed();
    return true;
  }
  QImage image;
  // Empty bytes return false here without clearing the picture, so storage text that decodes to
  // nothing never removes an image.
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return false;
  return setPicture(image);
}

bool TPCostomImage::setPicture(const QImage &image) {
  if (image.isNull()) return false;
  const QByteArray jpeg = jpegBytes(image);
  if (jpeg.isEmpty()) return false;
  jpeg_ = jpeg;
  // Only the JPEG bytes are kept. The decoded copy is dropped, and picture() rebuilds it from
  // those bytes on demand.
  picture_ = QImage();
  emit pictureChanged();
  emit changed();
  return true;
}

bool TPCostomImage::loadFile(const QString &path) {
  QFile file(path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return false;
  return setPictureBytes(file.readAll());
}

void TPCostomImage::clearPicture() {
  if (jpeg_.isEmpty()) return;
  jpeg_.clear();
  picture_ = QImage();
  emit pictureChanged();
  emit changed();
}

QString TPCostomImage::imageData() const {
  return jpeg_.isEmpty() ? QString() : toStorageText(jpeg_);
}

bool TPCostomImage::setImageData(const QString &text) {
  return setPictureBytes(fromStorageText(text));
}

void TPCostomImage::setStretch(bool on) {
  if (on == stretch_) return;
  stretch_ = on;
  emit changed();
}

void TPCostomImage::setBindValue(const QString &value) {
  const QString name = value.trimmed();
  // Clearing happens before the suffix test. For example, "none.txt" (8 characters) drops the
  // picture and loads nothing, while a value of three characters or fewer keeps the picture.
  if (name.size() > 3) clearPicture();
  const QString suffix = QFileInfo(name).suffix();
  if (suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
      suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
    if (QFileInfo::exists(name)) {
      loadFile(name);
    } else {
      // Example: \img\a.jpg, not found as given, becomes /img/a.jpg, then img/a.jpg, and is looked
      // up inside the program folder.
      QString relative = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
      if (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
      const QString inProgramFolder = QDir(programFolder()).filePath(relative);
      if (QFileInfo::exists(inProgramFolder)) loadFile(inProgramFolder);
    }
  }
  bindValue_ = value;
}

QImage turnedPicture(const QImage &picture, int angle) {
  // QTransform turns clockwise on the y-down page; the angles count counter-clockwise.
  switch (angle / 900) {
    case 1:
      return picture.transformed(QTransform().rotate(270));
    case 2:
      return picture.transformed(QTransform().rotate(180));
    case 3:
      return picture.transformed(QTransform().rotate(90));
    default:
      return picture;
  }
}

void TPImageDesigned::SetBindName(const QString &name) {
  // While bindType is still -1, the name is dropped.
  if (image_.bindType != -1) image_.bindName = name;
}

const PropertyTable &TPImageDesigned::publishedProperties() const {
  using T = TPImageDesigned;
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .placement()
          .picture(QStringLiteral("ImageData"), &T::ImageData, &T::SetImageData)
          .names()
          .boolean(QStringLiteral("PAutoSize"), &T::PAutoSize, &T::SetPAutoSize)
          .integer(QStringLiteral("FontExtStyle"), &T::GetFontExtStyle, &T::SetFontExtStyle)
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPImagePrintData::GetPrinteData(int idx) {
  if (idx != 0 || !image_.hasPicture()) return nullptr;
  const int angle = image_.fontExtStyle();
  QByteArray jpeg = image_.pictureJpeg();
  // Only quarters 1 to 3 re-encode. Any other angle sends the stored JPEG bytes untouched, and a
  // failed re-encode yields no item.
  if (angle / 900 >= 1 && angle / 900 <= 3) {
    jpeg = jpegBytes(turnedPicture(image_.picture(), angle));
    if (jpeg.isEmpty()) return nullptr;
  }
  auto item = std::make_unique<PrintItem>();
  const ItemFont font = itemFontOf(image_);
  FillItemHeader(*item, &font);
  const ControlGeometry geometry = controlGeometryOf(image_);
  item->BaseRect = ControlBaseRect(&geometry);
  // The turn is already applied to the bytes, so the item carries no font extension. The angle
  // still goes to ControlPrintRect.
  item->HasFontExt = false;
  item->PrintType = kPrintImage;
  item->PrintRect = ControlPrintRect(&geometry, angle);
  item->BoStretch = image_.stretch();
  SetItemText(*item, toStorageText(jpeg));
  return item;
}

void registerImageClass() {
  registerFieldClass<TQELImage>(QStringLiteral("TQELImage"));
}

}  // namespace op

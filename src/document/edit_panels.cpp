/*
 * Implements the template's document object: the property table the reader uses to set its values
 * by name, and its background picture. The picture is held in three members that always change
 * together: jpeg_ (the stored bytes), picture_ (decoded pixels) and pictureSize_. setPictureBytes,
 * setPicture and clearPicture each leave them consistent and emit pictureChanged on a change. JPEG
 * input is kept as bytes with only its header read, and picture() decodes it on first use.
 */
#include "document/edit_panels.h"

#include <QBuffer>
#include <QImageReader>

#include "core/base64.h"
#include "document/picture_limits.h"

namespace op {

TEditPanels::TEditPanels(QObject *parent) : QObject(parent) {}

const PropertyTable &TEditPanels::publishedProperties() const {
  using T = TEditPanels;
  // Built once and shared by every instance. Its order matches the order documents list properties
  // in, so the reader's next-descriptor guess usually hits; in another order reading still works
  // through findProperty, only slower.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .text(QStringLiteral("Name"), &T::Name, &T::SetName)
          .integer(QStringLiteral("Tag"), &T::Tag, &T::SetTag)
          .boolean(QStringLiteral("AlignWithMargins"), &T::AlignWithMargins, &T::SetAlignWithMargins)
          .integer(QStringLiteral("Left"), &T::Left, &T::SetLeft)
          .integer(QStringLiteral("Top"), &T::Top, &T::SetTop)
          .integer(QStringLiteral("Width"), &T::Width, &T::SetWidth)
          .integer(QStringLiteral("Height"), &T::Height, &T::SetHeight)
          .integer(QStringLiteral("Cursor"), &T::Cursor, &T::SetCursor)
          .text(QStringLiteral("Hint"), &T::Hint, &T::SetHint)
          .enumeration(QStringLiteral("HelpType"), {QStringLiteral("htKeyword"), QStringLiteral("htContext")},
                       &T::GetHelpType, &T::SetHelpType)
          .text(QStringLiteral("HelpKeyword"), &T::HelpKeyword, &T::SetHelpKeyword)
          .integer(QStringLiteral("HelpContext"), &T::HelpContext, &T::SetHelpContext)
          .boolean(QStringLiteral("ParentCustomHint"), &T::ParentCustomHint, &T::SetParentCustomHint)
          .text(QStringLiteral("Title"), &T::Title, &T::SetTitle)
          .picture(QStringLiteral("ImageData"), &T::ImageData, &T::SetImageData)
          .text(QStringLiteral("DBID"), &T::DBID, &T::SetDBID)
          .build();
  return table;
}

void TEditPanels::SetTitle(const QString &title) {
  title_ = title;
  // Emitted on every call, even when the title is unchanged.
  emit titleChanged(title_);
}

QString TEditPanels::ImageData() const {
  return jpeg_.isEmpty() ? QString() : toStorageText(jpeg_);
}

void TEditPanels::SetImageData(const QString &text) {
  const QByteArray bytes = fromStorageText(text);
  // Text decoding to more than 7 bytes can still end with no picture, when setPictureBytes finds a
  // size problem or unreadable bytes.
  if (bytes.size() > 7)
    setPictureBytes(bytes);
  else
    clearPicture();
}

namespace {
bool isJpeg(const QByteArray &bytes) {
  return bytes.startsWith("\xFF\xD8");
}
}  // namespace

void TEditPanels::setPictureBytes(const QByteArray &bytes) {
  // Any reason from pictureSizeProblem clears the picture before a decoder sees the bytes.
  if (!pictureSizeProblem(bytes).isEmpty()) {
    clearPicture();
    return;
  }
  if (isJpeg(bytes)) {
    // A JPEG stream is kept as it is; its header tells the size, the pixels are decoded when needed.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "JPEG");
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
      clearPicture();
      return;
    }
    // Resetting the decoded image makes picture() decode the new bytes instead of returning the
    // old pixels.
    picture_ = QImage();
    jpeg_ = bytes;
    pictureSize_ = size;
    emit pictureChanged();
    return;
  }
  // Other formats are decoded now and re-encoded by setPicture, so ImageData always stores JPEG.
  QImage image;
  if (!image.loadFromData(bytes)) {
    clearPicture();
    return;
  }
  setPicture(image);
}

void TEditPanels::setPicture(const QImage &image) {
  if (image.isNull()) {
    clearPicture();
    return;
  }
  jpeg_ = jpegBytes(image);
  picture_ = image;
  pictureSize_ = image.size();
  emit pictureChanged();
}

void TEditPanels::clearPicture() {
  // Clearing an empty picture emits nothing.
  if (picture_.isNull() && jpeg_.isEmpty()) return;
  picture_ = QImage();
  jpeg_.clear();
  pictureSize_ = QSize();
  emit pictureChanged();
}

const QImage &TEditPanels::picture() const {
  // If decoding fails, picture_ stays null and the next call tries again.
  if (picture_.isNull() && !jpeg_.isEmpty()) picture_.loadFromData(jpeg_, "JPEG");
  return picture_;
}

QSize TEditPanels::designSize() const {
  // With Width 800 and Height 0, the picture's size is used instead.
  if (width_ > 0 && height_ > 0) return QSize(width_, height_);
  return pictureSize_;
}

QSize TEditPanels::panelSize() const {
  // A default QSize is invalid, so until a surface sets a size this follows designSize().
  return panelSize_.isValid() ? panelSize_ : designSize();
}

QByteArray jpegBytes(const QImage &image) {
  QByteArray bytes;
  if (image.isNull()) return bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes;
}

}  // namespace op

/*
 * A settings page for fields with IQelImageDesign that browses a picture folder. setFolder records
 * the folder, then lists its subfolders and shows its JPG, JPEG and BMP files as thumbnails.
 * Activating a folder item calls setFolder with the path stored under kPathRole; clicking a
 * thumbnail loads that file into the field and calls written(). The first fill opens the program's
 * image folder unless a folder is already set, and later fills keep the folder the user reached.
 */
#include "designer/page_image_library.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "controls/image.h"

namespace op {

namespace {

constexpr int kThumbnail = 100;
constexpr int kGap = 10;
constexpr int kPathRole = Qt::UserRole + 1;

// The picture scaled to fit the thumbnail square, decoded at that size where the format allows.
QPixmap thumbnailOf(const QString &path) {
  QImageReader reader(path);
  // When the reader can tell the size without decoding, the picture is decoded straight at
  // thumbnail size, e.g. 400 × 200 becomes 100 × 50. Otherwise it is decoded whole and then
  // scaled, and a file that cannot be read gives a null pixmap.
  QSize size = reader.size();
  if (size.isValid()) {
    reader.setQuality(25);  // thumbnails: the fast decoder path is good enough
    reader.setScaledSize(size.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio));
    return QPixmap::fromImage(reader.read());
  }
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio));
}

}  // namespace

ImageLibraryPage::ImageLibraryPage(QWidget *parent)
    : SettingsPage(parent),
      path_(new QLabel(this)),
      folders_(new QListWidget(this)),
      thumbnails_(new QListWidget(this)),
      open_(new QPushButton(QStringLiteral("打开目录"), this)) {
  path_->setWordWrap(true);
  folders_->setMaximumHeight(110);
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setIconSize(QSize(kThumbnail, kThumbnail));
  // Each grid cell is the thumbnail plus a 10 pixel gap in width, with room in height for two
  // lines of file name under the picture.
  thumbnails_->setGridSize(QSize(kThumbnail + kGap, kThumbnail + kGap + 2 * fontMetrics().height()));
  thumbnails_->setSpacing(kGap / 2);
  thumbnails_->setResizeMode(QListView::Adjust);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setWordWrap(true);
  thumbnails_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  thumbnails_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto *top = new QHBoxLayout;
  top->addWidget(path_, 1);
  top->addWidget(open_);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(folders_);
  layout->addWidget(thumbnails_, 1);

  connect(folders_, &QListWidget::itemActivated, this, &ImageLibraryPage::folderChosen);
  connect(thumbnails_, &QListWidget::itemClicked, this, &ImageLibraryPage::pictureChosen);
  // The "打开目录" button asks the desktop to open the current folder.
  connect(open_, &QPushButton::clicked, this, [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder_)); });
}

bool ImageLibraryPage::accepts(QelField &field) const { return designOf<IQelImageDesign>(&field); }

// The library is read when the page is first shown for a picture field, not when the window opens.
void ImageLibraryPage::fill() {
  if (!listed_) setFolder(folder_.isEmpty() ? TPCostomImage::programFolder() + QStringLiteral("/image") : folder_);
}

void ImageLibraryPage::setFolder(const QString &folder) {
  folder_ = QDir::cleanPath(folder);
  listed_ = true;
  path_->setText(QDir::toNativeSeparators(folder_));
  listFolders();
  listPictures();
}

void ImageLibraryPage::listFolders() {
  folders_->clear();
  QDir dir(folder_);
  // Outside the file-system root, a ".." entry leads to the parent folder; subfolders follow in
  // case-insensitive name order.
  if (!dir.isRoot()) {
    auto *up = new QListWidgetItem(QStringLiteral(".."), folders_);
    up->setData(kPathRole, QFileInfo(folder_).absolutePath());
  }
  for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto *item = new QListWidgetItem(sub.fileName(), folders_);
    item->setData(kPathRole, sub.absoluteFilePath());
  }
}

void ImageLibraryPage::listPictures() {
  thumbnails_->clear();
  const QStringList filters = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.bmp")};
  const QFileInfoList files = QDir(folder_).entryInfoList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
  // Each picture is decoded for its thumbnail while the folder is being listed.
  for (const QFileInfo &file : files) {
    auto *item = new QListWidgetItem(QIcon(thumbnailOf(file.absoluteFilePath())), file.fileName(), thumbnails_);
    item->setData(kPathRole, file.absoluteFilePath());
    item->setForeground(Qt::blue);
    item->setToolTip(file.absoluteFilePath());
  }
}

void ImageLibraryPage::folderChosen(QListWidgetItem *item) {
  if (item) setFolder(item->data(kPathRole).toString());
}

void ImageLibraryPage::pictureChosen(QListWidgetItem *item) {
  IQelImageDesign *image = design<IQelImageDesign>();
  if (!item || !image) return;
  image->LoadImageFile(item->data(kPathRole).toString());
  written();
}

}  // namespace op

#pragma once

#include "designer/settings_page.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace op {

// "图片库": thumbnails of the picture files (*.jpg, *.jpeg, *.bmp) of a folder, sorted by name; clicking one
// loads it into the picture field. The folder starts as "image" under the program folder; the folder list
// above the thumbnails goes to the parent folder or into a subfolder, and "打开目录" opens the folder in the
// system's file browser.
class ImageLibraryPage : public SettingsPage {
  Q_OBJECT

 public:
  explicit ImageLibraryPage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("图片库"); }
  bool accepts(QelField &field) const override;

  QString folder() const { return folder_; }
  // Shows the pictures of `folder`.
  void setFolder(const QString &folder);

  QListWidget *folders() const { return folders_; }
  QListWidget *thumbnails() const { return thumbnails_; }
  QPushButton *openFolderButton() const { return open_; }

 protected:
  void fill() override;

 private:
  void listFolders();
  void listPictures();
  void folderChosen(QListWidgetItem *item);
  void pictureChosen(QListWidgetItem *item);

  QString folder_;
  bool listed_ = false;
  QLabel *path_;
  QListWidget *folders_;
  QListWidget *thumbnails_;
  QPushButton *open_;
};

}  // namespace op

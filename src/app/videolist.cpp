/*
 * Turns the tutorial videos in the data folder into a panel of numbered links. findTutorialVideos
 * lists the files; setVideos rebuilds the panel's rows from such a list. Activating a link
 * re-emits that row's path through videoActivated.
 */
#include "app/videolist.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "app/appinfo.h"
#include "app/icons.h"

namespace op::app {

QStringList findTutorialVideos(const QString &dataDir) {
  // The folder name comes from kVideoFolder, joined to dataDir; a folder that does not exist ends
  // the search with an empty list.
  const QDir folder(QDir(dataDir).filePath(kVideoFolder));
  if (!folder.exists()) return {};
  QStringList paths;
  // Only readable plain files with either extension are kept, ordered by name without regard to
  // case, so "B.mp4" comes before "c.wmv".
  const auto entries = folder.entryInfoList({QStringLiteral("*.wmv"), QStringLiteral("*.mp4")},
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo &entry : entries) paths << entry.absoluteFilePath();
  return paths;
}

VideoTutorialPanel::VideoTutorialPanel(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(5);
  // The stretch stays as the last item of the layout. setVideos keeps it there and inserts rows in
  // front of it, so the rows stack at the top of the panel.
  layout->addStretch();
}

void VideoTutorialPanel::setVideos(const QStringList &paths) {
  videos_ = paths;
  auto *box = static_cast<QVBoxLayout *>(layout());
  while (box->count() > 1) delete box->takeAt(0)->widget();
  for (int n = 0; n < paths.size(); ++n) {
    const QString &path = paths[n];
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(row);
    icon->setPixmap(appIcon(QStringLiteral("video")).pixmap(20, 20));
    icon->setFixedSize(20, 20);
    auto *link = new QLabel(row);
    // The href is the file URL, HTML-escaped; the visible text numbers the rows from 1, so the
    // third path shows as "(3.) name".
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">(%2.) %3</a>")
                      .arg(QUrl::fromLocalFile(path).toString().toHtmlEscaped())
                      .arg(n + 1)
                      .arg(QFileInfo(path).fileName().toHtmlEscaped()));
    link->setToolTip(QStringLiteral("查看视频教程\r\n") + path);
    QFont font = link->font();
    font.setPointSize(9);
    link->setFont(font);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The path is captured by value, so each link reports its own file after the loop has moved
    // on.
    connect(link, &QLabel::linkActivated, this, [this, path] { emit videoActivated(path); });
    line->addWidget(icon);
    line->addWidget(link, 1);
    box->insertWidget(box->count() - 1, row);
  }
}

}  // namespace op::app

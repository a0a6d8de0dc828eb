#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;
class QTabWidget;

namespace op {

class QelField;
class SettingsPage;

// The right-hand panel of the design window (278 pixels wide) with the settings pages on tabs. It shows at most
// one page, the one for the current field, filled from it; fields without a page hide the panel, and so does
// deleting the shown field.
//
//   SettingsPanel panel;
//   panel.showFor(field);   // on every selection change; nullptr hides the panel
//   connect(&panel, &SettingsPanel::changed, ...);   // a page wrote into the field: undo snapshot, modified
//
// Pages in tab order: "流水号", "条码", "直线", "多边型", "图片库", "快递单数据保存选项". A field takes the first page
// that accepts it, so barcodes, lines, shapes and pictures get their own page and every other field with a role number
// the role page. insertPage() adds pages of other kinds ahead of the role page.
class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsPanel(QWidget *parent = nullptr);

  // Shows and fills the page for `field`; answers it, or nullptr (panel hidden) when the field has none.
  SettingsPage *showFor(QelField *field);
  void hidePages();
  SettingsPage *currentPage() const { return current_; }
  const QList<SettingsPage *> &pages() const { return pages_; }
  void insertPage(int position, SettingsPage *page);

 signals:
  void changed();

 private:
  QScrollArea *scrollerOf(SettingsPage *page);

  QTabWidget *tabs_;
  QList<SettingsPage *> pages_;
  SettingsPage *current_ = nullptr;
  QMetaObject::Connection fieldGone_;
};

// The serial, barcode, line, shape, picture library and role pages, in tab order, parented to `parent`.
QList<SettingsPage *> createSettingsPages(QWidget *parent);
// The first of `pages` that accepts `field`, or nullptr.
SettingsPage *settingsPageFor(QelField *field, const QList<SettingsPage *> &pages);

}  // namespace op

/*
 * Builds the fixed set of settings pages, picks the first page that accepts a field, and hosts
 * that one page on the panel's tab widget. The panel keeps every page in pages_, but at most one
 * is on the tabs at a time. showFor() first clears everything through hidePages(), asks
 * settingsPageFor() for a page, fills it, wraps it in a scroll area and watches the field's
 * destroyed signal so that deleting the field hides the panel again. Every page's changed() is
 * forwarded as the panel's own changed().
 */
#include "designer/settings_pages.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "designer/page_barcode.h"
#include "designer/page_image_library.h"
#include "designer/page_line.h"
#include "designer/page_role.h"
#include "designer/page_serial.h"
#include "designer/page_shape.h"

namespace op {

namespace {

constexpr int kPanelWidth = 278;

}  // namespace

// The list order is both the tab order and the matching order: settingsPageFor() stops at the
// first page that accepts, so an earlier page wins over a later one that would also take the
// field.
QList<SettingsPage *> createSettingsPages(QWidget *parent) {
  return {new SerialPage(parent), new BarcodePage(parent),      new LinePage(parent),
          new ShapePage(parent),  new ImageLibraryPage(parent), new RolePage(parent)};
}

SettingsPage *settingsPageFor(QelField *field, const QList<SettingsPage *> &pages) {
  // A null field gets no page without any page being asked; an empty list also ends in nullptr.
  if (!field) return nullptr;
  for (SettingsPage *page : pages)
    if (page->accepts(*field)) return page;
  return nullptr;
}

SettingsPanel::SettingsPanel(QWidget *parent) : QWidget(parent), tabs_(new QTabWidget(this)) {
  setFixedWidth(kPanelWidth);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
  // Passing the current size as the position appends, so pages_ keeps the createSettingsPages()
  // order; hidePages() then leaves the panel hidden until the first showFor().
  for (SettingsPage *page : createSettingsPages(this)) insertPage(int(pages_.size()), page);
  hidePages();
}

// Each page sits in a scroll area of its own, so a tall page stays usable in a short window.
QScrollArea *SettingsPanel::scrollerOf(SettingsPage *page) {
  // A wrapped page sits in the scroll area's viewport, so its grandparent is the scroll area; that
  // one is reused instead of building a new area on every showFor().
  auto *scroller = qobject_cast<QScrollArea *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
  if (scroller && scroller->widget() == page) return scroller;
  scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  // The horizontal bar is switched off and the page is resized with the area, so a page only ever
  // scrolls vertically within the fixed panel width.
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setWidget(page);
  return scroller;
}

void SettingsPanel::insertPage(int position, SettingsPage *page) {
  page->hide();
  // The position is clamped to 0..size: -1 puts the page first and any large value appends; with
  // six pages, 5 puts a new page just ahead of the sixth.
  pages_.insert(qBound(0, position, int(pages_.size())), page);
  connect(page, &SettingsPage::changed, this, &SettingsPanel::changed);
}

void SettingsPanel::hidePages() {
  // The old field's destroyed connection is cut first, so that field's later deletion cannot hide
  // a panel that is by then showing another field.
  disconnect(fieldGone_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (SettingsPage *page : pages_) {
    // Each page is detached, so no page keeps pointing at a field that is no longer shown.
    page->setField(nullptr);
    page->hide();
  }
  current_ = nullptr;
  hide();
}

SettingsPage *SettingsPanel::showFor(QelField *field) {
  // Every call starts from the empty, hidden state, which is what keeps at most one page on the
  // tabs.
  hidePages();
  SettingsPage *page = settingsPageFor(field, pages_);
  if (!page) return nullptr;
  // The page is filled before it is shown, and setField() raises the loading flag, so filling does
  // not write back into the field or emit changed().
  page->setField(field);
  tabs_->addTab(scrollerOf(page), page->caption());
  page->show();
  current_ = page;
  // The connection is kept in fieldGone_ so the next hidePages() can cut it.
  fieldGone_ = connect(field, &QObject::destroyed, this, &SettingsPanel::hidePages);
  show();
  return page;
}

}  // namespace op

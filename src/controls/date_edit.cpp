/*
 * Implements the date edit. buildStyle fills three lists (a 101-year window, months 1 to 12, days
 * 1 to 31) with texts for the current style and clears their selections. relayout sizes and places
 * the lists from the font and the panel width. The date is the three selections together: setDate
 * selects by number, and chooseItem selects by index and refuses any impossible combination. Both
 * then push the date to subscribers that have a Date property. The property object exposes
 * offsets, print flags, style and link, and the print data emits one text item per list, turned
 * with FontExtStyle.
 */
#include "controls/date_edit.h"

#include <QFont>
#include <QFontMetrics>

#include "core/messagesink.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

namespace {

// A function-local static whose default is an invalid QDate, so today() reads the clock until a
// test sets a valid date.
QDate &todayOverride() {
  static QDate date;
  return date;
}

// Width of the mark beside each list and side of the square Now button, in pixels. kYearCount is
// the length of the year list.
constexpr int kMarkWidth = 20;
constexpr int kButtonSize = 20;
constexpr int kYearCount = 101;

}  // namespace

QDate TPCustomDateEdit::today() {
  return todayOverride().isValid() ? todayOverride() : QDate::currentDate();
}

void TPCustomDateEdit::setTodayForTesting(const QDate &date) {
  todayOverride() = date;
}

TPCustomDateEdit::TPCustomDateEdit(QObject *owner)
    : QelElementField(owner, defaultParts<TPCustomDateEdit, TPDateEditDesigned, TPDateEditPrintData>()) {
  // Default 284×30 panel. buildStyle runs here, and since BoNow starts true the new edit already
  // selects today. Later geometry and font changes re-run relayout.
  setGeometry(QRect(0, 0, 284, 30));
  buildStyle();
  connect(this, &QelField::geometryChanged, this, &TPCustomDateEdit::relayout);
  connect(this, &QelField::fontChanged, this, &TPCustomDateEdit::relayout);
}

void TPCustomDateEdit::setDateStyle(DateStyle style) {
  // Out-of-range styles and the current style are ignored, so the lists are rebuilt, and the
  // selection lost, only on a real change.
  if (style < DateStyle::DSCNNum || style > DateStyle::DSCNSTDChar || style == style_) return;
  style_ = style;
  buildStyle();
}

void TPCustomDateEdit::buildStyle() {
  // The year list starts three years before today's year but never before 2000. For a year Y of
  // 2003 or later it runs Y-3 to Y+97; otherwise it runs 2000 to 2100.
  const int firstYear = qMax(today().year() - 3, 2000);
  // Every list is emptied and unselected, and its position comes from the style. Without BoNow,
  // date() therefore gives its fallback until a date is set or chosen.
  for (int part = 0; part < 3; ++part) {
    DateList &list = lists_[part];
    list.texts.clear();
    list.numbers.clear();
    list.selected = -1;
    list.hint.clear();
    list.position = datePartPosition(style_, part);
  }
  for (int year = firstYear; year < firstYear + kYearCount; ++year) {
    lists_[Year].texts << dateYearText(style_, year);
    lists_[Year].numbers << year;
  }
  for (int month = 1; month <= 12; ++month) {
    lists_[Month].texts << dateMonthText(style_, month);
    lists_[Month].numbers << month;
  }
  for (int day = 1; day <= 31; ++day) {
    lists_[Day].texts << dateDayText(style_, day);
    lists_[Day].numbers << day;
  }
  // listsRebuilt goes out first, so views hold the new items before setToday selects and pushes
  // today. relayout then places the lists for the new style.
  emit listsRebuilt();
  if (boNow) setToday();
  relayout();
  emit selectionChanged();
  emit changed();
}

void TPCustomDateEdit::relayout() {
  const QFont listFont(font().name, screenFontSize());
  const QFontMetrics metrics(listFont);
  // The unit is one character width. For the character styles it is half the width of two Chinese
  // characters; otherwise it is the width of ten digits over nine. The year list is 4 units wide
  // and the others 3 (characters) or 2 (digits), each plus 25 pixels.
  const bool chinese = style_ == DateStyle::DSCNChar || style_ == DateStyle::DSCNSTDChar;
  int unit = 0;
  int yearWidth = 0;
  int partWidth = 0;
  if (chinese) {
    unit = metrics.horizontalAdvance(QStringLiteral("年月")) / 2;
    yearWidth = 4 * unit + 25;
    partWidth = 3 * unit + 25;
  } else {
    unit = metrics.horizontalAdvance(QStringLiteral("1234567890")) / 9;
    yearWidth = 4 * unit + 25;
    partWidth = 2 * unit + 25;
  }
  // Lists sit at the bottom of the panel, raised 3 pixels. Example: height 30 and a font 13 pixels
  // high give listHeight 21 and top 30 - 21 - 3 = 6. A panel lower than a list gives top -3.
  listHeight_ = metrics.height() + 8;
  const int top = qMax(0, height() - listHeight_) - 3;
  for (int part = 0; part < 3; ++part) {
    DateList &list = lists_[part];
    // The left edge is the style's percentage of (width - 5), plus the part's offset and 1.
    // Example: width 284, position 50 and offset 0 give int(279 × 0.5) + 1 = 140. The year list
    // moves 2 pixels further.
    int left = int((width() - 5) / 100.0 * list.position) + list.offset + 1;
    if (part == Year) left += 2;
    list.rect = QRect(left, top, part == Year ? yearWidth : partWidth, listHeight_);
  }
  emit layoutChanged();
  emit changed();
}

QRect TPCustomDateEdit::markRect(int part) const {
  const QRect &rect = list(part).rect;
  // The mark sits right after its list, on the year list's row, 20 pixels wide and one list high.
  return QRect(rect.left() + rect.width(), lists_[Year].rect.top(), kMarkWidth, listHeight_);
}

QRect TPCustomDateEdit::nowButtonRect() const {
  // A 20-pixel square, 2 pixels in from the right edge and 2 below the lists' top. It is computed
  // on demand, so setShowNowBtn needs no relayout.
  return QRect(width() - 2 - kButtonSize, lists_[Year].rect.top() + 2, kButtonSize, kButtonSize);
}

void TPCustomDateEdit::setOffset(int part, int pixels) {
  // A part outside 0..2 is clamped, so it moves the year or the day list.
  lists_[qBound(0, part, 2)].offset = pixels;
  relayout();
}

void TPCustomDateEdit::setShowNowBtn(bool on) {
  showNowBtn_ = on;
  emit layoutChanged();
  emit changed();
}

void TPCustomDateEdit::setShowDateTimeLabel(bool on) {
  showDateTimeLabel_ = on;
  emit layoutChanged();
  emit changed();
}

QDate TPCustomDateEdit::date() const {
  const DateList &year = lists_[Year], &month = lists_[Month], &day = lists_[Day];
  // Besides unselected lists, a day past the month's end can arise through setDate, which selects
  // each part on its own; that also gives the fallback.
  if (year.selected < 0 || month.selected < 0 || day.selected < 0) return QDate(1900, 1, 1);
  const QDate date(year.numbers.at(year.selected), month.numbers.at(month.selected), day.numbers.at(day.selected));
  return date.isValid() ? date : QDate(1900, 1, 1);
}

void TPCustomDateEdit::selectNumber(int part, int number) {
  // A number missing from the list, such as a year outside the 101-year window, leaves that list's
  // selection as it was.
  const qsizetype index = lists_[part].numbers.indexOf(number);
  if (index >= 0) lists_[part].selected = int(index);
}

void TPCustomDateEdit::setDate(const QDate &date) {
  // An invalid date is ignored. Otherwise the signals and the push follow even when no selection
  // changed.
  if (!date.isValid()) return;
  selectNumber(Year, date.year());
  selectNumber(Month, date.month());
  selectNumber(Day, date.day());
  emit selectionChanged();
  emit changed();
  pushToFollowers();
}

bool TPCustomDateEdit::chooseItem(int part, int index) {
  if (part < 0 || part > 2) return false;
  DateList &chosen = lists_[part];
  // Index -1 is accepted and clears the list's selection. An index at or past the list's end is
  // refused and nothing changes.
  if (index < -1 || index >= chosen.texts.size()) return false;
  const int previous = chosen.selected;
  chosen.selected = index;
  // An unselected list counts as 1 in the check, meaning year 1, month 1 or day 1.
  const auto numberOf = [this](int p) {
    const DateList &list = lists_[p];
    return list.selected >= 0 ? list.numbers.at(list.selected) : 1;
  };
  const int year = numberOf(Year);
  const int month = qMax(1, numberOf(Month));
  const int day = qMax(1, numberOf(Day));
  if (!QDate::isValid(year, month, day)) {
    const int days = QDate(year, month, 1).daysInMonth();
    QString message = QStringLiteral("无效的日期");
    if (month >= 1 && month <= 12 && day > days) message += QStringLiteral("\r\n%1月为[%2]天").arg(month).arg(days);
    // The previous item is restored before selectionChanged so the views show it again; nothing is
    // pushed.
    chosen.selected = previous;
    emit selectionChanged();
    showNotice(message);
    return false;
  }
  static const QString marks[] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
  // Every list's hint is refreshed, not only the chosen one. An unselected list's hint is just its
  // mark.
  for (int p = 0; p < 3; ++p) lists_[p].hint = lists_[p].selectedText() + marks[p];
  emit selectionChanged();
  emit changed();
  pushToFollowers();
  return true;
}

void TPCustomDateEdit::pushToFollowers() {
  const QDate shown = date();
  // Followers without a Date property are skipped. Those that have one get the property written,
  // then changed() so they repaint. A follower that is a date edit runs its own setDate, which
  // pushes on to its own subscribers.
  pushToSubscribers(*this, subscriptions_.ids(), [&shown](QelField &follower) {
    if (follower.metaObject()->indexOfProperty("Date") < 0) return;
    follower.setProperty("Date", shown);
    emit follower.changed();
  });
}

QString TPCustomDateEdit::linkId() const {
  return link() ? link()->GetID() : QString();
}

// Follows another date edit only, and takes its date at once.
void TPCustomDateEdit::setLinkId(const QString &sourceId) {
  // The filter rejects this edit itself and any source that is not a date edit. The date is copied
  // only when link() then returns an edit.
  link_.follow(sourceId,
               [this](QelField &source) { return &source != this && qobject_cast<TPCustomDateEdit *>(&source); });
  if (link()) setDate(link()->date());
}

TPDateEditDesigned::TPDateEditDesigned(TPCustomDateEdit &edit)
    : TQelFontDesigned(edit), TQelDbStoreDesigned(edit), edit_(edit) {}

void TPDateEditDesigned::SetBoNow(bool on) {
  // Turning BoNow on selects today at once; turning it off keeps the date shown.
  edit_.boNow = on;
  if (on) edit_.setToday();
}

const PropertyTable &TPDateEditDesigned::publishedProperties() const {
  using T = TPDateEditDesigned;
  // Built once and shared by all property objects. QELDateEditLink reports whether link() is set,
  // and its setter ignores the value.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .font()
          .integer(QStringLiteral("FontColor"), &T::GetFontColor, &T::SetFontColor)
          .integer(QStringLiteral("ATop"), &T::Top, &T::SetTop)
          .integer(QStringLiteral("ALeft"), &T::Left, &T::SetLeft)
          .integer(QStringLiteral("AHeight"), &T::Height, &T::SetHeight)
          .integer(QStringLiteral("AWidth"), &T::Width, &T::SetWidth)
          .integer(QStringLiteral("FontExtStyle"), &T::GetFontExtStyle, &T::SetFontExtStyle)
          .integer(QStringLiteral("OffSetYear"), &T::OffSetYear, &T::SetOffSetYear)
          .integer(QStringLiteral("OffSetMonth"), &T::OffSetMonth, &T::SetOffSetMonth)
          .integer(QStringLiteral("OffSetDay"), &T::OffSetDay, &T::SetOffSetDay)
          .boolean(QStringLiteral("BoNow"), &T::BoNow, &T::SetBoNow)
          .boolean(QStringLiteral("ShowNowBtn"), &T::ShowNowBtn, &T::SetShowNowBtn)
          .boolean(QStringLiteral("BoPrintYear"), &T::BoPrintYear, &T::SetBoPrintYear)
          .boolean(QStringLiteral("BoPrintMonth"), &T::BoPrintMonth, &T::SetBoPrintMonth)
          .boolean(QStringLiteral("BoPrintDay"), &T::BoPrintDay, &T::SetBoPrintDay)
          .enumeration(QStringLiteral("QELDateStyle"),
                       {QStringLiteral("DSCNNum"), QStringLiteral("DSCNChar"), QStringLiteral("DSENNum"),
                        QStringLiteral("DSENChar"), QStringLiteral("DSCNSTDChar")},
                       &T::QELDateStyle, &T::SetQELDateStyle)
          .enumeration(QStringLiteral("QELDateEditLink"), {QStringLiteral("DENone"), QStringLiteral("DEOne")},
                       &T::QELDateEditLink, &T::SetQELDateEditLink)
          .names()
          .text(QStringLiteral("DateLinkId"), &T::DateLinkId, &T::SetDateLinkId)
          .dbStoreFlag()
          .boolean(QStringLiteral("DbSaveAsDate"), &T::DbSaveAsDate, &T::SetDbSaveAsDate)
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPDateEditPrintData::GetPrinteData(int idx) {
  // Items 0, 1 and 2 are year, month and day. An index outside that range, or a part whose print
  // flag is off, gives nullptr.
  if (idx < 0 || idx > 2 || !edit_.boPrint[idx]) return nullptr;
  const TPCustomDateEdit::DateList &list = edit_.list(idx);
  auto item = std::make_unique<PrintItem>();
  const ItemFont font = itemFontOf(edit_);
  FillItemHeader(*item, &font);
  item->PrintType = kPrintText;
  item->HasFontExt = true;
  item->FontExtValue = edit_.fontExtStyle();

  const int left = list.rect.left(), top = list.rect.top(), width = list.rect.width(), height = list.rect.height();
  // BaseRect is the list's rectangle moved into page coordinates by the control's left and top.
  item->BaseRect =
      ItemRect{edit_.left() + left, edit_.top() + top, edit_.left() + left + width, edit_.top() + top + height};
  const ControlGeometry geometry = controlGeometryOf(edit_);
  const ItemRect r = ControlPrintRect(&geometry, edit_.fontExtStyle());
  // Offsets below 1 count as 0, so a part does not start before the printed control, e.g. the top
  // of -3 that a low panel produces.
  const int shownLeft = left < 1 ? 0 : left;
  const int shownTop = top < 1 ? 0 : top;
  // The quotient of FontExtStyle by 900 picks the case: 1, 2 and 3 move the part's place with the
  // turned control, and any other quotient keeps it as laid out.
  switch (edit_.fontExtStyle() / 900) {
    case 1:
      // The part's horizontal span becomes a vertical one counted back from the control's width.
      // Example: edit width 284, left 140 and width 60 give top r.Top + 84 and bottom r.Top + 144.
      item->PrintRect = ItemRect{r.Left, edit_.width() + r.Top - left - width, r.Right, edit_.width() + r.Top - left};
      break;
    case 2:
      // Half a turn: the parts are mirrored within the turned control, as the page is.
      item->PrintRect =
          ItemRect{r.Right - shownLeft - width, r.Bottom - shownTop - height, r.Right - shownLeft, r.Bottom - shownTop};
      break;
    case 3:
      item->PrintRect = ItemRect{r.Left, r.Top + left, r.Left + left + width, r.Top + left + width};
      break;
    default:
      item->PrintRect =
          ItemRect{r.Left + shownLeft, r.Top + shownTop, r.Left + shownLeft + width, r.Top + top + height};
      break;
  }
  // The printed text is the selected item's, empty when the list has no selection.
  SetItemText(*item, list.selectedText());
  return item;
}

void registerDateEditClass() {
  // Registered under the subclass's own class name.
  registerFieldClass<TQELDateEdit>(QStringLiteral("TQELDateEdit"));
}

}  // namespace op

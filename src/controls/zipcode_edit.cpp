/*
 * Implements the boxed code edit: a list of single-character boxes that are typed into one at a
 * time or filled from a whole string, and laid out as fixed-size boxes spaced evenly to the left
 * of the button. A property object reads and writes the edit's binding state, and a print object
 * turns each box into its own text item. typeChar and eraseBox emit changed only when a box really
 * changes, while setZipCodeStr always emits. SetBindValue both records the value and spreads it
 * over the boxes.
 */
#include "controls/zipcode_edit.h"

#include <cmath>

#include "document/class_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

TPCustomZipCodeEdit::TPCustomZipCodeEdit(QObject *owner, int boxCount)
    : QelElementField(owner, defaultParts<TPCustomZipCodeEdit, TPZipCodeEditDesigned, TPZipCodeEditPrintData>()) {
  // At least one box is kept, so boxCount() - 1 in typeChar is never negative.
  boxes_.resize(qMax(1, boxCount));
  setGeometry(QRect(0, 0, 284, 30));
}

QString TPCustomZipCodeEdit::displayName() const {
  // The comparison ignores case, so only the class registered as TQELZipCodeEdit gets the postal
  // name; any subclass with another class name gets the ID-card name.
  return className().compare(QLatin1String("TQELZipCodeEdit"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("邮政编码控件")
             : QStringLiteral("证件号码控件");
}

bool TPCustomZipCodeEdit::boxAccepts(int box, int boxCount, QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
  // Only the check character of an ID-card number may be a letter.
  return box == 17 && boxCount == 18 && (c == QLatin1Char('X') || c == QLatin1Char('x'));
}

int TPCustomZipCodeEdit::typeChar(int box, QChar c) {
  // An index out of range or a refused character leaves the boxes untouched.
  if (box < 0 || box >= boxCount() || !boxAccepts(box, boxCount(), c)) return -1;
  // Retyping the character a box already holds emits nothing.
  if (boxes_[box] != QString(c)) {
    boxes_[box] = QString(c);
    emit changed();
  }
  // With 6 boxes, typing in box 2 moves the focus to 3, and typing in box 5 keeps it on 5.
  return qMin(box + 1, boxCount() - 1);
}

void TPCustomZipCodeEdit::eraseBox(int box) {
  if (box < 0 || box >= boxCount() || boxes_[box].isEmpty()) return;
  boxes_[box].clear();
  emit changed();
}

void TPCustomZipCodeEdit::setZipCodeStr(const QString &text) {
  zipCodeStr_ = text;
  // For "1234567" and 6 boxes, the boxes hold 1 to 6 and the 7 is dropped, though zipCodeStr_
  // keeps all seven characters. Boxes past the end of a shorter text are cleared.
  for (int k = 0; k < boxCount(); ++k) boxes_[k] = k < text.size() ? QString(text.at(k)) : QString();
  emit changed();
}

QRect TPCustomZipCodeEdit::buttonRect() const {
  return QRect(width() - kButtonSize - 1, (height() - kButtonSize) / 2, kButtonSize, kButtonSize);
}

QRect TPCustomZipCodeEdit::boxRect(int box) const {
  // Spacing is based on at least 6 columns, so an edit with fewer boxes does not spread them
  // wider. At width 284, the button starts at 263 and the pitch is 261 / 6 = 43.5, so box 1 starts
  // at 47; with 18 boxes the pitch is 14.5 and box 1 starts at 18.
  const int columns = qMax(boxCount(), kPostalBoxes);
  const double pitch = double(buttonRect().left() - 2) / columns;
  const int left = int(std::trunc(box * pitch)) + 4;
  // A height of 30 centres the 18-pixel box at top 6; at 18 or less it sits at 0.
  const int top = height() > kBoxHeight ? (height() - kBoxHeight) / 2 : 0;
  return QRect(left, top, kBoxWidth, kBoxHeight);
}

TPZipCodeEditDesigned::TPZipCodeEditDesigned(TPCustomZipCodeEdit &edit)
    : TQelFontDesigned(edit), TQelDbStoreDesigned(edit), edit_(edit) {}

void TPZipCodeEditDesigned::SetBindName(const QString &name) {
  // A bind type of -1 keeps the old name.
  if (edit_.bindType != -1) edit_.bindName = name;
}

void TPZipCodeEditDesigned::SetBindValue(const QString &value) {
  edit_.bindValue = value;
  edit_.setZipCodeStr(value);
}

const PropertyTable &TPZipCodeEditDesigned::publishedProperties() const {
  using T = TPZipCodeEditDesigned;
  // Built once on the first call and shared by every instance.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .font()
          .integer(QStringLiteral("FontColor"), &T::GetFontColor, &T::SetFontColor)
          .integer(QStringLiteral("ATop"), &T::Top, &T::SetTop)
          .integer(QStringLiteral("ALeft"), &T::Left, &T::SetLeft)
          .integer(QStringLiteral("AHeight"), &T::Height, &T::SetHeight)
          .integer(QStringLiteral("AWidth"), &T::Width, &T::SetWidth)
          .integer(QStringLiteral("FontExtStyle"), &T::GetFontExtStyle, &T::SetFontExtStyle)
          .names()
          .dbStoreFlag()
          .build();
  return table;
}

// Each box prints from its own left and top edge. A turned field turns each box's rectangle with the page
// as well, so the characters stay in their boxes and in reading order whatever the rotation.
std::unique_ptr<PrintItem> TPZipCodeEditPrintData::GetPrinteData(int idx) {
  if (idx < 0 || idx >= edit_.boxCount()) return nullptr;
  auto item = std::make_unique<PrintItem>(fieldTextItem(edit_, edit_.boxText(idx)));
  const QRect box = edit_.boxRect(idx);
  // The area starts at the box and still ends at the field's right and bottom edges: a box at (47,
  // 6) in a 284 by 30 field gives width 237 and height 24.
  ControlGeometry boxArea = controlGeometryOf(edit_);
  boxArea.left += box.left();
  boxArea.top += box.top();
  boxArea.width -= box.left();
  boxArea.height -= box.top();
  item->PrintRect = ControlPrintRect(&boxArea, edit_.fontExtStyle());
  item->BaseRect.Left = box.left();
  item->BaseRect.Top = box.top();
  return item;
}

void registerZipCodeClass() {
  registerFieldClass<TQELZipCodeEdit>(QStringLiteral("TQELZipCodeEdit"));
}

}  // namespace op

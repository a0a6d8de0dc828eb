/*
 * Implements the text edit model, its property object and its print data. Text always passes
 * through withCase before it is stored. A real change emits textChanged and then changed, and is
 * then copied into each subscribed follower that has a Text property. TPEditDesigned maps the
 * published property names onto the edit's fields, and maps the number and case flags onto one
 * display format and one letter case. TPEditPrintData gives one print item, or one per wrapped
 * line, each moved down by the edit's height plus its line spacing.
 */
#include "controls/edit.h"

#include <QFont>
#include <QFontMetrics>
#include <QRegularExpression>

#include "controls/edit_text_rules.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/field_print.h"
#include "document/printitem.h"

namespace op {

TPCostomEdit::TPCostomEdit(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomEdit, TPEditDesigned, TPEditPrintData>()) {}

QString TPCostomEdit::displayName() const {
  return QStringLiteral("通用文字编辑框");
}

namespace {

// Normal, and any value the switch does not name, returns the text unchanged.
QString withCase(const QString &text, TPCostomEdit::CharCase charCase) {
  switch (charCase) {
    case TPCostomEdit::CharCase::Upper:
      return text.toUpper();
    case TPCostomEdit::CharCase::Lower:
      return text.toLower();
    case TPCostomEdit::CharCase::Normal:
      break;
  }
  return text;
}

}  // namespace

void TPCostomEdit::setText(const QString &text) {
  const QString cased = withCase(text, charCase_);
  // The check uses the cased text. On an Upper edit that already shows "ABC", setting "abc" emits
  // no signal and pushes nothing to followers.
  if (cased == text_) return;
  text_ = cased;
  emit textChanged(text_);
  emit changed();
  // Followers are updated only after both signals have gone out, so they see the final stored
  // text.
  pushToFollowers();
}

void TPCostomEdit::pushToFollowers() {
  pushToSubscribers(*this, subscriptions_.ids(), [this](QelField &follower) {
    // The lookup goes through the meta-object, so a follower of any field class takes part if it
    // declares a Text property; all others are skipped.
    if (follower.metaObject()->indexOfProperty("Text") < 0) return;
    // TryNum is read from the follower, not from this edit. Each follower decides for itself
    // whether to take only the number out of the text.
    const bool takeNumber = follower.property("TryNum").toBool();
    follower.setProperty("Text", takeNumber ? takeNumberOutOfText(text_) : text_);
    emit follower.changed();
  });
}

// Changing the format does not check or change text that is already stored.
void TPCostomEdit::setDisplayFormat(DisplayFormat format) {
  format_ = format;
  emit changed();
}

void TPCostomEdit::setCharCase(CharCase charCase) {
  charCase_ = charCase;
  // Reapplying setText re-cases the stored text in place. A switch back to Normal changes nothing,
  // because withCase returns the text as it is and the early return fires.
  setText(text_);
}

bool TPCostomEdit::acceptsText(const QString &text) const {
  // Both patterns accept the empty string and a lone sign, so a partly typed "-" passes. The
  // decimal pattern also accepts "." and "1.".
  static const QRegularExpression integer(QStringLiteral("^[+-]?\\d*$"));
  static const QRegularExpression decimal(QStringLiteral("^[+-]?\\d*\\.?\\d*$"));
  switch (format_) {
    case DisplayFormat::Integer:
      return integer.match(text).hasMatch();
    // Currency uses the same decimal rule as Float.
    case DisplayFormat::Currency:
    case DisplayFormat::Float:
      return decimal.match(text).hasMatch();
    case DisplayFormat::None:
      break;
  }
  return true;
}

double TPCostomEdit::floatValue() const {
  return text_.trimmed().toDouble();
}

bool TPCostomEdit::withinBounds(double value) const {
  // A bound is applied only when its flag is on, and the bounds are inclusive: a value equal to
  // minValue passes. With both flags off, every value passes.
  return !(boMinValue && value < minValue) && !(boMaxValue && value > maxValue);
}

void TPCostomEdit::setRightShowBtn(bool visible) {
  rightShowBtn_ = visible;
  emit changed();
}

QString TPCostomEdit::linkId() const {
  return link() ? link()->GetID() : QString();
}

// Any source is followed (its pushes decide what reaches the edit); only an edit counts as the link.
void TPCostomEdit::setLinkId(const QString &sourceId) {
  link_.follow(sourceId);
}

void TPCostomEdit::setBindType(int type) {
  bindType_ = type;
  // Only bind type 1 shows the right button. Any other type hides it, overriding an earlier
  // ShowRightBtn setting.
  setRightShowBtn(type == 1);
}

QStringList TPCostomEdit::printLines() const {
  // The font is built at the screen size, so the lines break where they would break on screen.
  QFont screenFont(font().name, screenFontSize());
  screenFont.setBold(font().bold);
  screenFont.setItalic(font().italic);
  const QFontMetrics metrics(screenFont);
  // The lambda captures metrics by reference, so it is valid only while breakIntoPrintLines runs.
  return breakIntoPrintLines(text_, width(), [&](const QString &line) { return metrics.horizontalAdvance(line); });
}

TPEditDesigned::TPEditDesigned(TPCostomEdit &edit) : TQelFontDesigned(edit), TQelDbStoreDesigned(edit), edit_(edit) {}

bool TPEditDesigned::BoOnlyNum() const {
  return edit_.displayFormat() == TPCostomEdit::DisplayFormat::Integer;
}

void TPEditDesigned::SetBoOnlyNum(bool on) {
  // Passing false does nothing, so the Integer format stays until another format flag is set to
  // true.
  if (on) edit_.setDisplayFormat(TPCostomEdit::DisplayFormat::Integer);
}

bool TPEditDesigned::BoOnlyFloat() const {
  const auto format = edit_.displayFormat();
  return format == TPCostomEdit::DisplayFormat::Currency || format == TPCostomEdit::DisplayFormat::Float;
}

void TPEditDesigned::SetBoOnlyFloat(bool on) {
  // Turning the flag on picks Currency. The getter reports true for both Currency and Float.
  if (on) edit_.setDisplayFormat(TPCostomEdit::DisplayFormat::Currency);
}

void TPEditDesigned::SetBoUpperCase(bool on) {
  // False is ignored. Upper and Lower share one charCase, so the last flag set to true wins.
  if (on) edit_.setCharCase(TPCostomEdit::CharCase::Upper);
}

void TPEditDesigned::SetBoLowerCase(bool on) {
  if (on) edit_.setCharCase(TPCostomEdit::CharCase::Lower);
}

void TPEditDesigned::SetFloatValue(double value) {
  // Goes through setText, so letter case and the push to followers both apply.
  edit_.setText(shortestDecimal(value));
}

void TPEditDesigned::SetBindName(const QString &name) {
  // While bindType is still -1, the default, the name is dropped, so the bind type must be set
  // first.
  if (edit_.bindType() != -1) edit_.bindName = name;
}

void TPEditDesigned::SetBindValue(const QString &value) {
  edit_.bindValue = value;
  // bindValue keeps the raw value, while the shown text may differ from it in letter case.
  edit_.setText(value);
}

const PropertyTable &TPEditDesigned::publishedProperties() const {
  using T = TPEditDesigned;
  // The table is static: it is built once, on the first call, and shared by every instance. The
  // setter for QELEditLink ignores its value, because the getter derives it from whether a link
  // edit exists.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .font()
          .integer(QStringLiteral("Left"), &T::Left, &T::SetLeft)
          .integer(QStringLiteral("Top"), &T::Top, &T::SetTop)
          .integer(QStringLiteral("Width"), &T::Width, &T::SetWidth)
          .integer(QStringLiteral("Height"), &T::Height, &T::SetHeight)
          .integer(QStringLiteral("FontExtStyle"), &T::GetFontExtStyle, &T::SetFontExtStyle)
          .text(QStringLiteral("Expr"), &T::Expr, &T::SetExpr)
          .names()
          .integer(QStringLiteral("FontColor"), &T::GetFontColor, &T::SetFontColor)
          .enumeration(QStringLiteral("QELEditLink"), {QStringLiteral("CLNone"), QStringLiteral("CLOne")},
                       &T::QELEditLink, &T::SetQELEditLink)
          .text(QStringLiteral("DateLinkId"), &T::DateLinkId, &T::SetDateLinkId)
          .integer(QStringLiteral("MaxCharLen"), &T::MaxCharLen, &T::SetMaxCharLen)
          .boolean(QStringLiteral("BoOnlyNum"), &T::BoOnlyNum, &T::SetBoOnlyNum)
          .boolean(QStringLiteral("BoOnlyFloat"), &T::BoOnlyFloat, &T::SetBoOnlyFloat)
          .boolean(QStringLiteral("BoMinValue"), &T::BoMinValue, &T::SetBoMinValue)
          .floating(QStringLiteral("MinValue"), &T::MinValue, &T::SetMinValue)
          .boolean(QStringLiteral("BoMaxValue"), &T::BoMaxValue, &T::SetBoMaxValue)
          .floating(QStringLiteral("MaxValue"), &T::MaxValue, &T::SetMaxValue)
          .boolean(QStringLiteral("ShowRightBtn"), &T::ShowRightBtn, &T::SetShowRightBtn)
          .boolean(QStringLiteral("AutoWrapble"), &T::AutoWrapble, &T::SetAutoWrapble)
          .integer(QStringLiteral("LineSapce"), &T::LineSapce, &T::SetLineSapce)
          .boolean(QStringLiteral("ReadOnly"), &T::ReadOnly, &T::SetReadOnly)
          .boolean(QStringLiteral("TryNum"), &T::TryNum, &T::SetTryNum)
          .boolean(QStringLiteral("BoPrint"), &T::BoPrint, &T::SetBoPrint)
          .boolean(QStringLiteral("BoUpperCase"), &T::BoUpperCase, &T::SetBoUpperCase)
          .boolean(QStringLiteral("BoLowerCase"), &T::BoLowerCase, &T::SetBoLowerCase)
          .dbStoreFlag()
          .build();
  return table;
}

int TPEditPrintData::GetPrintDataCount() {
  // An edit with printing off yields no items, and GetPrinteData returns nullptr for every index.
  if (!edit_.boPrint) return 0;
  // Without wrapping there is exactly one item, even when the text is empty.
  return edit_.autoWrapble ? int(edit_.printLines().size()) : 1;
}

std::unique_ptr<PrintItem> TPEditPrintData::GetPrinteData(int idx) {
  if (!edit_.boPrint) return nullptr;
  QString text = edit_.text();
  if (edit_.autoWrapble) {
    // The lines are measured again on each call. An index outside them yields nullptr.
    const QStringList lines = edit_.printLines();
    if (idx < 0 || idx >= lines.size()) return nullptr;
    text = lines.at(idx);
  } else if (idx != 0) {
    return nullptr;
  }
  auto item = std::make_unique<PrintItem>(fieldTextItem(edit_, text));
  // Example: with height 20 and lineSapce 4, item 2 moves down by 2*(20+4) = 48 units, and item 0
  // is not moved.
  const qint32 shift = idx * (edit_.height() + edit_.lineSapce);
  item->PrintRect.Top += shift;
  item->PrintRect.Bottom += shift;
  return item;
}

void registerEditClass() {
  registerFieldClass<TQELEdit>(QStringLiteral("TQELEdit"));
}

}  // namespace op

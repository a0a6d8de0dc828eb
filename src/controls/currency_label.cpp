/*
 * Implements the money label. It keeps an exact amount and a set of display options, and every
 * setter ends in compose(). compose() rebuilds the one text string, CnMomey, that painting and
 * printing read. It picks one of three modes: a single digit chosen by SubIndex, figures with an
 * optional currency sign, or capital numerals. It emits changed() only when the text really
 * differs. A label can follow one money edit and copies that edit's amount when the link is set.
 * The property object maps the published names onto the label's setters, and the print data turns
 * CnMomey into a single text item.
 */
#include "controls/currency_label.h"

#include "controls/currency_edit.h"
#include "controls/money_capitals.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/field_print.h"
#include "document/links.h"
#include "document/printitem.h"

namespace op {

namespace {

// The digit of the amount at SubIndex (0 units, 1 tens, …; -2 角, -1 分), for amounts of any width.
SubDigit subDigitOfAmount(const MoneyAmount &amount, int subIndex) {
  SubDigit sub;
  if (subIndex >= 0) {
    const QByteArray digits = QByteArray::number(amount.units);
    // Example: units 1234 with SubIndex 2 reads digits[4 - 1 - 2], the '2' of the hundreds.
    // SubIndex 4 or more is past the width, so nothing is marked shown.
    if (subIndex < digits.size()) {
      sub.BoShowText = true;
      sub.digit = digits[digits.size() - 1 - subIndex] - '0';
    }
    return sub;
  }
  // 角 and 分 come from the hundredths written without a leading zero: 0.05 has no 角 digit of its own.
  sub.BoShowText = true;
  const QByteArray digits = QByteArray::number(amount.hundredths());
  // Example: hundredths 35 give "35", so -2 reads 3 and -1 reads 5. Hundredths 5 give "5", which
  // is long enough only for -1 (reading 5). Index -2 then keeps SubDigit's default digit, though
  // it is still marked shown.
  if (digits.size() >= -subIndex) {
    if (subIndex == -2) sub.digit = digits.front() - '0';
    if (subIndex == -1) sub.digit = digits.back() - '0';
  }
  return sub;
}

// Sign used in the figure mode. CMFT_CN, and any value outside the four cases, falls through to ￥.
QString moneyFlag(TPCostomCurrencyLabel::MoneyFlagType type) {
  switch (type) {
    case TPCostomCurrencyLabel::CMFT_US:
      return QStringLiteral("＄");
    case TPCostomCurrencyLabel::CMFT_UR:
      return QStringLiteral("€");
    case TPCostomCurrencyLabel::CMFT_EN:
      return QStringLiteral("￡");
    case TPCostomCurrencyLabel::CMFT_CN:
      break;
  }
  return QStringLiteral("￥");
}

}  // namespace

// Alignment defaults to style 3, which horizontalAlignment shows as right, and width to 120.
// compose() runs last so that CnMomey already holds the text of the empty amount.
TPCostomCurrencyLabel::TPCostomCurrencyLabel(QObject *owner)
    : QelElementField(owner, defaultParts<TPCostomCurrencyLabel, TPCurrencyLabelDesigned, TPCurrencyLabelPrintData>()) {
  setTextStyleDefault(3);
  setWidth(120);
  compose();
}

// Saturates instead of wrapping. An amount that does not fit Currency gives the type's minimum
// when negative and its maximum otherwise.
Currency TPCostomCurrencyLabel::momey() const {
  if (const auto currency = amount_.toCurrency()) return *currency;
  return amount_.isNegative() ? std::numeric_limits<Currency>::min() : std::numeric_limits<Currency>::max();
}

void TPCostomCurrencyLabel::setAmount(const MoneyAmount &amount) {
  amount_ = amount;
  compose();
}

Qt::Alignment TPCostomCurrencyLabel::horizontalAlignment() const {
  switch (textStyle()) {
    case 1:
      return Qt::AlignLeft;
    case 2:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignRight;
  }
}

void TPCostomCurrencyLabel::setMoneyFlagType(MoneyFlagType type) {
  // Clamped into the enum's range: a stored value below CMFT_CN becomes CMFT_CN and one above
  // CMFT_EN becomes CMFT_EN.
  moneyFlagType_ = qBound(CMFT_CN, type, CMFT_EN);
  compose();
}

void TPCostomCurrencyLabel::setShowKFlag(bool on) {
  // ShowDigits is forced on whichever way the thousands flag goes. After turning ShowKFlag off,
  // the figures therefore keep two decimals.
  showKFlag_ = on;
  showDigits_ = true;
  compose();
}

void TPCostomCurrencyLabel::setSubIndex(int index) {
  subIndex_ = index;
  compose();
}

bool TPCostomCurrencyLabel::boShowText() const {
  return subDigitOfAmount(amount_, subIndex_).BoShowText;
}

// Shared setter of the boolean display options: store the value, then recompose.
void TPCostomCurrencyLabel::setOption(bool &option, bool on) {
  option = on;
  compose();
}

// Every display option takes effect at once, so the text always matches the options and the amount.
void TPCostomCurrencyLabel::compose() {
  QString text;
  // Mode priority: BoShowSub wins over BoNum, and BoNum over capitals. Within the figure mode
  // ShowKFlag wins over ShowDigits, and only that mode adds a currency sign.
  if (boShowSub_) {
    text = subDigitText(subDigitOfAmount(amount_, subIndex_));
  } else if (boNum_) {
    text = showKFlag_ ? formatThousands2(amount_) : showDigits_ ? formatFixed2(amount_) : formatShortest(amount_);
    if (showMoneyFlag_) text.prepend(moneyFlag(moneyFlagType_));
  } else {
    // Capitals: 负 goes before a negative amount, then come the numerals of units and hundredths. 整
    // is appended whenever ForceShowEndText is on, whether or not the amount has cents.
    if (amount_.isNegative()) text = QStringLiteral("负");
    text += capitalNumerals(amount_.units, amount_.hundredths());
    if (forceShowEndText_) text += QStringLiteral("整");
  }
  // No signal is sent when an option changed but the text did not, so repeated setters cause no
  // repaint.
  if (text == cnMomey_) return;
  cnMomey_ = text;
  emit changed();
}

TPCostomCurrencyEdit *TPCostomCurrencyLabel::link() const {
  return link_.sourceAs<TPCostomCurrencyEdit>();
}

QString TPCostomCurrencyLabel::linkId() const {
  return link() ? link()->GetID() : QString();
}

// Follows a money edit only, and takes its amount at once.
void TPCostomCurrencyLabel::setLinkId(const QString &editId) {
  // The filter accepts only money edits. The amount is copied only when link() then returns an
  // edit; otherwise it is kept.
  link_.follow(editId, [](QelField &source) { return qobject_cast<TPCostomCurrencyEdit *>(&source) != nullptr; });
  if (link()) setAmount(link()->amount());
}

TPCurrencyLabelDesigned::TPCurrencyLabelDesigned(TPCostomCurrencyLabel &label)
    : TQelFontDesigned(label), TQelDbStoreDesigned(label), label_(label) {}

const PropertyTable &TPCurrencyLabelDesigned::publishedProperties() const {
  using T = TPCurrencyLabelDesigned;
  // Built once and shared by every property object. Entries hold member pointers, so each call
  // applies them to its own label. QELCurrencyEditLink is derived from link() and its setter
  // ignores the value, so only DateLinkId sets the link.
  static const PropertyTable table =
      PropertyTableBuilder<T>()
          .textFieldHead()
          .boolean(QStringLiteral("BoNum"), &T::BoNum, &T::SetBoNum)
          .boolean(QStringLiteral("ShowMoneyFlag"), &T::ShowMoneyFlag, &T::SetShowMoneyFlag)
          .boolean(QStringLiteral("ShowKFlag"), &T::ShowKFlag, &T::SetShowKFlag)
          .boolean(QStringLiteral("ShowDigits"), &T::ShowDigits, &T::SetShowDigits)
          .enumeration(QStringLiteral("MoneyFlagType"),
                       {QStringLiteral("CMFT_CN"), QStringLiteral("CMFT_US"), QStringLiteral("CMFT_UR"),
                        QStringLiteral("CMFT_EN")},
                       &T::MoneyFlagType, &T::SetMoneyFlagType)
          .enumeration(QStringLiteral("QELCurrencyEditLink"), {QStringLiteral("CLNone"), QStringLiteral("CLOne")},
                       &T::QELCurrencyEditLink, &T::SetQELCurrencyEditLink)
          .text(QStringLiteral("DateLinkId"), &T::DateLinkId, &T::SetDateLinkId)
          .boolean(QStringLiteral("ForceShowEndText"), &T::ForceShowEndText, &T::SetForceShowEndText)
          .boolean(QStringLiteral("BoShowSub"), &T::BoShowSub, &T::SetBoShowSub)
          .integer(QStringLiteral("SubIndex"), &T::SubIndex, &T::SetSubIndex)
          .dbStoreFlag()
          .build();
  return table;
}

std::unique_ptr<PrintItem> TPCurrencyLabelPrintData::GetPrinteData(int idx) {
  // Only item 0 exists, matching the count of 1; any other index gets nullptr.
  if (idx != 0) return nullptr;
  auto item = std::make_unique<PrintItem>();
  const ItemFont font = itemFontOf(label_);
  FillItemHeader(*item, &font);
  const ControlGeometry geometry = controlGeometryOf(label_);
  item->BaseRect = ControlBaseRect(&geometry);
  // Rotation argument 0 and no font extension, so the print rectangle is the unturned control
  // rectangle.
  item->PrintRect = ControlPrintRect(&geometry, 0);
  item->HasFontExt = false;
  item->PrintType = kPrintText;
  // The stored alignment as it is: the renderer places 1 left, 2 centred, 3 right and any other value left.
  item->HasTextStyle = true;
  item->TextStyle = label_.textStyle();
  SetItemText(*item, label_.CnMomey());
  return item;
}

void registerCurrencyLabelClass() {
  // Registered under the subclass's own class name.
  registerFieldClass<TQELCurrencyLabel>(QStringLiteral("TQELCurrencyLabel"));
}

}  // namespace op

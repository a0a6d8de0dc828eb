/*
 * Fills form fields from a pasted order text. RecognizeOrderText splits the text into pieces, and
 * each field whose design offers both a store role and a run-time value gets the piece its role
 * selects. The three found marks are set only for non-empty values, and the report names each mark
 * still clear.
 */
#include "address/address_fill.h"

#include "address/order_text.h"
#include "document/field.h"
#include "document/interfaces.h"

namespace op {

AddressFillResult FillFromAddressText(const QString &text, const QList<QelField *> &fields, const AddressWords &words) {
  const AddressPieces pieces = RecognizeOrderText(text, words);
  AddressFillResult result;
  for (QelField *field : fields) {
    // A field that is not an element, or whose design lacks either interface, is skipped and keeps
    // its value.
    auto *element = dynamic_cast<IQELElment *>(field);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    auto *store = query<IQELDBStore>(design);
    auto *runData = query<IQELRunData>(design);
    if (!store || !runData) continue;
    const int role = store->GetDbStoreFlag();
    const QString *piece = pieceForRole(pieces, role);
    // A null piece means the role number maps to no piece, so the field is left alone.
    if (!piece) continue;
    const QString value = trimControls(*piece).toString();
    runData->SetRunValue(value);
    // An empty piece is still written, which clears the field, but it never counts as found.
    if (value.isEmpty()) continue;
    if (role == 2) result.recipientFound = true;
    if (role == 4) result.addressFound = true;
    if (role == 6 || role == 7 || role == 14) result.telephoneFound = true;
  }
  if (!result.recipientFound) result.report += QStringLiteral("未找到收件人\r\n");
  if (!result.addressFound) result.report += QStringLiteral("未找到地址\r\n");
  if (!result.telephoneFound) result.report += QStringLiteral("未找到电话\r\n");
  return result;
}

}  // namespace op

#pragma once

#include <QList>
#include <QString>

#include "address/address_words.h"

namespace op {

class QelField;

struct AddressFillResult {
  bool recipientFound = false;
  bool addressFound = false;
  bool telephoneFound = false;
  // "未找到收件人", "未找到地址", "未找到电话", each with CR LF, for the marks still clear; empty when all were found.
  QString report;
};

// Recognises `text` and puts each piece into the fields whose role number asks for it (1 company, 2 recipient,
// 4 address, 5 area code, 6 landline, 7 mobile, 14 both telephones); a piece not found empties its fields.
// Fields without a role number (−1, 0, other numbers) or that take no run-time value are left alone.
AddressFillResult FillFromAddressText(const QString &text, const QList<QelField *> &fields,
                                      const AddressWords &words = shippedAddressWords());

}  // namespace op

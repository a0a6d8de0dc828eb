#pragma once

#include <QString>
#include <QStringView>

#include "address/address_rules.h"
#include "address/address_words.h"

// Delivery details as shops give them: names glued to phone numbers, labelled pieces ("收件人：", "电话："),
// "+86" prefixes and full-width digits. They are brought into the pieces the address rules expect.
namespace op {

// SplitAddressText with what real order texts need besides: full-width digits, "－" and "＋" read as their
// ASCII forms; tab, "|" and "、" separate like a space; a run of digits, "-" and "/" holding at least seven digits is a
// piece of its own; "+86", "86-" and "0086" in front of a mobile number are dropped; a mobile written
// 3-4-4 with spaces or hyphens is joined; a label such as "收件人：" is dropped from the start of a piece.
AddressTokens SplitOrderText(QStringView text);

// The same with what the labels said of each token; a label standing alone speaks of the token after it.
struct LabelledTokens {
  AddressTokens tokens;
  QList<PieceLabel> labels;  // one per token
};
LabelledTokens SplitLabelledOrderText(QStringView text);

// Everything recognition finds in one text; empty where nothing was found.
struct AddressPieces {
  QString company;
  QString recipient;
  QString address;
  QString areaCode;
  QString landline;
  QString mobile;
  QString phones;  // landline and mobile combined
};

// The pieces of a shop order's text. Company, recipient and address come without the separator that ended
// their last piece; a token labelled as a name ("收件人：") is the recipient, a labelled address starts the
// address and any other label ends it.
AddressPieces RecognizeOrderText(QStringView text, const AddressWords &words = shippedAddressWords());

// The pieces of tokens already split, by the rules alone (company keeps its separator, the recipient loses "，").
AddressPieces RecognizeTokens(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options = {});

// The value a field with role number `role` receives (1, 2, 4, 5, 6, 7, 14); nullptr for other numbers.
const QString *pieceForRole(const AddressPieces &pieces, int role);

}  // namespace op

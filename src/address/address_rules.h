#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "address/address_words.h"

// The rules that find the pieces of a shop order's delivery details (company, recipient, address and
// telephones) among the pieces of its text. Pure functions: none changes the tokens it is given.
namespace op {

// The pieces of a text in order, each keeping the separator character that ended it.
using AddressTokens = QStringList;

// ，,;；。. space CR LF
bool isAddressSeparator(QChar ch);
// Without leading and trailing characters whose code is 32 or below (U+3000 and punctuation stay).
QStringView trimControls(QStringView text);
bool isBlankText(QStringView text);

// True when every character of `text` occurs in `set`; true for the empty text.
bool AllCharsIn(QStringView text, QStringView set);
// True when `text` is one of the place words or contains one.
bool IsPlace(QStringView text, const AddressWords &words);
// The first token containing `word` (exact comparison), untrimmed; empty when none does.
QString FirstTokenWith(const AddressTokens &tokens, const QString &word);

// Cuts the text after every separator character; blank pieces are dropped.
AddressTokens SplitAddressText(QStringView text);

QString FindCompany(const AddressTokens &tokens);
// The longest token made of digits, "-", space and "/" with at least 7 characters not starting with "1";
// the first of equally long ones.
QString FindLandline(const AddressTokens &tokens);
// What a label in front of a token ("收件人：", "电话：", "地址：") said the token is.
enum class PieceLabel { None, Name, Phone, Address, Other };

struct AddressRuleOptions {
  // Also end the address at a token that looks like a person's name when no place token follows it, so a
  // recipient written after the address is not swallowed by it.
  bool endAtTrailingName = false;
  // A mobile number starts with "1" (11 digits starting with "0" are a landline without its hyphen).
  bool mobileStartsWithOne = false;
  // A token is taken for a name, or looked up in the lists, without the separator that ended it.
  bool namesWithoutSeparator = false;
  // The label of each token, when known: an address label starts the address, any other label ends it, and
  // the first token labelled as a name is the recipient.
  const QList<PieceLabel> *labels = nullptr;
};

// What order texts need besides the plain rules: all of the above.
constexpr AddressRuleOptions kOrderTextRules{true, true, true, nullptr};

// The last token of exactly 11 digits.
QString FindMobile(const AddressTokens &tokens, AddressRuleOptions options = {});
// The landline's part before its first "-", empty without one.
QString FindAreaCode(const AddressTokens &tokens);
QString AreaCodeOf(const QString &landline);
// The landline without its area code and hyphens, "/" (unless either number holds one) and the mobile.
QString FindPhones(const AddressTokens &tokens, AddressRuleOptions options = {});
QString CombinePhones(const QString &mobile, const QString &landline);

// From the first place token (other than the company) up to a postal code, the company, the mobile or the
// landline; without spaces and "，".
QString FindAddress(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options = {});
// The same with the pieces it stops at found already (company trimmed, mobile, landline).
struct AddressStops {
  QString company, mobile, landline;
};
QString FindAddress(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options,
                    const AddressStops &stops);
// The first token of 2 to 4 characters that is no town, city or place word, is not part of `address` and
// starts with a family name; without "，".
QString FindRecipient(const AddressTokens &tokens, const AddressWords &words, const QString &address,
                      AddressRuleOptions options);
QString FindRecipient(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options = {});

}  // namespace op

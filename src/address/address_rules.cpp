/*
 * Picks the pieces of a pasted address out of its tokens. SplitAddressText cuts the text into
 * tokens that keep their ending separator, and the Find functions scan those tokens for a company,
 * landline, mobile, area code, address and recipient. Address and recipient lean on AddressWords
 * (towns, cities, places, family names) and on options that can label tokens by index, require
 * mobiles to start with 1, or end the address at a trailing name. FindAddress stops at the company
 * and phone tokens, so those are found first, and FindRecipient passes over tokens already inside
 * the address.
 */
#include "address/address_rules.h"

namespace op {

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kLandlineChars = QStringLiteral("0123456789- /");
// Separators other than space, CR and LF, and digits: a token made only of these (a postal code) ends an address.
const QString kAddressStopChars = QStringLiteral("，，,;；；。.0123456789");
const QStringList kCompanySuffixes = {QStringLiteral("公司"),   QStringLiteral("店"),   QStringLiteral("处"),
                                      QStringLiteral("局"),     QStringLiteral("所"),   QStringLiteral("厅"),
                                      QStringLiteral("委"),     QStringLiteral("集团"), QStringLiteral("办事处"),
                                      QStringLiteral("工作室"), QStringLiteral("商行"), QStringLiteral("经销"),
                                      QStringLiteral("工程处")};

// Matches directly or after removing every 镇, 乡 or 区 from the token; "X镇" matches when the towns
// hold "X".
bool inTownList(QStringView token, const AddressWords &words) {
  if (words.towns.contains(token)) return true;
  for (QChar suffix : {u'镇', u'乡', u'区'})
    if (token.contains(suffix) && words.towns.contains(token.toString().remove(suffix))) return true;
  return false;
}

bool inCityList(QStringView token, const AddressWords &words) {
  if (words.cities.contains(token)) return true;
  for (QChar suffix : {u'市', u'州'})
    if (token.contains(suffix) && words.cities.contains(token.toString().remove(suffix))) return true;
  return false;
}

bool startsWithFamilyName(QStringView token, const AddressWords &words) {
  // Family names of one or two characters; a one-character token is checked only by its single
  // character.
  return words.names.contains(token.left(1)) || (token.size() >= 2 && words.names.contains(token.left(2)));
}

// Checks 1 to 4 and 6 of the recipient rule: what a token must be to be taken for a person's name.
bool looksLikeName(QStringView token, const AddressWords &words) {
  // Only tokens of 2 to 4 characters qualify, so single characters and longer phrases are never
  // taken for names.
  return token.size() >= 2 && token.size() <= 4 && !inTownList(token, words) && !inCityList(token, words) &&
         !words.places.contains(token) && startsWithFamilyName(token, words);
}

// The token as the name checks see it.
QStringView nameCandidate(QStringView token, AddressRuleOptions options) {
  // Drops one trailing separator, so "张三，" is checked as "张三"; without the option the separator
  // stays and the name checks see it.
  if (options.namesWithoutSeparator && !token.isEmpty() && isAddressSeparator(token.back())) token.chop(1);
  return token;
}

PieceLabel labelOf(AddressRuleOptions options, qsizetype index) {
  // With no labels, or an index past their end, the token counts as unlabelled.
  return options.labels ? options.labels->value(index, PieceLabel::None) : PieceLabel::None;
}

// A name as a label gave it: not blank, at most this many characters, not only digits.
constexpr qsizetype kLongestLabelledName = 10;
bool isLabelledName(QStringView token) {
  return !token.isEmpty() && token.size() <= kLongestLabelledName && !AllCharsIn(token, kDigits);
}

// Index of the last token that is a place, -1 when none is.
qsizetype lastPlaceToken(const AddressTokens &tokens, const AddressWords &words) {
  // Scans from the end, so the highest index wins; each token is trimmed before the place test.
  for (qsizetype i = tokens.size() - 1; i >= 0; --i)
    if (IsPlace(trimControls(tokens[i]), words)) return i;
  return -1;
}

}  // namespace

bool isAddressSeparator(QChar ch) {
  switch (ch.unicode()) {
    case 0xFF0C:  // ，
    case u',':
    case u';':
    case 0xFF1B:  // ；
    case 0x3002:  // 。
    case u'.':
    case u' ':
    case u'\r':
    case u'\n':
      return true;
    default:
      return false;
  }
}

// Treats every code unit up to 32 (controls and space) as blank. The view points into `text`, so
// it must not outlive it.
QStringView trimControls(QStringView text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin].unicode() <= 32) ++begin;
  while (end > begin && text[end - 1].unicode() <= 32) --end;
  return text.mid(begin, end - begin);
}

bool isBlankText(QStringView text) {
  return trimControls(text).isEmpty();
}

// Empty text gives true, which is why callers test the length separately.
bool AllCharsIn(QStringView text, QStringView set) {
  for (QChar ch : text)
    if (!set.contains(ch)) return false;
  return true;
}

bool IsPlace(QStringView text, const AddressWords &words) {
  return words.places.contains(text) || words.places.occursIn(text);
}

QString FirstTokenWith(const AddressTokens &tokens, const QString &word) {
  for (const QString &token : tokens)
    if (token.contains(word)) return token;
  return {};
}

// The separator stays at the end of its token: "张三，13800000000" gives "张三，" and "13800000000".
// Blank tokens are dropped, so runs of separators leave no empty token.
AddressTokens SplitAddressText(QStringView text) {
  AddressTokens tokens;
  QString current;
  for (QChar ch : text) {
    current += ch;
    if (isAddressSeparator(ch)) {
      tokens << current;
      current.clear();
    }
  }
  if (!isBlankText(current)) tokens << current;
  tokens.removeIf([](const QString &token) { return isBlankText(token); });
  return tokens;
}

QString FindCompany(const AddressTokens &tokens) {
  // Suffixes are tried in list order, not token order: a token with 公司 wins over an earlier one
  // with 店, and a suffix matches anywhere inside a token.
  for (const QString &suffix : kCompanySuffixes) {
    const QString token = FirstTokenWith(tokens, suffix);
    if (!isBlankText(token)) return token;
  }
  return {};
}

QString FindLandline(const AddressTokens &tokens) {
  QStringView best;
  for (const QString &token : tokens) {
    const QStringView t = trimControls(token);
    // Needs at least 7 characters that are digits, hyphens, spaces or slashes and no leading 1;
    // the longest wins and ties keep the earlier token, so "0571-88886666" beats "88886666".
    if (t.size() >= 7 && t.front() != u'1' && AllCharsIn(t, kLandlineChars) && t.size() > best.size()) best = t;
  }
  return best.toString();
}

QString FindMobile(const AddressTokens &tokens, AddressRuleOptions options) {
  QStringView mobile;
  for (const QString &token : tokens) {
    const QStringView t = trimControls(token);
    // Later matches overwrite earlier ones, so the last 11-digit token is returned.
    if (t.size() == 11 && AllCharsIn(t, kDigits) && (!options.mobileStartsWithOne || t.front() == u'1')) mobile = t;
  }
  return mobile.toString();
}

QString FindAreaCode(const AddressTokens &tokens) {
  return AreaCodeOf(FindLandline(tokens));
}

QString AreaCodeOf(const QString &landline) {
  const qsizetype hyphen = landline.indexOf(u'-');
  // "0571-88886666" gives "0571"; without a hyphen the result is empty.
  return hyphen < 0 ? QString() : landline.left(hyphen);
}

QString FindPhones(const AddressTokens &tokens, AddressRuleOptions options) {
  return CombinePhones(FindMobile(tokens, options), FindLandline(tokens));
}

QString CombinePhones(const QString &mobile, const QString &landline) {
  QString local = landline;
  // Trace: landline "0571-88886666" and mobile "13800000000" lose "0571" and the hyphen, giving
  // "88886666/13800000000". The slash is left out when either side already holds one, and a
  // landline that reduces to nothing returns the mobile alone.
  if (const QString areaCode = AreaCodeOf(landline); !areaCode.isEmpty()) local.remove(areaCode);
  local.remove(u'-');
  if (local.isEmpty()) return mobile;
  const QString separator = mobile.contains(u'/') || local.contains(u'/') ? QString() : QStringLiteral("/");
  return local + separator + mobile;
}

QString FindAddress(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options) {
  // The stop texts are computed here: the trimmed company, the mobile and the landline.
  return FindAddress(tokens, words, options,
                     {trimControls(FindCompany(tokens)).toString(), FindMobile(tokens, options), FindLandline(tokens)});
}

QString FindAddress(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options,
                    const AddressStops &stops) {
  const QString &company = stops.company, &mobile = stops.mobile, &landline = stops.landline;
  // Without the option, lastPlace is -1, and the name check below is not used at all.
  const qsizetype lastPlace = options.endAtTrailingName ? lastPlaceToken(tokens, words) : -1;
  QString address;
  bool started = false;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QStringView token = trimControls(tokens[i]);
    const PieceLabel label = labelOf(options, i);
    if (!started) {
      // The address starts at the first token that is a place or labelled Address and is not the
      // company; every token before it is skipped.
      if ((IsPlace(token, words) || label == PieceLabel::Address) && token != company) {
        address += token;
        started = true;
      }
      continue;
    }
    // A token made only of stop characters (a postal code, a lone comma) ends the address, as does
    // any token equal to the company, mobile or landline.
    if (AllCharsIn(token, kAddressStopChars) || token == company || token == mobile || token == landline) break;
    if (label != PieceLabel::None && label != PieceLabel::Address) break;
    // Only tokens after the last place can end the address as a name, so a name-like token between
    // places stays in it.
    if (options.endAtTrailingName && i > lastPlace && looksLikeName(nameCandidate(token, options), words)) break;
    address += token;
  }
  // Only spaces and full-width commas are removed from the joined text; other separators such as
  // "," or "。" stay in the address.
  address.remove(u' ');
  address.remove(u'，');
  return address;
}

QString FindRecipient(const AddressTokens &tokens, const AddressWords &words, const QString &address,
                      AddressRuleOptions options) {
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QStringView t = nameCandidate(trimControls(tokens[i]), options);
    // Labelled names win first: the first token labelled Name that is non-blank, at most 10
    // characters and not all digits, even when it starts with no family name.
    if (labelOf(options, i) == PieceLabel::Name && isLabelledName(t)) return t.toString().remove(u'，');
  }
  for (const QString &token : tokens) {
    const QStringView t = nameCandidate(trimControls(token), options);
    // Unlabelled fallback: the first token that looks like a name and does not occur inside the
    // address.
    if (looksLikeName(t, words) && !address.contains(t)) return t.toString().remove(u'，');
  }
  return {};
}

QString FindRecipient(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options) {
  // Works out the address with the same options so it can be passed over.
  return FindRecipient(tokens, words, FindAddress(tokens, words, options), options);
}

}  // namespace op

/*
 * Turns a shop order's raw text into labelled tokens and then into delivery pieces.
 * SplitLabelledOrderText normalises the text in three passes: ASCII forms, then plain mobiles,
 * then hyphenated landlines. It then finds cut positions around long digit runs and walks the
 * normalised text, ending pieces at separators and at those cuts and stripping a leading label
 * from each piece. RecognizeTokens applies the rules in a fixed order, so the address can stop at
 * the company, mobile and landline already found, and the recipient can skip the address.
 * RecognizeOrderText adds the labels and strips trailing separators.
 */
#include "address/order_text.h"

#include <array>

namespace op {

namespace {

struct Label {
  const char16_t *text;
  PieceLabel kind;
};

// Labels shops put in front of a piece, longest first so "手机号码" wins over "手机".
const std::array kLabels = {Label{u"收货人姓名", PieceLabel::Name},    Label{u"收件人姓名", PieceLabel::Name},
                            Label{u"收货人手机", PieceLabel::Phone},   Label{u"收件人手机", PieceLabel::Phone},
                            Label{u"收货人电话", PieceLabel::Phone},   Label{u"收件人电话", PieceLabel::Phone},
                            Label{u"收货人地址", PieceLabel::Address}, Label{u"收件人地址", PieceLabel::Address},
                            Label{u"联系人电话", PieceLabel::Phone},   Label{u"收件人公司", PieceLabel::Other},
                            Label{u"收件单位", PieceLabel::Other},     Label{u"收货单位", PieceLabel::Other},
                            Label{u"收货地址", PieceLabel::Address},   Label{u"收件地址", PieceLabel::Address},
                            Label{u"详细地址", PieceLabel::Address},   Label{u"所在地区", PieceLabel::Address},
                            Label{u"联系电话", PieceLabel::Phone},     Label{u"联系方式", PieceLabel::Phone},
                            Label{u"联系手机", PieceLabel::Phone},     Label{u"手机号码", PieceLabel::Phone},
                            Label{u"电话号码", PieceLabel::Phone},     Label{u"固定电话", PieceLabel::Phone},
                            Label{u"收货人", PieceLabel::Name},        Label{u"收件人", PieceLabel::Name},
                            Label{u"联系人", PieceLabel::Name},        Label{u"手机号", PieceLabel::Phone},
                            Label{u"邮政编码", PieceLabel::Other},     Label{u"姓名", PieceLabel::Name},
                            Label{u"名字", PieceLabel::Name},          Label{u"电话", PieceLabel::Phone},
                            Label{u"手机", PieceLabel::Phone},         Label{u"座机", PieceLabel::Phone},
                            Label{u"固话", PieceLabel::Phone},         Label{u"地址", PieceLabel::Address},
                            Label{u"地区", PieceLabel::Address},       Label{u"邮编", PieceLabel::Other},
                            Label{u"单位", PieceLabel::Other},         Label{u"公司", PieceLabel::Other}};

bool isDigit(QChar ch) {
  return ch >= u'0' && ch <= u'9';
}

bool isPhoneChar(QChar ch) {
  return isDigit(ch) || ch == u'-' || ch == u'/';
}

bool isColon(QChar ch) {
  return ch == u':' || ch == u'：';
}

// Full-width digits, hyphen, plus and parentheses in their ASCII forms; tab and vertical bars separate like
// a space.
QString asciiForms(QStringView text) {
  QString out = text.toString();
  for (QChar &ch : out) {
    const char16_t c = ch.unicode();
    // The full-width digits are contiguous, so '３' maps to '3' by offset. Every replacement is one
    // character for one, so positions and length are unchanged.
    if (c >= u'０' && c <= u'９')
      ch = QChar(u'0' + (c - u'０'));
    else if (c == u'－' || c == u'—' || c == u'–')
      ch = u'-';
    else if (c == u'＋')
      ch = u'+';
    else if (c == u'（')
      ch = u'(';
    else if (c == u'）')
      ch = u')';
    else if (c == u'｜' || c == u'|' || c == u'\t' || c == u'、')
      ch = u' ';
  }
  return out;
}

bool digitsAt(QStringView text, qsizetype at, qsizetype count) {
  // Returns false when the range starts before the text or runs past its end. A count of 0 is
  // vacuously true.
  if (at < 0 || at + count > text.size()) return false;
  for (qsizetype i = at; i < at + count; ++i)
    if (!isDigit(text[i])) return false;
  return true;
}

// An 11-digit mobile number starts at `at`: "1" and ten more digits, not followed by another digit.
bool mobileAt(QStringView text, qsizetype at) {
  // Only the character after the number is checked; callers call this only at a word start or
  // right after a dropped prefix.
  return at < text.size() && text[at] == u'1' && digitsAt(text, at, 11) &&
         (at + 11 == text.size() || !isDigit(text[at + 11]));
}

// The country code in front of a mobile number ("+86", "+86-", "+86 ", "0086", "86-") and mobiles written
// 3-4-4 with blanks or hyphens become the plain 11 digits.
QString plainMobiles(const QString &text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    // Prefixes and 3-4-4 forms count only where no digit precedes, so digits inside a longer
    // number are never rewritten.
    const bool wordStart = i == 0 || !isDigit(text[i - 1]);
    if (wordStart) {
      qsizetype prefix = 0;
      if (text[i] == u'+' && QStringView(text).mid(i + 1, 2) == u"86")
        prefix = 3;
      else if (QStringView(text).mid(i, 4) == u"0086")
        prefix = 4;
      else if (QStringView(text).mid(i, 3) == u"86-")
        prefix = 3;
      // For "+86 13800000000" the prefix is 3, the space moves next to 4, and the mobile is found
      // there. i jumps to 4, dropping "+86 ", and the digits are then copied one by one. Without a
      // mobile after it, the prefix is kept.
      if (prefix > 0) {
        qsizetype next = i + prefix;
        const bool mayHaveGap = text[i] == u'+' || prefix == 4;  // "86-" has its hyphen already
        if (mayHaveGap && next < text.size() && (text[next] == u'-' || text[next] == u' ')) ++next;
        if (mobileAt(text, next)) {
          i = next;
          continue;
        }
      }
      // 1xx-xxxx-xxxx or 1xx xxxx xxxx
      if (text[i] == u'1' && digitsAt(text, i, 3) && i + 12 < text.size()) {
        const QChar a = text[i + 3], b = text[i + 8];
        if ((a == u'-' || a == u' ') && a == b && digitsAt(text, i + 4, 4) && digitsAt(text, i + 9, 4) &&
            (i + 13 == text.size() || !isDigit(text[i + 13]))) {
          out += QStringView(text).mid(i, 3);
          out += QStringView(text).mid(i + 4, 4);
          out += QStringView(text).mid(i + 9, 4);
          i += 13;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

bool isOrderSeparator(QChar ch) {
  return isAddressSeparator(ch);
}

// Length of the area code ("0" and two or three digits) starting at `at`, 0 when there is none.
qsizetype areaCodeAt(QStringView text, qsizetype at) {
  if (at >= text.size() || text[at] != u'0') return 0;
  // Four characters are tried before three, and a run must end there. "0571 88888888" gives 4,
  // while "010 12345678" fails at 4 because of the space and gives 3.
  for (qsizetype length : {4, 3})
    if (digitsAt(text, at, length) && (at + length == text.size() || !isDigit(text[at + length]))) return length;
  return 0;
}

// Length of a local number of seven or eight digits starting at `at`, 0 when there is none.
qsizetype localNumberAt(QStringView text, qsizetype at) {
  for (qsizetype length : {8, 7})
    if (digitsAt(text, at, length) && (at + length == text.size() || !isDigit(text[at + length]))) return length;
  return 0;
}

// "(0571)88888888" and "0571 88888888" become "0571-88888888", so the area code stays with its number.
QString hyphenatedLandlines(const QString &text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    // For "(0571)88888888", the code at 1 has length 4, gapAt is 5 and holds ")", and 8 digits
    // follow, giving "0571-88888888" with i at 14. A bracket needs ")" and a bare code needs a
    // space; any other gap is copied unchanged.
    if (i == 0 || !isDigit(text[i - 1])) {
      const bool bracketed = text[i] == u'(';
      const qsizetype code = areaCodeAt(text, i + (bracketed ? 1 : 0));
      const qsizetype gapAt = i + (bracketed ? 1 : 0) + code;
      const bool gapOk = code > 0 && gapAt < text.size() && (bracketed ? text[gapAt] == u')' : text[gapAt] == u' ');
      const qsizetype number = gapOk ? localNumberAt(text, gapAt + 1) : 0;
      if (number > 0) {
        out += QStringView(text).mid(i + (bracketed ? 1 : 0), code);
        out += u'-';
        out += QStringView(text).mid(gapAt + 1, number);
        i = gapAt + 1 + number;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Positions where a piece ends without a separator: both ends of every run of digits, "-" and "/" that holds
// seven or more digits (the run itself trimmed to its first and last digit).
QList<qsizetype> phoneRunEnds(QStringView text) {
  // Cuts are appended in scanning order, so they ascend, which the single forward pointer in
  // SplitLabelledOrderText relies on. For "张三13800000000浙江" the cuts are 2 and 13. A run of under
  // seven digits, such as "100号", gives none and stays with the address.
  QList<qsizetype> cuts;
  qsizetype i = 0;
  while (i < text.size()) {
    if (!isDigit(text[i])) {
      ++i;
      continue;
    }
    qsizetype end = i, lastDigit = i, digits = 0;
    while (end < text.size() && isPhoneChar(text[end])) {
      if (isDigit(text[end])) {
        ++digits;
        lastDigit = end;
      }
      ++end;
    }
    if (digits >= 7) cuts << i << lastDigit + 1;
    i = end;
  }
  return cuts;
}

// A piece without its leading label and colon; a piece that is only a label becomes empty.
struct Unlabelled {
  QString token;
  PieceLabel label = PieceLabel::None;
};

// A label counts only when a colon follows it or when it is the whole piece, optionally with one
// separator. "收件人：张三，" gives "张三，" with Name, and "电话" alone gives an empty token with Phone.
// Colons and characters at or below 32 after the label are skipped, while the ending separator
// stays.
Unlabelled withoutLabel(const QString &token) {
  const QStringView t = trimControls(token);
  for (const Label &label : kLabels) {
    const QStringView l(label.text);
    if (!t.startsWith(l)) continue;
    qsizetype rest = l.size();
    const bool colon = rest < t.size() && isColon(t[rest]);
    const bool wholeToken = rest == t.size() || (rest + 1 == t.size() && isOrderSeparator(t[rest]));
    if (!colon && !wholeToken) continue;
    if (wholeToken) return {{}, label.kind};
    while (rest < t.size() && (isColon(t[rest]) || t[rest].unicode() <= 32)) ++rest;
    return {t.mid(rest).toString(), label.kind};
  }
  // A colon left over from a label that stood apart from it.
  if (!t.isEmpty() && AllCharsIn(t, u":：")) return {};
  return {token, PieceLabel::None};
}

QString withoutEndingSeparator(const QString &text) {
  QString out = text;
  while (!out.isEmpty() && isOrderSeparator(out.back())) out.chop(1);
  return out;
}

}  // namespace

LabelledTokens SplitLabelledOrderText(QStringView text) {
  // asciiForms runs first so the later passes see ASCII digits and "-". Cuts are computed on the
  // normalised text because the walk below indexes that text.
  const QString normal = hyphenatedLandlines(plainMobiles(asciiForms(text)));
  const QList<qsizetype> cuts = phoneRunEnds(normal);
  LabelledTokens out;
  QString current;
  PieceLabel pending = PieceLabel::None;  // a label that stood alone speaks of the next piece
  auto finishToken = [&] {
    if (current.isEmpty()) return;
    Unlabelled piece = withoutLabel(current);
    current.clear();
    if (isBlankText(piece.token)) {
      if (piece.label != PieceLabel::None) pending = piece.label;
      return;
    }
    out.tokens << piece.token;
    // A piece's own label wins over a pending one. Pending applies to one piece only, and tokens
    // and labels always grow together.
    out.labels << (piece.label != PieceLabel::None ? piece.label : pending);
    pending = PieceLabel::None;
  };
  qsizetype nextCut = 0;
  for (qsizetype i = 0; i < normal.size(); ++i) {
    // A cut equal to i closes the current piece before ch joins, so a phone run starts a piece of
    // its own. Cuts already passed are discarded.
    while (nextCut < cuts.size() && cuts[nextCut] <= i) {
      if (cuts[nextCut] == i) finishToken();
      ++nextCut;
    }
    const QChar ch = normal[i];
    current += ch;
    // The separator stays at the end of the piece it closes.
    if (isOrderSeparator(ch)) finishToken();
  }
  finishToken();
  return out;
}

AddressTokens SplitOrderText(QStringView text) {
  return SplitLabelledOrderText(text).tokens;
}

AddressPieces RecognizeTokens(const AddressTokens &tokens, const AddressWords &words, AddressRuleOptions options) {
  AddressPieces pieces;
  // The order matters: the address needs the company, landline and mobile as stop points, and the
  // recipient needs the address so that it skips address tokens.
  pieces.company = FindCompany(tokens);
  pieces.landline = FindLandline(tokens);
  pieces.mobile = FindMobile(tokens, options);
  pieces.areaCode = AreaCodeOf(pieces.landline);
  pieces.phones = CombinePhones(pieces.mobile, pieces.landline);
  pieces.address =
      FindAddress(tokens, words, options, {trimControls(pieces.company).toString(), pieces.mobile, pieces.landline});
  pieces.recipient = FindRecipient(tokens, words, pieces.address, options);
  return pieces;
}

AddressPieces RecognizeOrderText(QStringView text, const AddressWords &words) {
  const LabelledTokens split = SplitLabelledOrderText(text);
  AddressRuleOptions options = kOrderTextRules;
  options.labels = &split.labels;
  AddressPieces pieces = RecognizeTokens(split.tokens, words, options);
  // Only company, recipient and address are trimmed of trailing separators; the phone pieces come
  // from digit runs.
  pieces.company = withoutEndingSeparator(trimControls(pieces.company).toString());
  pieces.recipient = withoutEndingSeparator(pieces.recipient);
  pieces.address = withoutEndingSeparator(pieces.address);
  return pieces;
}

const QString *pieceForRole(const AddressPieces &pieces, int role) {
  switch (role) {
    case 1:
      return &pieces.company;
    case 2:
      return &pieces.recipient;
    case 4:
      return &pieces.address;
    case 5:
      return &pieces.areaCode;
    case 6:
      return &pieces.landline;
    case 7:
      return &pieces.mobile;
    case 14:
      return &pieces.phones;
    default:
      return nullptr;
  }
}

}  // namespace op

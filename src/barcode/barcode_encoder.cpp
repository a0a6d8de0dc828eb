/*
 * Encodes a text into a barcode pattern and reports, in Chinese, where the bars do not say that
 * text. encodeBarcode looks up the symbology, turns the text into code page 936 bytes and, for
 * digits-only types, refuses non-digits. It then hands the bytes to the symbology's encoder
 * through dispatch. That encoder's byte-level losses are mapped back to character positions in the
 * caller's string by characterBytes and characterLosses, with consecutive like losses merged.
 * lossReport joins the entries in words.
 */
#include "barcode/barcode_encoder.h"

#include "barcode/barcode_error.h"
#include "barcode/check_digits.h"
#include "barcode/symbology_encoders.h"
#include "core/codepage936.h"

#include <algorithm>

namespace op {
namespace {

bool isEan128(int type) {
  return type == bcCodeEAN128A || type == bcCodeEAN128B || type == bcCodeEAN128C;
}

// Each listed ordinal goes to its own encoder, and UPC-E0 and UPC-E1 share one. Any other type,
// the three EAN-128 variants included, goes to code128.
encoders::Output dispatch(const encoders::Input &in) {
  using namespace encoders;
  switch (in.type) {
    case bcCode_2_5_interleaved:
      return twoOfFiveInterleaved(in);
    case bcCode_2_5_industrial:
      return twoOfFiveIndustrial(in);
    case bcCode_2_5_matrix:
      return twoOfFiveMatrix(in);
    case bcCode39:
      return code39(in);
    case bcCode39Extended:
      return code39Extended(in);
    case bcCode93:
      return code93(in);
    case bcCode93Extended:
      return code93Extended(in);
    case bcCodeMSI:
      return msi(in);
    case bcCodePostNet:
      return postNet(in);
    case bcCodeCodabar:
      return codabar(in);
    case bcCodeEAN8:
      return ean8(in);
    case bcCodeEAN13:
      return ean13(in);
    case bcCodeUPC_A:
      return upcA(in);
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
      return upcE(in);
    case bcCodeUPC_Supp2:
      return upcSupplement2(in);
    case bcCodeUPC_Supp5:
      return upcSupplement5(in);
    default:
      return code128(in);
  }
}

// Where each character of `text` starts in its code page 936 bytes; characters outside the code page
// (written as "?") are listed as replaced.
struct CharacterBytes {
  QList<qsizetype> firstByte;  // per character, plus the total at the end
  QStringList characters;
  QList<BarcodeLoss> unencodable;
};

CharacterBytes characterBytes(const QString &text) {
  CharacterBytes map;
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair counts as one character; a high surrogate at the very end is taken alone.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    const QByteArray encoded = cp936::encode(character);
    // A character that does not survive the round trip through the code page is recorded as
    // replaced by "?", numbered from 1.
    if (cp936::decode(encoded) != character)
      map.unencodable.append({BarcodeLoss::Replaced, int(map.characters.size()) + 1, character, "?"});
    map.firstByte.append(bytes);
    map.characters.append(character);
    bytes += encoded.size();
    i += length;
  }
  // Tracing "a中b": the bytes are 1, 2 and 1, so firstByte is [0, 1, 3, 4]. The final 4 is the
  // total byte count that characterAt uses as its end.
  map.firstByte.append(bytes);
  return map;
}

// The character a byte belongs to, or -1 past the text (a check digit the encoder added).
int characterAt(const CharacterBytes &map, qsizetype byte) {
  if (byte < 0 || byte >= map.firstByte.back()) return -1;
  // With firstByte [0, 1, 3, 4], byte 2 finds 3 at index 2, giving character 1 ("中"); byte 4 is
  // past the text and gives -1.
  const auto next = std::upper_bound(map.firstByte.begin(), map.firstByte.end(), byte);
  return int(next - map.firstByte.begin()) - 1;
}

int characterCount(const QString &text) {
  return int(text.toUcs4().size());
}

// Consecutive characters lost alike form one entry; the bytes of one character count once.
void appendMerged(QList<BarcodeLoss> &losses, const BarcodeLoss &loss) {
  // An incoming Padded entry never merges. Other kinds merge only into a last entry of the same
  // kind.
  if (!losses.isEmpty() && loss.kind != BarcodeLoss::Padded && losses.back().kind == loss.kind) {
    BarcodeLoss &last = losses.back();
    const int end = last.position + characterCount(last.characters);
    // A loss at the last entry's end is the next character, so its character is appended. A loss
    // inside the entry is another byte of a character already listed, so only its replacement is
    // added. For example, both bytes of "中" at position 2 give one entry "中" with two replacement
    // bytes.
    if (loss.position >= last.position && loss.position <= end) {
      if (loss.position == end) last.characters += loss.characters;
      last.replacement += loss.replacement;
      return;
    }
  }
  losses.append(loss);
}

QList<BarcodeLoss> characterLosses(const QString &text, const QList<encoders::ByteLoss> &byteLosses) {
  // An empty text yields a single default entry, whose kind is Empty.
  if (text.isEmpty()) return {BarcodeLoss{}};
  const CharacterBytes map = characterBytes(text);
  QList<BarcodeLoss> losses = map.unencodable;
  for (const encoders::ByteLoss &loss : byteLosses) {
    if (loss.kind == BarcodeLoss::Padded) {
      appendMerged(losses, {BarcodeLoss::Padded, 0, QString::fromLatin1(loss.instead), {}});
      continue;
    }
    const int at = characterAt(map, loss.at);
    // Bytes past the text, such as a check digit the encoder added, are not losses and are
    // dropped.
    if (at < 0) continue;
    appendMerged(losses, {loss.kind, at + 1, map.characters[at], QString::fromLatin1(loss.instead)});
  }
  return losses;
}

QString lossText(const BarcodeLoss &loss) {
  if (loss.kind == BarcodeLoss::Empty) return QStringLiteral("条码内容为空");
  if (loss.kind == BarcodeLoss::Padded)
    return QStringLiteral("前面补了%1个“%2”").arg(loss.characters.size()).arg(loss.characters.left(1));
  const int count = int(loss.characters.toUcs4().size());
  const QString where = count > 1 ? QStringLiteral("第%1-%2个字符").arg(loss.position).arg(loss.position + count - 1)
                                  : QStringLiteral("第%1个字符").arg(loss.position);
  const QString what = where + QStringLiteral("“%1”").arg(loss.characters);
  switch (loss.kind) {
    case BarcodeLoss::Skipped:
      return what + QStringLiteral("被跳过");
    case BarcodeLoss::Replaced:
      return what + QStringLiteral("被编码为“%1”").arg(loss.replacement);
    default:
      return what + QStringLiteral("被忽略");
  }
}

}  // namespace

QString EncodedBarcode::lossReport() const {
  QStringList parts;
  for (const BarcodeLoss &loss : losses) parts.append(lossText(loss));
  return parts.join(QStringLiteral("; "));
}

EncodedBarcode encodeBarcode(int type, const QString &text, bool checksum, TQelCheckSumMethod method) {
  const SymbologyInfo *info = symbologyInfo(type);
  if (!info) throw BarcodeError(wrongTypeMessage());
  // Only digits-only symbologies trim blanks; other types encode the text exactly as given.
  const QString input = info->digitsOnly ? text.trimmed() : text;
  QByteArray bytes = cp936::encode(input);
  if (info->digitsOnly) {
    // Digits-only symbologies refuse anything else rather than draw bars that do not match the text.
    QByteArray copy = bytes;
    // The "&FNC1;" markers are removed only from the copy checked for digits; the bytes passed to
    // the encoder keep them.
    if (isEan128(type)) copy.replace("&FNC1;", "");
    if (!checkdigits::allDigits(copy)) throw BarcodeError(digitsRequiredMessage());
  }
  const encoders::Output out = dispatch({type, bytes, checksum, method});
  // Most symbologies hand the text back unchanged: keep the caller's string instead of decoding it again.
  const QString outText = out.text == bytes ? input : cp936::decode(out.text);
  const QString display = out.display == out.text ? outText : cp936::decode(out.display);
  QList<BarcodeLoss> losses = characterLosses(input, out.losses);
  // Positions count in the text as given, blanks trimmed in front included.
  const int leadingBlanks = input.isEmpty() ? 0 : characterCount(text.left(text.indexOf(input)));
  for (BarcodeLoss &loss : losses)
    if (loss.position > 0) loss.position += leadingBlanks;
  return {type, out.pattern, outText, display, losses};
}

}  // namespace op

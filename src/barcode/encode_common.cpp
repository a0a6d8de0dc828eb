/*
 * Helpers shared by the symbology encoders: the optional modulo-10 check digit, loss entries for
 * padded and ignored bytes, conversion of module widths into element codes, and the full-ASCII
 * table used by the extended variants.
 */
#include "barcode/check_digits.h"
#include "barcode/symbology_encoders.h"

namespace op::encoders {

QByteArray applyCheckSum(const QByteArray &text, TQelCheckSumMethod method) {
  // Only csmModulo10 appends a digit; every other method returns the text as it is.
  if (method != csmModulo10) return text;
  return text + char('0' + checkdigits::modulo10(text));
}

void addPadding(QList<ByteLoss> &losses, qsizetype padded) {
  // A count of zero or less, as when the text already fills or overflows the length, adds no
  // entry.
  if (padded > 0) losses.append({BarcodeLoss::Padded, -1, QByteArray(padded, '0'), padded});
}

void addIgnored(QList<ByteLoss> &losses, qsizetype first, qsizetype end) {
  // Adds one entry per byte, and none when end is not past first, e.g. when the text is shorter
  // than the fixed length.
  for (qsizetype i = first; i < end; ++i) losses.append({BarcodeLoss::Ignored, i});
}

QByteArray fromModuleWidths(const char *widths, bool startWithBar) {
  QByteArray elements;
  bool bar = startWithBar;
  for (const char *w = widths; *w; ++w) {
    // Width w gives '5'+w-1 for a bar and '0'+w-1 for a space. For example, "211412" starting with
    // a bar gives "605351".
    elements += char((bar ? '5' : '0') + (*w - '1'));
    bar = !bar;
  }
  return elements;
}

const char *fullAsciiSequence(unsigned char byte) {
  static const char *const kTable[128] = {
      "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O", "$P", "$Q", "$R",
      "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E", " ",  "/A", "/B", "/C", "/D", "/E",
      "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O", "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
      "9",  "/Z", "%F", "%G", "%H", "%I", "%J", "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",
      "L",  "M",  "N",  "O",  "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N",
      "%O", "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O", "+P", "+Q",
      "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
  };
  return byte < 128 ? kTable[byte] : "";
}

}  // namespace op::encoders

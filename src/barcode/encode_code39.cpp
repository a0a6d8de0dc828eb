/*
 * Turns text into Code 39 element strings. Each known character becomes nine elements from kWide,
 * with a star at the start and at the end and a narrow space between characters. code39 passes the
 * text straight to encodeData and has every unknown byte listed as skipped. code39Extended first
 * replaces each byte with its full-ASCII sequence and encodes the mapped text without a loss list.
 */
#include "barcode/check_digits.h"
#include "barcode/symbology_encoders.h"

namespace op::encoders {
namespace {

constexpr char kCharset[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// Nine elements per character, bar first: 0 narrow, 1 wide.
constexpr const char *kWide[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010", "010010100",
};
// Index of '*', the last kCharset entry. indexOf stops before it, so a '*' in the data is skipped
// like any unknown byte.
constexpr int kStar = 43;

int indexOf(char c) {
  for (int i = 0; i < kStar; ++i)
    if (kCharset[i] == c) return i;
  return -1;
}

QByteArray character(int index) {
  QByteArray elements;
  for (int j = 0; j < 9; ++j) {
    const bool wide = kWide[index][j] == '1';
    // Even positions are bars ('5' narrow, '6' wide) and odd positions are spaces ('0', '1').
    // These are the codes fromModuleWidths gives for widths 1 and 2.
    elements += j % 2 == 0 ? (wide ? '6' : '5') : (wide ? '1' : '0');
  }
  return elements;
}

// Characters outside the set are skipped (and listed in `skipped` when given); a narrow space separates
// the characters.
QByteArray encodeData(const QByteArray &data, bool checksum, QList<ByteLoss> *skipped = nullptr) {
  // The start star and every data character are followed by a narrow space '0'; the stop star is
  // not.
  QByteArray pattern = character(kStar) + '0';
  QList<int> values;
  for (qsizetype i = 0; i < data.size(); ++i) {
    const int index = indexOf(data[i]);
    if (index < 0) {
      if (skipped) skipped->append({BarcodeLoss::Skipped, i});
      continue;
    }
    values.append(index);
    pattern += character(index) + '0';
  }
  // The check character is taken over the kept values only, so a skipped byte never changes it.
  if (checksum) pattern += character(checkdigits::modulo43(values)) + '0';
  pattern += character(kStar);
  return pattern;
}

}  // namespace

Output code39(const Input &in) {
  Output out{{}, in.text, in.text, {}};
  out.pattern = encodeData(in.text, in.checksum, &out.losses);
  return out;
}

// Bytes from 128 up have no sequence and are dropped.
Output code39Extended(const Input &in) {
  Output out{{}, in.text, in.text, {}};
  QByteArray mapped;
  for (qsizetype i = 0; i < in.text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(in.text[i]);
    if (byte >= 128) out.losses.append({BarcodeLoss::Skipped, i});
    // A byte of 128 or more maps to an empty sequence and adds nothing. Every sequence uses only
    // kCharset characters, so encodeData finds nothing more to skip; its indexes would not match
    // the input anyway.
    mapped += fullAsciiSequence(byte);
  }
  out.pattern = encodeData(mapped, in.checksum);
  return out;
}

}  // namespace op::encoders

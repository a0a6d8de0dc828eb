#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "barcode/barcode_types.h"

namespace op {

// A place where the bars do not say the given text. Positions count the characters of the given text
// from 1; consecutive characters treated alike form one entry.
struct BarcodeLoss {
  enum Kind { Empty, Skipped, Replaced, Padded, Ignored };
  Kind kind = Empty;
  int position = 0;     // first character concerned (Padded: 0, the characters go in front)
  QString characters;   // the characters concerned; Padded: the characters put in front
  QString replacement;  // Replaced: what the bars say instead
};

// The result of encoding a text in a symbology.
struct EncodedBarcode {
  int type = bcCodeEAN13;
  QByteArray pattern;         // one character per element, the alphabet of element_widths.h
  QString text;               // the text as the symbology leaves it (trimmed, check digit where it is stored)
  QString displayText;        // the human-readable text
  QList<BarcodeLoss> losses;  // empty when the bars carry the whole text (an added check digit is no loss)

  bool carriedWhole() const { return losses.isEmpty(); }
  // The losses in words ("第1-3个字符“abc”被跳过; …"); empty when the text was carried whole.
  QString lossReport() const;
};

// Encodes `text` in symbology `type` (an ordinal). `checksum` adds the optional check digit with `method`
// where the symbology makes it optional. Raises BarcodeError for an unknown type and for text the
// symbology cannot encode (non-digits for the digits-only types, characters outside Code 93).
EncodedBarcode encodeBarcode(int type, const QString &text, bool checksum = false,
                             TQelCheckSumMethod method = csmModulo10);

}  // namespace op

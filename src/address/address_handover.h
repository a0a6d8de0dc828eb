#pragma once

#include <QByteArray>
#include <QString>

// The hand-over of a selected text from another program: it writes the text to "Addr.txt" in the data folder,
// then sets [addr] flag=1 in "addr.ini" there. The program resets the flag before it reads the text.
namespace op {

inline const QString kAddressHandOverIni = QStringLiteral("addr.ini");
inline const QString kAddressHandOverText = QStringLiteral("Addr.txt");

// Text from bytes: UTF-8 or UTF-16 by their byte-order mark, UTF-8 when the bytes are valid UTF-8, otherwise
// code page 936 (GBK).
QString decodeHandOverText(const QByteArray &bytes);

struct AddressHandOver {
  bool requested = false;  // the flag was 1 (and is 0 now)
  bool readable = false;   // "Addr.txt" could be read
  QString text;            // its lines, each followed by CR LF
};

// One poll: when "addr.ini" holds [addr] flag=1, writes 0 and reads "Addr.txt" of `dataDir`.
AddressHandOver takeAddressHandOver(const QString &dataDir);

}  // namespace op

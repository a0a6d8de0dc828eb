#include "address/address_handover.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include "core/codepage936.h"
#include "core/inifile.h"

namespace op {

namespace {

// Larger files are no selection a person made; reading them whole would only stall the window.
constexpr qint64 kMaxHandOverBytes = 4 * 1024 * 1024;

}  // namespace

QString decodeHandOverText(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return cp936::decode(bytes);
}

AddressHandOver takeAddressHandOver(const QString &dataDir) {
  AddressHandOver handOver;
  const QDir dir(dataDir);
  IniFile ini(dir.filePath(kAddressHandOverIni));
  if (ini.readInteger(QStringLiteral("addr"), QStringLiteral("flag"), 0) != 1) return handOver;
  handOver.requested = true;
  ini.writeInteger(QStringLiteral("addr"), QStringLiteral("flag"), 0);
  QFile file(dir.filePath(kAddressHandOverText));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHandOverBytes) return handOver;
  handOver.readable = true;
  const QString text = decodeHandOverText(file.readAll());
  // Lines as a text file holds them: CR LF, LF or CR ends a line; a last line without one is still a line.
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      handOver.text += line + QStringLiteral("\r\n");
      line.clear();
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line += ch;
    }
  }
  if (!line.isEmpty()) handOver.text += line + QStringLiteral("\r\n");
  return handOver;
}

}  // namespace op

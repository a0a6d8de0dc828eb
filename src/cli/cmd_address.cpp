// overprint-cli address [TEXT | -]: the pieces of a shop order's delivery details, tab-separated:
// company, recipient, address, area code, landline, mobile. With "-" (or no text) every line of standard
// input is one order and gives one line.
#include <QFile>

#include <cstdio>

#include "address/address_handover.h"
#include "address/order_text.h"
#include "cli/command.h"

namespace op::cli {
namespace {

QString piecesLine(const AddressPieces &p) {
  return QStringList{p.company, p.recipient, p.address, p.areaCode, p.landline, p.mobile}.join(u'\t');
}

int runAddress(const CommandContext &context) {
  const AddressWords &words = shippedAddressWords();
  if (!context.args.isEmpty() && context.args != QStringList{QStringLiteral("-")}) {
    // Several arguments are one text with blanks between them, as a shell splits an unquoted paste.
    printLine(piecesLine(RecognizeOrderText(context.args.join(u' '), words)));
    return 0;
  }
  QFile input;
  if (!input.open(stdin, QIODevice::ReadOnly)) {
    printError(QStringLiteral("无法读取标准输入"));
    return 1;
  }
  // UTF-8, UTF-16 with its byte-order mark, else code page 936, like the hand-over file.
  const QString text = decodeHandOverText(input.readAll());
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  QByteArray out;
  for (QString &line : lines) {
    if (line.endsWith(u'\r')) line.chop(1);
    out += piecesLine(RecognizeOrderText(line, words)).toUtf8();
    out += '\n';
    if (out.size() > (1 << 20)) {
      std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
      out.clear();
    }
  }
  std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

const CommandRegistration registration(
    "address", "address [TEXT | -]        识别收件人地址: 公司\\t收件人\\t地址\\t区号\\t固定电话\\t移动电话",
    runAddress);

}  // namespace
}  // namespace op::cli

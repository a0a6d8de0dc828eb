#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// The table of shop order texts in tests/data/orders.tsv and the pieces each must give; read by the tests,
// the command-line test and the benchmark.
namespace op::testing {

struct OrderRow {
  int line = 0;
  QString text;
  QString company, recipient, address, areaCode, landline, mobile;
};

inline QList<OrderRow> readOrderTable(const QString &path) {
  QFile file(path);
  QList<OrderRow> rows;
  if (!file.open(QIODevice::ReadOnly)) return rows;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList cells = line.split(u'\t');
    if (cells.size() != 7) continue;
    QString text = cells[0];
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    rows.append({i + 1, text, cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]});
  }
  return rows;
}

}  // namespace op::testing

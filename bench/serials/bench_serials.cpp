// Serial figures: composing a four-part product serial (long date that compares with the last date, a
// dictionary entry, an entered integer and a counter that advances on every print) for one copy after
// another, on a copy of the shipped database. Each compose takes one counter number. Medians of several runs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/product_serial.h"
#include "core/ids.h"
#include "serials/database_serial_store.h"
#include "storage/database.h"
#include "storage/dictionary_repository.h"

namespace {

// Five rates are sorted, and index 2 is their median.
constexpr int Runs = 5;
constexpr int Composes = 20000;

// The counter runs from 1 to 999999, so its largest value fills the 6-digit display length
// exactly. The entered integer 7 is within its maximum of 99, and the dictionary part takes the
// entry id as its value.
op::SerialSetting fourParts(const QString &dirId, int entryId) {
  op::SerialPart date;
  date.kind = op::SerialPartKind::LongDate;
  date.compareDate = true;
  date.dateSlot = 1;
  date.resetCounter = 2;
  op::SerialPart dictionary;
  dictionary.kind = op::SerialPartKind::Dictionary;
  dictionary.dictDirId = dirId;
  dictionary.runValue = entryId;
  op::SerialPart integer;
  integer.kind = op::SerialPartKind::EnteredInteger;
  integer.maximum = 99;
  integer.runValue = 7;
  op::SerialPart counter;
  counter.kind = op::SerialPartKind::Counter;
  counter.counter = 2;
  counter.displayLength = 6;
  counter.hasRange = true;
  counter.minimum = 1;
  counter.maximum = 999999;
  counter.advanceOnPrint = true;
  op::SerialSetting setting;
  // The count is set before the parts because setPart fills indices 0 to 3.
  setting.setCount(4);
  // The C++20 range-for initialiser keeps i local to the loop and places the parts in date,
  // dictionary, integer, counter order.
  for (int i = 0; const op::SerialPart &part : {date, dictionary, integer, counter}) setting.setPart(i++, part);
  return setting;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("QEL_DATA3.FDB"));
  if (!QFile::copy(QStringLiteral(OP_SHIPPED_DB), path)) {
    std::fprintf(stderr, "shipped database missing: %s\n", OP_SHIPPED_DB);
    return 1;
  }
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  auto db = op::OpenDatabase(path);
  // Creates a dictionary with one entry. addEntry receives 0 as the id, so the real id is read
  // back from the entries just stored.
  const QString dirId = op::getId();
  op::DictionaryRepository dictionaries(*db);
  dictionaries.addDictionary(dirId, QStringLiteral("仓库"));
  dictionaries.addEntry({0, op::getId(), QStringLiteral("上海仓"), QStringLiteral("SH"), QStringLiteral("SHC"), dirId});
  const int entryId = dictionaries.entries(dirId).front().id;

  op::SerialStoreScope store(*db);
  op::TProductSerial serial;
  serial.setting() = fourParts(dirId, entryId);
  QList<op::DrawnNumber> drawn;
  // This compose falls outside the timing, and the first run clears its drawn number.
  serial.composeForPrint(drawn);  // stores today's date once
  std::vector<double> rates;
  QString last;
  for (int run = 0; run < Runs; ++run) {
    // Cleared on every run, so after the loop drawn holds only the last run's 20,000 numbers.
    drawn.clear();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Composes; ++i) serial.composeForPrint(drawn);
    // Composes per second: 20,000 composes in 0.5 s give 40,000/s.
    rates.push_back(Composes / (double(timer.nsecsElapsed()) / 1e9));
    last = serial.text();
  }
  std::sort(rates.begin(), rates.end());
  // The counter advances once per compose, so consecutive numbers give 20,000 entries whose last
  // minus first is 19,999.
  const bool distinct = drawn.size() == Composes && drawn.last().value - drawn.first().value == Composes - 1;
  std::printf("product serial, 4 parts with a counter advance: %.0f composes/s (median of %d runs of %d), last %s%s\n",
              rates[rates.size() / 2], Runs, Composes, qPrintable(last), distinct ? "" : "  [NUMBERS NOT CONSECUTIVE]");
  return 0;
}

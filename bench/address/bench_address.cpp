// Address recognition: accuracy on the tests' table of shop order texts (recipient and mobile right in the
// lines that have them) and order lines recognised per second on one core.
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "address/address_words.h"
#include "address/order_text.h"
#include "address/tests/order_table.h"

namespace {

// Processor time of this thread in seconds: the figure holds on a busy machine too.
double threadSeconds() {
  timespec t{};
  // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so time spent waiting for
  // the processor or in other threads is left out.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Tally for one piece: total counts the rows that were checked, and right counts those where the
// recognised piece equals the table's.
struct Score {
  int right = 0;
  int total = 0;
  // An empty tally reads as 100 %; for example, 45 right of 60 gives 75.0.
  double percent() const { return total ? 100.0 * right / total : 100.0; }
};

}  // namespace

int main() {
  QElapsedTimer load;
  load.start();
  // The word lists' load is timed two ways, by this thread's processor time and by elapsed time,
  // and both are printed.
  const double loadStart = threadSeconds();
  const op::AddressWords &words = op::shippedAddressWords();
  const double loadMs = (threadSeconds() - loadStart) * 1e3;
  const double loadElapsedMs = load.nsecsElapsed() / 1e6;

  const QList<op::testing::OrderRow> rows = op::testing::readOrderTable(QStringLiteral(OP_ORDER_TABLE));
  // An empty table ends the program with 1 before the filling loop below, whose modulo by
  // rows.size() needs at least one row.
  if (rows.isEmpty()) {
    std::fprintf(stderr, "bench_address: cannot read %s\n", OP_ORDER_TABLE);
    return 1;
  }
  // recipient, mobile and address count only rows whose expected value is non-empty; all counts
  // every row and needs all five pieces to match, landline and company included.
  Score recipient, mobile, address, all;
  for (const op::testing::OrderRow &row : rows) {
    const op::AddressPieces pieces = op::RecognizeOrderText(row.text, words);
    if (!row.recipient.isEmpty()) {
      ++recipient.total;
      recipient.right += pieces.recipient == row.recipient;
    }
    if (!row.mobile.isEmpty()) {
      ++mobile.total;
      mobile.right += pieces.mobile == row.mobile;
    }
    if (!row.address.isEmpty()) {
      ++address.total;
      address.right += pieces.address == row.address;
    }
    ++all.total;
    all.right += pieces.recipient == row.recipient && pieces.mobile == row.mobile && pieces.address == row.address &&
                 pieces.landline == row.landline && pieces.company == row.company;
  }
  std::printf(
      "word lists: loaded in %.1f ms of processor time, %.1f ms elapsed (%lld family names, %lld towns and "
      "districts, %lld cities, %lld place words)\n",
      loadMs, loadElapsedMs, qlonglong(words.names.size()), qlonglong(words.towns.size()),
      qlonglong(words.cities.size()), qlonglong(words.places.size()));
  std::printf(
      "accuracy on %d order texts: recipient %.1f %% (%d/%d), mobile %.1f %% (%d/%d), address %.1f %% "
      "(%d/%d), every piece %.1f %%\n",
      all.total, recipient.percent(), recipient.right, recipient.total, mobile.percent(), mobile.right, mobile.total,
      address.percent(), address.right, address.total, all.percent());

  constexpr int kLines = 100'000;
  std::vector<QString> lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) lines.push_back(rows[i % rows.size()].text);
  constexpr int kRuns = 5;
  std::vector<double> rates;
  qsizetype sink = 0;
  for (int run = 0; run < kRuns; ++run) {
    const double start = threadSeconds();
    for (const QString &line : lines) sink += op::RecognizeOrderText(line, words).recipient.size();
    // The max keeps a zero interval from causing a division by zero.
    rates.push_back(kLines / std::max(threadSeconds() - start, 1e-9));
  }
  // After sorting, index kRuns / 2 = 2 is the middle of the five rates, which is the median.
  std::sort(rates.begin(), rates.end());
  std::printf(
      "recognition: %.0f order lines per second of processor time on one core (median of %d runs of %d "
      "lines)\n",
      rates[kRuns / 2], kRuns, kLines);
  // The exit code depends on sink, so the recognition results stay in use; it is 1 if no recipient
  // was ever recognised.
  return sink > 0 ? 0 : 1;
}

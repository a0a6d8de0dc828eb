// counters: the ten serial-number counters without a window — list their values, or set one. A counter's
// value is the number the next printed copy gets.

#include <exception>

#include "cli/command.h"
#include "storage/counters_repository.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

// The registration and usageError both use this text, so they always show the same syntax.
const QString kUsage = QStringLiteral("counters (list | set N VALUE)  流水号计数器 (N 为 1-10)");

int usageError() {
  printError(QStringLiteral("用法: overprint-cli ") + kUsage);
  return 2;
}

// Counters are indexed from 0 inside and shown from 1, one tab-separated line each, from "1" up to
// kCounterCount.
int list(CountersRepository &counters) {
  for (int n = 0; n < CountersRepository::kCounterCount; ++n)
    printLine(QStringLiteral("%1\t%2").arg(n + 1).arg(counters.value(n)));
  return 0;
}

int set(CountersRepository &counters, const QString &number, const QString &value) {
  bool numberOk = false, valueOk = false;
  // Both arguments are parsed before either is checked. toInt fails on empty text, on text such as
  // "3a" and on overflow.
  const int n = number.toInt(&numberOk);
  const int newValue = value.toInt(&valueOk);
  // The 1-based number is turned into an index for validCounter. "1" checks index 0, while "0"
  // checks -1 and is refused.
  if (!numberOk || !CountersRepository::validCounter(n - 1)) {
    printError(QStringLiteral("计数器编号应为 1 到 %1: %2").arg(CountersRepository::kCounterCount).arg(number));
    return 2;
  }
  if (!valueOk) {
    printError(QStringLiteral("请输入有效的计数器新值: ") + value);
    return 2;
  }
  // The printed value is read back after restart rather than taken from newValue.
  counters.restart(n - 1, newValue);
  printLine(QStringLiteral("第%1个流水号计数器的值: %2").arg(n).arg(counters.value(n - 1)));
  return 0;
}

int runCounters(const CommandContext &context) {
  const QStringList &args = context.args;
  // Only two exact shapes are accepted: "list" alone, or "set" with exactly two more arguments.
  // Anything else prints the usage and exits 2.
  const bool listing = args.size() == 1 && args[0] == QLatin1String("list");
  const bool setting = args.size() == 3 && args[0] == QLatin1String("set");
  if (!listing && !setting) return usageError();
  try {
    // A failure while preparing the folder, opening the database or reading the counters exits
    // with code 1.
    const DataFolder folder = DataFolder::prepare(context.dataDir);
    auto db = OpenDatabase(folder.connection());
    CountersRepository counters(*db);
    return listing ? list(counters) : set(counters, args[1], args[2]);
  } catch (const std::exception &error) {
    printError(QStringLiteral("数据库错误: ") + QString::fromUtf8(error.what()));
    return 1;
  }
}

const CommandRegistration registration("counters", kUsage, runCounters);

}  // namespace
}  // namespace op::cli

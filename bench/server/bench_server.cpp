// Figures of a print run on a database server: overprint-cli print of the delivery note sample over 1,000
// CSV rows into one PDF, every copy logged, once with the data folder's own database file (embedded
// engine) and once with Config.ini naming the same kind of database on a Firebird server on loopback
// (scripts/firebird-test-server.sh). Median of several runs, taken in turns (each turn's order swapped); the
// ratio server/embedded of the medians and the median of the turns' own ratios, which a load changing between
// turns moves less. Beside the wall time, the processor time of the command and of the server.
#include "printing/history_store.h"
#include "storage/database.h"
#include "testsupport/firebird_server.h"
#include "testsupport/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace op;

namespace {

constexpr int kRows = 1000;
constexpr int kRepeats = 7;

struct Run {
  double seconds = 0;
  bool ok = false;
  double clientCpu = 0;  // the command's user and system time
  double serverCpu = 0;  // the server's, while the command ran
};

double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of a process so far, from /proc; 0 when it cannot be read.
double processCpuSeconds(qint64 pid) {
  if (pid <= 0) return 0;
  QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = file.readAll();
  // The fields after the parenthesised name: utime and stime are the 12th and 13th of them.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

Run runCli(const QString &dataDir, const QStringList &arguments, QByteArray *output = nullptr, qint64 serverPid = 0) {
  const double clientBefore = childrenCpuSeconds();
  const double serverBefore = processCpuSeconds(serverPid);
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral(OP_STAGE_DIR "/overprint-cli"), QStringList{"--data-dir", dataDir} + arguments);
  process.waitForFinished(-1);
  Run run{timer.nsecsElapsed() / 1e9, process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
          childrenCpuSeconds() - clientBefore, processCpuSeconds(serverPid) - serverBefore};
  if (output) *output = process.readAllStandardOutput();
  if (!run.ok)
    std::fprintf(stderr, "overprint-cli failed: %s\n", process.readAllStandardError().left(2000).constData());
  return run;
}

QString deliveryNoteId(const QString &dataDir) {
  QByteArray listing;
  runCli(dataDir, {"list"}, &listing);
  for (const QString &line : QString::fromUtf8(listing).split('\n')) {
    const QStringList columns = line.split('\t');
    if (columns.size() == 3 && columns[2] == QStringLiteral("送货单")) return columns[0];
  }
  return {};
}

void writeRows(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write("Edit2,CurrencyEdit1\n");
  for (int i = 1; i <= kRows; ++i) file.write(QStringLiteral("示例客户%1,%2.00\n").arg(i).arg(i % 997).toUtf8());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int historyRows(const DatabaseConnection &connection) {
  auto db = OpenDatabase(connection);
  return PrintHistoryStore(*db).countAll();
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  TestFirebirdServer server;
  if (const QString reason = server.start(); !reason.isEmpty()) {
    std::printf("server print run: skipped, %s\n", qPrintable(reason));
    return 0;
  }
  TestDataFolder embedded;
  TestDataFolder onServer;
  QTemporaryDir files;
  const QString serverFile = files.filePath(QStringLiteral("QEL_DATA3.FDB"));
  testsupport::copyShippedDatabase(serverFile);
  writeServerSettings(QDir(onServer.path()).filePath(QStringLiteral("Config.ini")),
                      {server.address(serverFile), QStringLiteral("SYSDBA"), server.password()});

  const QString id = deliveryNoteId(embedded.path());
  if (id.isEmpty() || deliveryNoteId(onServer.path()) != id) {
    std::printf("server print run: the delivery note sample is missing\n");
    return 1;
  }
  const QString csv = files.filePath(QStringLiteral("rows.csv"));
  writeRows(csv);
  const QStringList arguments{"print", "--template", id, "--rows", csv, "--out", files.filePath("out.pdf")};

  std::vector<double> local, remote, ratios, localCpu, remoteCpu, serverCpu;
  bool ok = true;
  for (int i = 0; i < kRepeats; ++i) {  // in turns, so a busy moment of the machine hits both alike
    Run a, b;
    if (i % 2 == 0) {
      a = runCli(embedded.path(), arguments);
      b = runCli(onServer.path(), arguments, nullptr, server.pid());
    } else {
      b = runCli(onServer.path(), arguments, nullptr, server.pid());
      a = runCli(embedded.path(), arguments);
    }
    ok = ok && a.ok && b.ok;
    local.push_back(a.seconds);
    remote.push_back(b.seconds);
    ratios.push_back(b.seconds / a.seconds);
    localCpu.push_back(a.clientCpu);
    remoteCpu.push_back(b.clientCpu);
    serverCpu.push_back(b.serverCpu);
  }
  const double embeddedSeconds = median(local);
  const double serverSeconds = median(remote);
  const double turnRatio = median(ratios);
  std::printf("overprint-cli print, delivery note sample, %d rows into one PDF, every copy logged (median of %d)\n",
              kRows, kRepeats);
  std::printf("%-28s %10s %10s %12s %12s\n", "database", "seconds", "copies/s", "command cpu", "server cpu");
  std::printf("%-28s %10.2f %10.0f %12.2f %12s\n", "embedded file", embeddedSeconds, kRows / embeddedSeconds,
              median(localCpu), "-");
  std::printf("%-28s %10.2f %10.0f %12.2f %12.2f\n", "server on loopback", serverSeconds, kRows / serverSeconds,
              median(remoteCpu), median(serverCpu));
  std::printf("server / embedded: %.2f (within 30 %%: %s); median of the turns' ratios %.2f (within 30 %%: %s)\n",
              serverSeconds / embeddedSeconds, serverSeconds <= embeddedSeconds * 1.3 ? "yes" : "no", turnRatio,
              turnRatio <= 1.3 ? "yes" : "no");
  std::printf("processor time, command and server / embedded: %.2f\n",
              (median(remoteCpu) + median(serverCpu)) / median(localCpu));
  std::printf("history rows: embedded %d, server %d (expected %d each)%s\n", historyRows(embedded.connection()),
              historyRows(server.connection(serverFile)), kRows * kRepeats, ok ? "" : "  (a run failed)");
  return 0;
}

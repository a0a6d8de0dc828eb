#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The real overprint-cli run as a user's script runs it, for the tests of several libraries.

struct CliResult {
  int exitCode = -1;  // -1: crashed or did not finish
  QString out;
  QString err;
};

// A test's own changes to the environment the command runs in.
using CliEnvironment = std::function<void(QProcessEnvironment &)>;

// Runs overprint-cli on the data folder `dataDir` with `input` on standard input (closed right after it) and
// `password` in OVERPRINT_PASSWORD when given (an inherited one is removed either way); `adjust` changes the
// environment last.
inline CliResult runCli(const QString &dataDir, const QStringList &args, const QByteArray &input = {},
                        const std::optional<QString> &password = std::nullopt, int timeoutMs = 180000,
                        const CliEnvironment &adjust = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.remove(QStringLiteral("OVERPRINT_PASSWORD"));
  if (password) env.insert(QStringLiteral("OVERPRINT_PASSWORD"), *password);
  if (adjust) adjust(env);
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(OP_STAGE_DIR "/overprint-cli"), QStringList{"--data-dir", dataDir} + args);
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The text of every page of a PDF as pdftotext reads it, in page order; empty when it cannot be read.
inline QStringList pdfPageTexts(const QString &pdf) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!text.waitForFinished(60000) || text.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The InnerID of the template titled `title` as `overprint-cli list` gives it; empty when there is none.
inline QString cliTemplateId(const QString &dataDir, const QString &title) {
  for (const QString &line : runCli(dataDir, {"list"}).out.split(u'\n')) {
    const QStringList columns = line.split(u'\t');
    if (columns.size() == 3 && columns[2] == title) return columns[0];
  }
  return {};
}

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// Logging printed copies in the print history, one document at a time.
//
// A copy reaches paper (or the PDF file) only when the document holding it has been finished: until then
// a crash, a kill or a failed end of the document loses it. So the copies of one document are written in
// one transaction that is committed when the document has been finished, and rolled back when it could not
// be. In a long document the copies are written into that open transaction every 500 copies or every
// second, whichever comes first, which keeps memory flat and the final commit short; they still count as
// printed only with the commit. A copy printed as a document of its own is committed at once.
namespace op {

class PrintHistoryStore;

// One copy as the history keeps it.
struct PrintedCopy {
  QString title;
  QString backgroundKey;   // fingerprint of the background picture text
  QString backgroundText;  // empty without a picture
  QByteArray record;       // history header and print block
};

class HistoryLog {
 public:
  static constexpr int kWriteEveryCopies = 500;
  static constexpr int kWriteEveryMs = 1000;

  explicit HistoryLog(PrintHistoryStore &store);

  // Receives every failure message; without one they are only remembered (lastError()).
  void setReporter(std::function<void(const QString &message)> report) { report_ = std::move(report); }

  // A copy drawn into a document that is still open. False when writing it failed (reported).
  bool copyDrawn(const PrintedCopy &copy);
  // Writes the copies held so far into the open transaction, uncommitted. Called just before the document
  // is finished, so that a database gone away stops the run before its pages go out. False when writing
  // failed (reported).
  bool writeHeld() { return writePending(); }
  // The document holding the copies has been finished: they count as printed. False when the commit failed.
  bool documentFinished();
  // The document could not be finished: none of its copies is logged, and the reporter is told how many
  // were dropped. Returns that number.
  int documentFailed();
  // A copy whose own document has already been finished.
  bool copyFinished(const PrintedCopy &copy) { return copyDrawn(copy) && documentFinished(); }

  int copiesInDocument() const { return inDocument_; }
  int copiesLogged() const { return logged_; }
  QString lastError() const { return lastError_; }

 private:
  bool writePending();
  void report(const QString &message);

  PrintHistoryStore &store_;
  std::function<void(const QString &)> report_;
  std::vector<PrintedCopy> pending_;
  QSet<QString> storedKeys_;
  QElapsedTimer sinceWrite_;
  int inDocument_ = 0;
  int logged_ = 0;
  QString lastError_;
};

}  // namespace op

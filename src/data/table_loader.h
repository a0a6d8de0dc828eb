#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace op::data {

// Where a table read hands its header and rows (with the key values that identify a row in a writable
// source). addRow answers false once the read is to stop.
class TableFeed {
 public:
  virtual ~TableFeed() = default;
  virtual void setColumns(const QStringList &columns) = 0;
  virtual bool addRow(QStringList row, QVariantList key = {}) = 0;
};

// Reads one table into the feed; returns an error text naming the source and the cause, empty on success.
// Runs on a worker thread: it must own everything it opens (connections, files).
using TableReadJob = std::function<QString(TableFeed &feed)>;

// Runs a table read on a worker thread and hands its results to the thread that made the loader, in
// batches, so the window stays responsive and shows the first rows early. Deleting the loader (or
// cancel()) stops the read and waits for the worker.
class TableLoader : public QObject {
  Q_OBJECT

 public:
  explicit TableLoader(QObject *parent = nullptr);
  ~TableLoader() override;

  void start(TableReadJob job);
  void cancel();
  bool isRunning() const;
  // Blocks until the read ended and its results were delivered (tests, headless use).
  bool waitForFinished(int timeoutMs = 30000);

 signals:
  void columnsRead(const QStringList &columns);
  // `keys` is empty when the source gave no keys, else one per row.
  void rowsRead(const QList<QStringList> &rows, const QList<QVariantList> &keys);
  // The read ended: empty error on success. Not sent after cancel().
  void finished(const QString &error);

 private:
  QThread *thread_ = nullptr;
  std::shared_ptr<std::atomic<bool>> stop_;
  bool delivered_ = true;
};

}  // namespace op::data

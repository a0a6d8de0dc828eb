/*
 * Runs a TableReadJob on a QThread and hands its header, row batches and final error to the
 * loader's thread through queued calls. A shared atomic stop flag links the worker's feed to the
 * loader. cancel sets the flag, waits for the thread and deletes it. Every queued delivery checks
 * the flag and a QPointer before it runs, so nothing arrives after cancel or deletion.
 */
#include "data/table_loader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <exception>

namespace op::data {

namespace {

constexpr int kBatchRows = 2000;

// Collects rows on the worker and posts them to the loader's thread in batches.
class BatchingFeed : public TableFeed {
 public:
  BatchingFeed(QPointer<TableLoader> loader, std::shared_ptr<std::atomic<bool>> stop)
      : loader_(std::move(loader)), stop_(std::move(stop)) {}

  void setColumns(const QStringList &columns) override {
    post([columns](TableLoader *loader) { emit loader->columnsRead(columns); });
  }
  bool addRow(QStringList row, QVariantList key) override {
    if (stop_->load()) return false;
    batch_.append(std::move(row));
    if (!key.isEmpty()) {
      while (keys_.size() < batch_.size() - 1) keys_.append(QVariantList());
      keys_.append(std::move(key));
    }
    if (batch_.size() >= kBatchRows) flush();
    // Checked again after a possible flush, so a stop set meanwhile ends the job at this row.
    return !stop_->load();
  }
  void flush() {
    if (batch_.isEmpty()) return;
    post([rows = std::move(batch_), keys = std::move(keys_)](TableLoader *loader) {
      emit loader->rowsRead(rows, keys);
    });
    batch_ = {};
    keys_ = {};
  }
  template <typename F>
  void post(F &&deliver) {
    if (stop_->load()) return;
    auto stop = stop_;
    QPointer<TableLoader> loader = loader_;
    QMetaObject::invokeMethod(
        loader_.data(),
        [loader, stop, deliver = std::forward<F>(deliver)] {
          if (loader && !stop->load()) deliver(loader.data());
        },
        Qt::QueuedConnection);
  }

 private:
  QPointer<TableLoader> loader_;
  std::shared_ptr<std::atomic<bool>> stop_;
  QList<QStringList> batch_;
  QList<QVariantList> keys_;
};

}  // namespace

TableLoader::TableLoader(QObject *parent) : QObject(parent) {}

TableLoader::~TableLoader() {
  cancel();
}

bool TableLoader::isRunning() const {
  return thread_ && thread_->isRunning();
}

void TableLoader::cancel() {
  if (stop_) stop_->store(true);
  if (thread_) {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
  }
  delivered_ = true;
}

void TableLoader::start(TableReadJob job) {
  cancel();
  stop_ = std::make_shared<std::atomic<bool>>(false);
  delivered_ = false;
  auto feed = std::make_shared<BatchingFeed>(QPointer<TableLoader>(this), stop_);
  thread_ = QThread::create([job = std::move(job), feed] {
    QString error;
    try {
      error = job(*feed);
    } catch (const std::exception &e) {
      error = QString::fromLocal8Bit(e.what());
    }
    feed->flush();
    feed->post([error](TableLoader *loader) {
      loader->delivered_ = true;
      emit loader->finished(error);
    });
  });
  thread_->start();
}

bool TableLoader::waitForFinished(int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // Pumping events lets the queued deliveries run. Once the thread has finished, this object's
  // posted events are sent directly so the last delivery is not left waiting.
  while (!delivered_ && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (thread_ && thread_->isFinished()) QCoreApplication::sendPostedEvents(this);
  }
  return delivered_;
}

}  // namespace op::data

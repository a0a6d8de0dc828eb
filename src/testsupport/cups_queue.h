#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace op::testsupport {

// The first page's size in millimetres (pdfinfo), rounded; invalid when pdfinfo cannot tell.
QSize pdfPageSizeMm(const QString &pdf);

// A private cupsd with one CUPS-PDF queue (scripts/cups-test-env.sh), made the default printer of this
// process; stopped again when the object goes. Needs root: start() says why it cannot start.
class TestCupsQueue {
 public:
  explicit TestCupsQueue(const QString &name) : name_(name) {}
  ~TestCupsQueue();
  TestCupsQueue(const TestCupsQueue &) = delete;
  TestCupsQueue &operator=(const TestCupsQueue &) = delete;

  // Empty when the queue is ready, else the reason it is not.
  QString start();
  QString name() const { return name_; }
  QString server() const { return server_; }
  // The PDFs the queue wrote, newest first.
  QStringList pdfs() const;
  // Waits until the queue has written more than `before` PDFs; the newest one, empty after a minute.
  QString waitForPdf(int before) const;

 private:
  QString name_;
  QTemporaryDir dir_;
  QString server_;
  QString out_;
  bool started_ = false;
};

}  // namespace op::testsupport

using op::testsupport::pdfPageSizeMm;
using op::testsupport::TestCupsQueue;

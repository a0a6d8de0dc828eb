// Reads and writes back a template document of 60 fields (30 text labels, 30 text edits), with and without
// a background picture, and prints the median and fastest times. Goal: read + write under 5 ms.
// Then reads documents of 2,000, 8,000 and 32,000 text edits, where every field is looked up by identity and
// name while loading. Goal: 32,000 fields in under 1 s.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "controls/edit.h"
#include "controls/label.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "testsupport/document_skeleton.h"

namespace {

QString makeTemplate(bool withPicture) {
  op::TEditPanels document;
  document.SetTitle(QStringLiteral("发货单"));
  if (withPicture) {
    QImage background(800, 500, QImage::Format_RGB32);
    background.fill(Qt::white);
    document.setPicture(background);
  }
  for (int i = 0; i < 30; ++i) {
    auto *label = new op::TQELLabel(&document);
    label->setGeometry(QRect(20, 20 + i * 15, 100, 14));
    label->setCaption(QStringLiteral("收货人%1").arg(i));
    auto *edit = new op::TQELEdit(&document);
    edit->setGeometry(QRect(130, 20 + i * 15, 200, 14));
    edit->expr = QStringLiteral("Edit%1*2").arg(i);
  }
  return op::writeDocumentOnSkeleton(document, kDocumentSkeleton);
}

// Processor time of this thread: on a machine busy with other work it shows what the reading itself costs.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
  double median;
  double fastest;
};

Figures figures(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front()};
}

bool measure(const char *title, const QString &text) {
  std::vector<double> reads, writes, totals;
  for (int run = 0; run < 31; ++run) {
    QElapsedTimer timer;
    timer.start();
    auto document = op::readDocument(text);
    const double readMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const QString again = op::writeDocumentOnSkeleton(*document, kDocumentSkeleton);
    const double writeMs = timer.nsecsElapsed() / 1e6;
    if (again != text) {
      std::fprintf(stderr, "%s: the text written back differs from the text read\n", title);
      return false;
    }
    reads.push_back(readMs);
    writes.push_back(writeMs);
    totals.push_back(readMs + writeMs);
  }
  const Figures read = figures(reads), write = figures(writes), total = figures(totals);
  std::printf("%s (%lld characters)\n", title, static_cast<long long>(text.size()));
  std::printf("  read         median %7.3f ms  fastest %7.3f ms\n", read.median, read.fastest);
  std::printf("  write        median %7.3f ms  fastest %7.3f ms\n", write.median, write.fastest);
  std::printf("  read + write median %7.3f ms  fastest %7.3f ms  (goal < 5 ms)\n", total.median, total.fastest);
  return true;
}

QString manyFields(int count) {
  op::TEditPanels document;
  for (int i = 0; i < count; ++i) {
    auto *edit = new op::TQELEdit(&document);
    edit->setGeometry(QRect(10 + i % 40 * 20, 10 + i / 40 * 20, 18, 18));
  }
  return op::writeDocumentOnSkeleton(document, kDocumentSkeleton);
}

bool measureLoading(int count) {
  const QString text = manyFields(count);
  std::vector<double> loads, cpu, destroys;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    auto document = op::readDocument(text);
    loads.push_back(timer.nsecsElapsed() / 1e6);
    cpu.push_back(threadCpuMs() - cpuStart);
    if (!document || document->children().size() < count) {
      std::fprintf(stderr, "%d fields: the document read back is incomplete\n", count);
      return false;
    }
    timer.restart();
    document.reset();
    destroys.push_back(timer.nsecsElapsed() / 1e6);
  }
  const Figures load = figures(loads), processor = figures(cpu), destroy = figures(destroys);
  std::printf(
      "%6d fields (%5.1f M characters)  read median %8.1f ms  fastest %8.1f ms  processor median %8.1f ms   "
      "destroy median %6.1f ms\n",
      count, text.size() / 1e6, load.median, load.fastest, processor.median, destroy.median);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  op::registerLabelClass();
  op::registerEditClass();
  op::setDesignMode(true);
  // "--fields N": only the large template of N fields, for a profiler. "--write N FILE": that template
  // written to FILE (UTF-8), for timing what a user sees open it.
  const QStringList arguments = app.arguments();
  if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--fields"))
    return measureLoading(arguments.at(2).toInt()) ? 0 : 1;
  if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("--write")) {
    QFile file(arguments.at(3));
    return file.open(QIODevice::WriteOnly) && file.write(manyFields(arguments.at(2).toInt()).toUtf8()) > 0 ? 0 : 1;
  }
  bool ok = measure("60 fields, no picture", makeTemplate(false)) &&
            measure("60 fields, 800x500 background picture", makeTemplate(true));
  std::printf("Large templates (goal: 32000 fields read in under 1 s)\n");
  for (int count : {2000, 8000, 32000}) ok = ok && measureLoading(count);
  return ok ? 0 : 1;
}

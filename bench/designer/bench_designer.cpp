// Opens the design window on a template of 60 fields (30 labels, 30 edits) over a 2-megapixel background,
// then drags 10 selected fields across the surface at 100 % and 200 % zoom, and prints the median and fastest
// times. Goals: opening under 150 ms, a mouse move of the drag under 4 ms (its painting included).
// With --grab FILE it saves the window with a selection and a drag under way as pictures (100 % and 200 %).
// With --data-dir DIR --template ID --grab FILE it opens a template of a data folder the way the program does,
// selects its first field and saves the window as a picture.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "../../src/widgets/tests/fillin_testdoc.h"
#include "controls/field_kinds.h"
#include "designer/design_open.h"
#include "designer/design_overlay.h"
#include "designer/design_panel.h"
#include "designer/design_window.h"
#include "designer/design_zoom_view.h"
#include "storage/database.h"
#include "storage/datafolder.h"
#include "testsupport/document_skeleton.h"

namespace {

QString makeTemplate() {
  QList<fillintest::LabelSpec> labels;
  QList<fillintest::EditSpec> edits;
  for (int i = 0; i < 30; ++i) {
    labels.append({QStringLiteral("收货人%1").arg(i), QRect(40, 30 + i * 36, 100, 24), 1 + i % 3});
    edits.append({QStringLiteral("Edit%1").arg(i), QRect(150, 30 + i * 36, 260, 24), i % 2 == 0});
  }
  return fillintest::templateText(QSize(1732, 1155), labels, edits);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void mouse(QWidget *widget, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, p, widget->mapToGlobal(p), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

double processorMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Counts the paint events the view's viewport receives: a move is done when its paint is.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// One mouse move of the drag, handled and its paint done (a move that changes nothing paints nothing).
[[gnu::noinline]] bool moveAndPaint(QWidget *viewport, QPoint point, const PaintCounter &counter) {
  const int paintsBefore = counter.paints;
  mouse(viewport, QEvent::MouseMove, point, Qt::LeftButton);
  for (int round = 0; round < 5 && counter.paints == paintsBefore; ++round) QApplication::processEvents();
  return counter.paints > paintsBefore;
}

struct DragFigures {
  std::vector<double> wall, processor;
  int moves = 0, painted = 0;
};

// Presses on the first of 10 selected fields, moves the mouse 200 times and lets go 4 pixels from the start. Each move
// is timed from the mouse event to the end of the paint it causes, as the event loop delivers them to a user.
DragFigures dragTenFields(op::TFrmDesign &window, const QString &grabFile) {
  op::TQELDesignPanel *panel = window.panel();
  QList<QWidget *> ten;
  for (op::QelField *field : panel->fields().mid(30, 10)) ten << panel->widgetOf(field);
  panel->setFocus();
  panel->surface().setSelected(ten);
  QApplication::processEvents();
  op::DesignZoomView *view = window.zoomView();
  QWidget *viewport = view->viewport();
  const QPoint start = ten.first()->geometry().center();
  view->ensureVisible(QRectF(start, QSizeF(1, 1)), 40, 40);
  QApplication::processEvents();
  // The user's mouse: events on the view at the screen pixel of a template point.
  const auto at = [&](QPoint panelPoint) { return view->viewportPoint(panelPoint); };
  PaintCounter counter;
  viewport->installEventFilter(&counter);
  mouse(viewport, QEvent::MouseButtonPress, at(start), Qt::LeftButton);
  QApplication::processEvents();
  DragFigures figures;
  for (int step = 1; step <= 200; ++step) {
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorMs();
    // Back and forth over 100 × 50 template pixels in steps of (4, 2): every move shifts the feedback.
    const int along = 25 - std::abs(25 - step % 50);
    const bool painted = moveAndPaint(viewport, at(start + QPoint(4 * along, 2 * along)), counter);
    figures.processor.push_back(processorMs() - processorStart);
    figures.wall.push_back(timer.nsecsElapsed() / 1e6);
    ++figures.moves;
    figures.painted += painted ? 1 : 0;
    if (step == 120 && !grabFile.isEmpty()) window.grab().save(grabFile);
    if (step == 1 && panel->surface().feedbackRects().size() != ten.size())
      std::printf("warning: %lld fields dragged instead of 10\n",
                  static_cast<long long>(panel->surface().feedbackRects().size()));
  }
  mouse(viewport, QEvent::MouseButtonRelease, at(start + QPoint(4, 2)), Qt::NoButton);
  QApplication::processEvents();
  viewport->removeEventFilter(&counter);
  window.undo();  // the fields go back for the next run
  QApplication::processEvents();
  return figures;
}

}  // namespace

// Opens a stored template as the program does, shows its first field selected and saves the window.
int grabStoredTemplate(const QString &dataDir, const QString &innerId, const QString &file) {
  op::registerFieldKinds();
  auto db = op::OpenDatabase(op::DataFolder(dataDir).databasePath());
  QElapsedTimer timer;
  timer.start();
  std::unique_ptr<op::TFrmDesign> window = op::prepareDesigner(*db, dataDir, innerId, QStringLiteral("样本"));
  if (!window) return 1;
  window->resize(1400, 900);
  window->show();
  QApplication::processEvents();
  std::printf("stored template opened in the designer: %.2f ms\n", timer.nsecsElapsed() / 1e6);
  const QList<op::QelField *> fields = window->panel()->fields();
  if (!fields.isEmpty()) window->selectField(fields.first());
  QApplication::processEvents();
  window->grab().save(file);
  return 0;
}

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  // Paints follow an update at once rather than after the platform's frame timer, so each move's paint can be
  // waited for and timed.
  if (qgetenv("QT_QPA_UPDATE_IDLE_TIME").isEmpty()) qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 7 && args[1] == QLatin1String("--data-dir") && args[3] == QLatin1String("--template"))
    return grabStoredTemplate(args[2], args[4], args[6]);
  QTemporaryDir dataDir;
  {
    QFile skeleton(dataDir.filePath(QStringLiteral("qel.xml")));
    skeleton.open(QIODevice::WriteOnly);
    skeleton.write(op::testsupport::kDocumentSkeleton.toUtf8());
  }
  const QString document = makeTemplate();
  const QString custom = fillintest::customData({{"REALWIDTH", "220"}, {"REALHEIGHT", "147"}});

  op::TFrmDesign window(dataDir.path());
  window.resize(1280, 800);
  window.show();
  std::vector<double> open;
  for (int run = 0; run < 11; ++run) {
    QElapsedTimer timer;
    timer.start();
    window.loadDocument(document);
    window.loadSettings(custom);
    window.markSaved();
    QApplication::processEvents();  // first paint
    open.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::printf("designer open, 60 fields, 1732x1155 background (%lld KiB document): median %.2f ms, fastest %.2f ms\n",
              static_cast<long long>(document.size() / 1024), median(open),
              *std::min_element(open.begin(), open.end()));

  // --zoom N drags at that zoom only.
  const int onlyZoom =
      args.indexOf(QStringLiteral("--zoom")) > 0 ? args.value(args.indexOf(QStringLiteral("--zoom")) + 1).toInt() : 0;
  for (int zoom : {100, 200}) {
    if (onlyZoom && zoom != onlyZoom) continue;
    window.zoomView()->setZoom(zoom);
    QApplication::processEvents();
    // --grab FILE: the window during the drag at 100 % in FILE, at 200 % in FILE with "-200" before its suffix.
    QString grabFile;
    if (argc > 2 && QByteArray(argv[1]) == "--grab") {
      const QFileInfo file(QString::fromLocal8Bit(argv[2]));
      grabFile = zoom == 100 ? file.filePath()
                             : file.dir().filePath(file.completeBaseName() + QStringLiteral("-200.") + file.suffix());
    }
    const DragFigures figures = dragTenFields(window, grabFile);
    std::printf(
        "drag of 10 selected fields at %d %%, per mouse move until its paint is done (%d of %d moves "
        "painted): wall median %.2f ms, fastest %.2f ms; processor median %.2f ms\n",
        zoom, figures.painted, figures.moves, median(figures.wall),
        *std::min_element(figures.wall.begin(), figures.wall.end()), median(figures.processor));
  }
  return 0;
}

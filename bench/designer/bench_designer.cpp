// Opens the design window on a template of 60 fields (30 labels, 30 edits) over a 2-megapixel background,
// then drags 10 selected fields across the surface, and prints the median and fastest times.
// Goals: opening under 150 ms, a mouse move of the drag under 4 ms (painting included).
// With --grab FILE it saves the window with a selection and a drag under way as a picture.
// With --data-dir DIR --template ID --grab FILE it opens a template of a data folder the way the program does,
// selects its first field and saves the window as a picture.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../src/widgets/tests/fillin_testdoc.h"
#include "controls/field_kinds.h"
#include "testsupport/document_skeleton.h"
#include "designer/design_open.h"
#include "designer/design_panel.h"
#include "designer/design_window.h"
#include "designer/design_zoom_view.h"
#include "storage/database.h"
#include "storage/datafolder.h"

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
              static_cast<long long>(document.size() / 1024), median(open), *std::min_element(open.begin(), open.end()));

  op::TQELDesignPanel *panel = window.panel();
  QList<QWidget *> ten;
  for (op::QelField *field : panel->fields().mid(30, 10)) ten << panel->widgetOf(field);
  panel->setFocus();
  panel->surface().setSelected(ten);
  const QPoint start = ten.first()->geometry().center();
  mouse(panel, QEvent::MouseButtonPress, start, Qt::LeftButton);
  std::vector<double> moves;
  for (int step = 1; step <= 200; ++step) {
    QElapsedTimer timer;
    timer.start();
    mouse(panel, QEvent::MouseMove, start + QPoint(step * 2, step), Qt::LeftButton);
    QApplication::processEvents();
    // The whole visible surface painted again: more than a move needs, so the figure is an upper bound.
    window.zoomView()->viewport()->repaint();
    moves.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (argc > 2 && QByteArray(argv[1]) == "--grab") window.grab().save(QString::fromLocal8Bit(argv[2]));
  mouse(panel, QEvent::MouseButtonRelease, start + QPoint(400, 200), Qt::NoButton);
  std::printf("drag of 10 selected fields, per mouse move with painting: median %.2f ms, fastest %.2f ms\n",
              median(moves), *std::min_element(moves.begin(), moves.end()));
  return 0;
}

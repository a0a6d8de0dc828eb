// The print preview of a template of 60 fields (30 labels, 30 filled edits) over a 2-megapixel background:
// from the command to the first page on screen (composed for a 600-dpi printer, drawn at the screen's
// resolution with the background faint underneath). Prints the median and fastest of 15 runs; goal under
// 150 ms. With --grab FILE it saves the preview window as a picture.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../../src/widgets/tests/fillin_testdoc.h"
#include "controls/edit.h"
#include "printing/print_environment_parts.h"
#include "printing/print_preview.h"
#include "printing/print_template.h"
#include "printing/ui/print_preview_dialog.h"
#include "widgets/fillin_panel.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const QString custom = fillintest::customData({{"REALWIDTH", "220"}, {"REALHEIGHT", "147"}, {"PRINTLEFT", "-10"}});
  op::FillInPanel panel;
  panel.resize(1280, 800);
  panel.openTemplateText(fillintest::sixtyFieldForm(), custom, QStringLiteral("BENCH"), QStringLiteral("发货单"));
  int n = 0;
  for (op::QelField *field : panel.fields())
    if (auto *edit = qobject_cast<op::TPCostomEdit *>(field))
      edit->setText(n++ % 2 ? QStringLiteral("128.50") : QStringLiteral("北京市海淀区中关村大街1号"));

  op::PrintEnvironment env;
  env.windowFont = op::windowItemFont(app.font());
  std::vector<double> times;
  std::unique_ptr<op::TFrmPrintPreview> last;
  for (int run = 0; run < 15; ++run) {
    QElapsedTimer timer;
    timer.start();
    const op::PrintTemplate tpl = op::PrintTemplateOfDocument(*panel.currentDocument(), custom);
    auto dialog = std::make_unique<op::TFrmPrintPreview>(
        std::make_unique<op::PrintPreview>(tpl, env, op::PreviewRequest{}), std::function<void()>{});
    dialog->show();
    QApplication::processEvents();
    times.push_back(timer.nsecsElapsed() / 1e6);
    if (dialog->shownImage().isNull()) {
      std::fprintf(stderr, "the preview showed no page\n");
      return 1;
    }
    last = std::move(dialog);
  }
  std::printf(
      "print preview, 60 fields, 220x147 mm over a 1732x1155 background: first page shown in median %.1f ms, "
      "fastest %.1f ms (goal < 150 ms)\n",
      median(times), *std::min_element(times.begin(), times.end()));
  const int grab = app.arguments().indexOf(QStringLiteral("--grab"));
  if (grab > 0 && grab + 1 < app.arguments().size()) last->grab().save(app.arguments()[grab + 1]);
  return 0;
}

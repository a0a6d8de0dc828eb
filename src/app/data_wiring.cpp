/*
 * Places a data grid under the fill-in scroll area and reopens it each time a template opens. The
 * first column-bound field names a registered source and table. The source row gives the value and
 * type that the grid's job reads. Once the grid reports that it is open, its model gets a mark
 * writer for that same source. Closing a template closes and collapses the grid, and a failed open
 * shows its message.
 */
#include "app/data_wiring.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <exception>
#include <optional>

#include "app/frmmain.h"
#include "app/print_wiring.h"
#include "core/messagesink.h"
#include "data/bound_table.h"
#include "data/ui/data_grid_panel.h"
#include "data/ui/frm_data_binds.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "storage/databind_repository.h"
#include "widgets/fillin_panel.h"

namespace op::app {

namespace {

// The source and table of the first column-bound field (the designer keeps every such field on one source).
struct BoundTable {
  QString sourceId;
  QString table;
};

// The first field whose design is a data bind of type 2 with a non-blank source wins; both names
// come back trimmed.
std::optional<BoundTable> boundTableOf(FillInPanel &panel) {
  for (QelField *field : panel.fields()) {
    auto *element = dynamic_cast<IQELElment *>(field);
    auto *bind = element ? dynamic_cast<IQELDataBind *>(element->GetDesign()) : nullptr;
    if (bind && bind->GetBindType() == 2 && !bind->GetBindName().trimmed().isEmpty())
      return BoundTable{bind->GetBindName().trimmed(), bind->GetBindTable().trimmed()};
  }
  return std::nullopt;
}

}  // namespace

DataWiring::DataWiring(TFrmMain &window, Database &db, FillInPanel &panel)
    : QObject(&window), window_(window), db_(db), panel_(panel) {
  auto *area = window.findChild<QScrollArea *>(QStringLiteral("fillInArea"));
  // The grid goes into the scroll area's parent, so it sits below the scroll area; when there is
  // no such area it goes into the fill-in host.
  QWidget *host = area ? area->parentWidget() : window.fillInHost();
  grid_ = new data::TDataGridPanel(host);
  if (auto *layout = qobject_cast<QBoxLayout *>(host->layout())) layout->addWidget(grid_);
  collapse();
  connect(&panel, &FillInPanel::templateClosing, this, [this] {
    grid_->close();
    collapse();
  });
  connect(&panel, &FillInPanel::templateOpened, this, [this] { openForTemplate(); });
  // Marks go back to a database table once it is open; a workbook is never written.
  connect(grid_, &data::TDataGridPanel::opened, this, [this] {
    grid_->model().setMarkWriter(data::MarkWriterFor(opened_.value, opened_.type, opened_.table, grid_->model()));
  });
  connect(grid_, &data::TDataGridPanel::openFailed, this, [](const QString &message) { showError(message); });
}

void DataWiring::collapse() {
  // A height of 1 keeps the grid in the layout while it takes almost no room.
  grid_->setFixedHeight(1);
}

void DataWiring::openForTemplate() {
  grid_->close();
  collapse();
  const std::optional<BoundTable> bound = boundTableOf(panel_);
  // A template with no column-bound field leaves the grid closed and collapsed.
  if (!bound) return;
  std::optional<DataBindRow> source;
  try {
    source = DataBindRepository(db_).byInnerId(bound->sourceId);
  } catch (const std::exception &e) {
    showError(QStringLiteral("读取数据源失败:\r\n") + QString::fromUtf8(e.what()));
    // A failed read leaves the grid collapsed.
    return;
  }
  grid_->setFixedHeight(kGridHeight);
  if (!source) {
    // A deleted source still expands the grid, so the caption can say why no table appears.
    grid_->caption()->setText(QStringLiteral("模板绑定的数据源已被删除，请在设计器中重新绑定"));
    return;
  }
  // Kept so the mark writer set on "opened" uses the source that was actually opened.
  opened_ = {source->bindValue, source->bindType, bound->table};
  grid_->open(source->title, data::BoundTableJob(opened_.value, opened_.type, opened_.table));
}

void DataWiring::editSources() {
  data::TFrmDataBinds window(db_, &window_);
  window.exec();
}

DataWiring *wireData(TFrmMain &window, Database &db, FillInPanel &panel, PrintWiring *printing) {
  auto *wiring = new DataWiring(window, db, panel);
  window.provideCommand(MainCommand::ExcelSettings, [wiring] { wiring->editSources(); });
  if (QAction *excel = window.command(MainCommand::ExcelSettings))
    excel->setToolTip(QStringLiteral("设置关联的外部Excel文件"));
  if (printing) printing->setDataGrid(wiring->grid());
  // Applies the current template at once instead of waiting for the next templateOpened.
  wiring->openForTemplate();
  return wiring;
}

}  // namespace op::app

#pragma once

#include <QObject>
#include <QString>

namespace op {
class Database;
class FillInPanel;
class TEditPanels;
namespace data {
class TDataGridPanel;
}
}  // namespace op

namespace op::app {

class TFrmMain;
class PrintWiring;

// The data grid below the fill-in area and the data-source window behind "Excel设置". A template whose
// fields are bound to columns of a registered source opens that source's table in the grid (read on a
// worker thread); other templates leave the grid collapsed.
class DataWiring : public QObject {
  Q_OBJECT

 public:
  static constexpr int kGridHeight = 260;

  DataWiring(TFrmMain &window, Database &db, FillInPanel &panel);

  data::TDataGridPanel *grid() const { return grid_; }
  // Opens the table the open template's fields are bound to; collapses the grid when there is none.
  void openForTemplate();
  // "Excel设置": the data-source window, modal.
  void editSources();

 private:
  void collapse();

  TFrmMain &window_;
  Database &db_;
  FillInPanel &panel_;
  data::TDataGridPanel *grid_;
  struct {
    QString value;
    int type = 0;
    QString table;
  } opened_;  // the source of the table being read
};

DataWiring *wireData(TFrmMain &window, Database &db, FillInPanel &panel, PrintWiring *printing);

}  // namespace op::app

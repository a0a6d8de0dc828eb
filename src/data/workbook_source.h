#pragma once

#include "data/data_source.h"
#include "data/row_spool.h"

#include <map>

// Workbook readers: each gives a source whose tables are the sheets, the first row naming the columns.
namespace op::data {

// The cells of one sheet, row after row, as the sheet shows them.
class SheetReader {
 public:
  virtual ~SheetReader() = default;
  // The next row's cells by column (blank cells empty); false at the end or after a failure.
  virtual bool nextRow(QStringList &cells) = 0;
  virtual QString error() const { return {}; }
};

// A workbook as a source: sheets are tables; the first row that is not blank names the columns (a blank
// name becomes F1, F2, … by its column), blank rows are skipped, cells right of the last named column are
// dropped, so a row never holds more than the header's columns. A sheet read to its end is kept in a
// temporary file while the source is open: it is read again from there and its row count is known.
class WorkbookSource : public DataSource {
 public:
  WorkbookSource(SourceKind kind, QString path) : kind_(kind), path_(std::move(path)) {}

  SourceKind kind() const override { return kind_; }
  QString displayName() const override { return path_; }
  bool open(QString *error) override;
  void close() override;
  bool isOpen() const override { return open_; }
  QStringList tables(QString *error) override;
  std::unique_ptr<RowStream> rows(const QString &table, QString *error) override;
  qint64 rowCount(const QString &table) override;
  ~WorkbookSource() override;

  // Cells kept per row at most, whatever the header says: a sheet of a million columns stays bounded.
  static constexpr int kMaxColumns = 16384;

 protected:
  // The sheet names in order; false with the cause.
  virtual bool loadWorkbook(QStringList *sheets, QString *cause) = 0;
  virtual std::unique_ptr<SheetReader> openSheet(int index, QString *cause) = 0;
  virtual void unload() {}
  const QString &path() const { return path_; }

 private:
  int sheetIndex(const QString &table) const;

  // A sheet's header and its rows once read to the end.
  struct Spooled {
    QStringList columns;
    std::unique_ptr<RowSpool> rows;
  };

  SourceKind kind_;
  QString path_;
  QStringList sheets_;
  std::map<int, Spooled> spooled_;
  int generation_ = 0;  // counts closings
  bool open_ = false;
};

std::unique_ptr<DataSource> MakeXlsSource(const QString &path);
std::unique_ptr<DataSource> MakeXlsxSource(const QString &path);
std::unique_ptr<DataSource> MakeOdsSource(const QString &path);

}  // namespace op::data

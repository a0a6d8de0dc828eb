#pragma once

#include <QDialog>
#include <QVector>

#include <functional>
#include <memory>

#include "storage/databind_repository.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace op {
class Database;
}

namespace op::data {

class TFrmNewConns;

// The data-source window "外部数据源设置": the registered sources (编号, 标题, 外部数据文件) with the title
// and value of the current one below, "..." to choose its workbook or edit its connection (stored at
// once), "新建", "修改", "删除" and "关闭". Passwords in connection strings are shown masked.
class TFrmDataBinds : public QDialog {
  Q_OBJECT

 public:
  using FileChooser = std::function<QString(QWidget *parent)>;
  using ConnectionEditor = std::function<QString(const QString &start, QWidget *parent)>;
  // Runs a new-source window (tests fill and confirm it); the caller reads it afterwards.
  using NewSourceRunner = std::function<void(TFrmNewConns &window)>;

  explicit TFrmDataBinds(Database &db, QWidget *parent = nullptr);
  ~TFrmDataBinds() override;

  void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  void setConnectionEditor(ConnectionEditor editor) { editConnection_ = std::move(editor); }
  void setNewSourceRunner(NewSourceRunner runner) { runNewSource_ = std::move(runner); }

  // The buttons' commands.
  void chooseValue();   // "..."
  void saveChanges();   // "修改"
  void addSource();     // "新建"
  void deleteSource();  // "删除"

  const QVector<DataBindRow> &sources() const { return rows_; }
  int currentRow() const;
  QTableWidget *grid() const { return grid_; }
  QLineEdit *titleBox() const { return title_; }
  QLineEdit *valueBox() const { return value_; }
  QPushButton *chooseButton() const { return choose_; }
  QPushButton *button(const QString &caption) const;

 private:
  void reload(int row);
  void showCurrent();
  // The value box's text, or the stored value when the box still shows it masked.
  QString valueToStore() const;
  // Runs one change and commits it; a failure is rolled back and shown.
  bool commitChange(const std::function<void(DataBindRepository &)> &change);

  Database &db_;
  QVector<DataBindRow> rows_;
  FileChooser chooseFile_;
  ConnectionEditor editConnection_;
  NewSourceRunner runNewSource_;
  QTableWidget *grid_;
  QLineEdit *title_;
  QLineEdit *value_;
  QPushButton *choose_;
  QList<QPushButton *> buttons_;
};

}  // namespace op::data

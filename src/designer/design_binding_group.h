#pragma once

#include <QGroupBox>
#include <QPointer>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace op {

class QelField;
class IQELDataBind;

// A registered external source as the binding group lists it.
struct BindingSource {
  QString innerId;
  QString title;
  QString value;  // workbook path or connection string
  int type = 0;   // 0 workbook, 1 database
};

// What listing a source gave: the tables (sheets) upper-cased, the table opened and its columns in order.
struct SourceListing {
  bool missing = false;  // the workbook does not exist: the lists are emptied, nothing is said
  QString error;         // the source could not be read: the lists stay, the error is shown
  QStringList tables;
  QStringList columns;
};

// The hooks the group needs from the rest of the program; tests give their own.
struct BindingGroupHooks {
  // Dictionary categories as (title, InnerId).
  std::function<QList<QPair<QString, QString>>()> categories;
  std::function<QList<BindingSource>()> sources;
  // Lists the tables of a source and the columns of `preferredTable` (or of its first table).
  std::function<SourceListing(const BindingSource &source, const QString &preferredTable)> listSource;
  // The dictionary window in selection mode: the chosen entry's (title, InnerId), nullopt when none.
  std::function<std::optional<QPair<QString, QString>>()> pickEntry;
  // The data-source window; the lists are reloaded after it closes.
  std::function<void()> editSources;
  // Shows the listing error box.
  std::function<void(const QString &text)> showListingError;
};

// The designer's binding group "数据绑定": the current field's binding kind (dictionary entry, dictionary
// category, column of an external source, serial-number field) and its target. Every change is applied to
// the field at once; choosing a source re-points every column-bound field of the template to it, so a
// template always reads one source.
class DesignBindingGroup : public QGroupBox {
  Q_OBJECT

 public:
  static const QString kExplanation;  // the text of "查看说明"

  explicit DesignBindingGroup(QWidget *parent = nullptr);

  void setHooks(BindingGroupHooks hooks) { hooks_ = std::move(hooks); }
  // Reloads the category and source lists (after the dictionary or data-source window closed).
  void reloadLists();
  // Shows the binding of `field` (nullptr: no field selected).
  void showField(QelField *field);

  QRadioButton *kindButton(int kind) const { return kinds_[kind]; }
  int chosenKind() const;
  QLineEdit *entryBox() const { return entryBox_; }
  QPushButton *pickButton() const { return pickButton_; }
  QComboBox *categoryList() const { return categoryList_; }
  QComboBox *sourceList() const { return sourceList_; }
  QComboBox *tableList() const { return tableList_; }
  QComboBox *columnList() const { return columnList_; }
  QComboBox *serialList() const { return serialList_; }
  QPushButton *explainButton() const { return explain_; }

  // Forgets the last listed source (program-wide, as the lists of every design window share it).
  static void forgetLastListed();

 signals:
  // The current field's binding changed (the window records an undo step).
  void bindingChanged();

 private:
  void layoutFor(int kind);
  void kindChosen(int kind);
  void applyToField();
  void sourceChosen(int index);
  void tableChosen();
  void pickEntry();
  bool listSource(const BindingSource &source, const QString &preferredTable);
  void fillSerialList();
  void showBinding(IQELDataBind &bind);
  IQELDataBind *currentBind() const;

  BindingGroupHooks hooks_;
  QPointer<QelField> field_;
  bool quiet_ = false;
  QList<QString> categoryIds_;
  QList<BindingSource> sources_;
  QList<QString> serialIds_;

  QRadioButton *kinds_[4]{};
  QLineEdit *entryBox_ = nullptr;
  QPushButton *pickButton_ = nullptr;
  QComboBox *categoryList_ = nullptr;
  QLabel *sourceLabel_ = nullptr;
  QComboBox *sourceList_ = nullptr;
  QLabel *tableLabel_ = nullptr;
  QComboBox *tableList_ = nullptr;
  QLabel *columnLabel_ = nullptr;
  QComboBox *columnList_ = nullptr;
  QComboBox *serialList_ = nullptr;
  QPushButton *explain_ = nullptr;
};

}  // namespace op

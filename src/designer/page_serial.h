/*
 * Declares the serial page. The public getters expose its inner controls for callers to drive or
 * inspect. The private members are the widgets built in the constructor plus two pieces of page
 * state: the dictionary list and the shown part index. SerialPart is only declared here, so code
 * that builds or copies parts includes its full definition.
 */
#pragma once

#include "designer/settings_page.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace op {

// A declaration is enough here because the header names SerialPart only in function declarations.
struct SerialPart;

// "流水号": the parts of a product serial. Step 1 sets the number of parts, step 2 chooses the part to edit,
// step 3 edits it. The shown part is written back on every change and by "保存设置".
class SerialPage : public SettingsPage {
  Q_OBJECT

 public:
  explicit SerialPage(QWidget *parent = nullptr);

  QString caption() const override { return QStringLiteral("流水号"); }
  bool accepts(QelField &field) const override;

  // The dictionaries offered for dictionary parts (identity, title), by position.
  void setDictionaries(const QList<QPair<QString, QString>> &dictionaries);

  QLineEdit *countEdit() const { return countEdit_; }
  QPushButton *setCountButton() const { return setCount_; }
  QComboBox *partChooser() const { return partChooser_; }
  QButtonGroup *kinds() const { return kinds_; }
  QLineEdit *nameEdit() const { return name_; }
  QPushButton *saveButton() const { return save_; }
  QWidget *dictionaryPanel() const { return dictionaryPanel_; }
  QWidget *integerPanel() const { return integerPanel_; }
  QWidget *counterPanel() const { return counterPanel_; }
  QWidget *datePanel() const { return datePanel_; }
  QComboBox *dictionaryChooser() const { return dictionary_; }
  QComboBox *counterChooser() const { return counter_; }
  QSpinBox *displayLength() const { return displayLength_; }
  QCheckBox *advanceOnPrint() const { return advance_; }
  QCheckBox *hasRange() const { return hasRange_; }
  QSpinBox *rangeMinimum() const { return rangeMin_; }
  QSpinBox *rangeMaximum() const { return rangeMax_; }
  QCheckBox *compareDate() const { return compareDate_; }
  QCheckBox *pickedDate() const { return pickedDate_; }

 protected:
  void fill() override;

 private:
  QWidget *buildPartEditor();
  QWidget *buildDictionaryPanel();
  QWidget *buildIntegerPanel();
  QWidget *buildCounterPanel();
  QWidget *buildDatePanel();
  void applyCount();
  void choosePart(int index);
  void saveClicked();
  void showPart(const SerialPart &part);
  SerialPart partFromPage() const;
  void writeShownPart();
  void layoutForKind();
  void refreshEnabled();

  // Pairs of identity and title: a part stores the identity and the chooser lists the titles in
  // the same order, so combo index i maps to dictionaries_[i].
  QList<QPair<QString, QString>> dictionaries_;
  // Index of the part the editor shows and writes to; -1 means none, and showPart sets it to -1
  // while filling the controls.
  int shownPart_ = -1;
  QLineEdit *countEdit_;
  QPushButton *setCount_;
  QComboBox *partChooser_;
  QWidget *editor_;
  QButtonGroup *kinds_;
  QLineEdit *name_;
  QWidget *dictionaryPanel_;
  QComboBox *dictionary_;
  QWidget *integerPanel_;
  // Bounds for integer parts; counter parts use counterMin_ and counterMax_, or rangeMin_ and
  // rangeMax_ when the range is on.
  QSpinBox *integerMin_, *integerMax_;
  QCheckBox *loadLast_;
  QSpinBox *valueSlot_;
  QCheckBox *perOperator_;
  QWidget *counterPanel_;
  QComboBox *counter_;
  QSpinBox *displayLength_, *counterMin_, *counterMax_;
  QCheckBox *advance_, *hasRange_;
  QSpinBox *rangeMin_, *rangeMax_;
  QWidget *datePanel_;
  QCheckBox *compareDate_;
  QSpinBox *dateSlot_;
  QCheckBox *pickedDate_, *addDays_;
  QSpinBox *days_;
  QButtonGroup *actions_;
  QGroupBox *actionGroup_;
  // Visible only for change actions 1 and 2.
  QGroupBox *resetCounterGroup_;
  QComboBox *resetCounter_;
  QPushButton *save_;
};

}  // namespace op

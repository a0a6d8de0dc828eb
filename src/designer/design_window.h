#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

#include "designer/design_clipboard.h"
#include "designer/design_history.h"
#include "designer/design_settings.h"
#include "document/field.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace op {

class Database;
class DesignBindingGroup;
class DesignFormatBar;
class DesignToolbox;
class DesignZoomView;
class PropertyGrid;
class SettingsPanel;
class QelField;
class TEditPanels;
class TFrmPrintPreview;
class TQELDesignPanel;

// The design window "设计器": one template's fields placed and formatted on the design surface over its
// background, the paper size, print offsets, formulas and background of the template, and saving both
// texts (the template document and its settings document) through the handlers the catalogue gives.
class TFrmDesign : public QDialog {
  Q_OBJECT

 public:
  // Stores a text for the template `templateId`; false when it was not stored (the handler reported why).
  using SaveHandler = std::function<bool(const QString &text, const QString &templateId)>;
  // The picture file the user chose for the background; empty when cancelled.
  using PictureChooser = std::function<QString(QWidget *parent)>;

  // `dataDir`: the data folder with the skeleton qel.xml and, when formulas are offered, expr.ini.
  explicit TFrmDesign(const QString &dataDir, QWidget *parent = nullptr);
  ~TFrmDesign() override;

  // Builds the document and its fields from a template document text on the surface. Nothing for a blank
  // text or one whose first element is not a class; throws DocumentError when the text does not parse.
  TEditPanels *loadDocument(const QString &text);
  TEditPanels *document() const { return document_.get(); }
  // Reads the settings document: paper, offsets, print layout, formulas and the fields' bindings.
  void loadSettings(const QString &customText);
  // Title and identity of the template being designed; the caption names it.
  void setTemplate(const QString &templateId, const QString &title);
  QString templateId() const { return templateId_; }
  // Takes the current texts as the saved state and the start of the undo history.
  void markSaved();

  void setSaveHandlers(SaveHandler onSave, SaveHandler onCustomSave);
  // The database of the dictionary and data-source lists of the binding group.
  void setDatabase(Database *db);
  // Reloads the binding group's lists (dictionary categories and data sources).
  void initDictDb();
  void setPictureChooser(PictureChooser chooser) { choosePicture_ = std::move(chooser); }

  // The texts as saving would write them now.
  QString documentText() const;
  QString settingsText() const;
  QString savedDocumentText() const { return oldXml_; }
  QString savedSettingsText() const { return oldXmlCustom_; }
  bool isModified() const;
  // Saves both texts; false (the changes kept) when a store refused.
  bool save();

  void undo();
  void redo();
  // Takes a snapshot for undo when the texts changed.
  void recordChange();

  // The selected fields to the system clipboard (cutting also deletes them); pasting adds the copied
  // fields as one change and selects them.
  void copySelection();
  void cutSelection();
  void pasteFields();

  // Loads the picture file as the background: JPG as it is, BMP converted; other types and unreadable
  // files are refused with a message. True when the background changed.
  bool changeBackground(const QString &path);

  QelField *currentField() const { return currentField_.data(); }
  TQELDesignPanel *panel() const { return panel_; }
  DesignFormatBar *formatBar() const { return formatBar_; }
  DesignToolbox *toolbox() const { return toolbox_; }
  QComboBox *controlList() const { return controlList_; }
  // The view that shows the panel at the chosen zoom, and the tool bar's list of zooms.
  DesignZoomView *zoomView() const { return zoomView_; }
  QComboBox *zoomList() const { return zoomList_; }
  QLineEdit *settingsEdit(int index) const { return xEdits_[qBound(0, index, 3)]; }  // XEdit1 … XEdit4
  QRadioButton *pixelsButton() const { return pixels_; }
  QRadioButton *millimetresButton() const { return millimetres_; }
  PropertyGrid *inspector() const { return inspector_; }
  SettingsPanel *settingsPanel() const { return settingsPanel_; }
  DesignBindingGroup *bindingGroup() const { return bindingGroup_; }
  QStatusBar *statusBar() const { return status_; }
  QString pendingClass() const { return pendingClass_; }

  // "打印预览" of the template as it stands here; the window is open (modal) when this returns, null when the
  // template cannot be previewed (the reason has been shown).
  TFrmPrintPreview *showPreview();

  // Shows a field's properties as if it had been picked on the surface.
  void selectField(QelField *field);

 protected:
  // Closing asks "是否保存修改?" when the texts changed; a save that fails keeps the window open.
  void reject() override;

 private:
  QWidget *createSide();
  QWidget *createGeometryGroup();
  QWidget *createPaperGroup();
  QWidget *createCommandBar();
  QWidget *createZoomList();
  QWidget *createPagesColumn();
  void attachPanel();
  void clearDocument();
  void restore(const DesignSnapshot &snapshot);
  DesignTemplateSettings currentSettings() const;
  void showSettings(const DesignTemplateSettings &settings);
  void onSelectionChanged();
  void onSurfaceChanged();
  void onFieldEdited();
  void refreshControlList();
  void controlPicked(int index);
  void deleteCurrentField();
  void rememberGeometry();
  void applyRemembered(int which);
  void chooseBackground();
  void editFormulas();
  void editDictionaries();
  void editSources();
  void installBindingHooks();
  QString pendingForPress(const QString &current);

  QString dataDir_;
  QString skeleton_;
  Database *db_ = nullptr;
  std::unique_ptr<TEditPanels> document_;
  TQELDesignPanel *panel_;
  DesignZoomView *zoomView_;
  QComboBox *zoomList_ = nullptr;
  DesignFormatBar *formatBar_;
  DesignToolbox *toolbox_;
  QComboBox *controlList_;
  QLineEdit *xEdits_[4]{};
  QRadioButton *pixels_, *millimetres_;
  QPushButton *deleteButton_ = nullptr;
  QList<QPushButton *> geometryButtons_;
  PropertyGrid *inspector_ = nullptr;
  SettingsPanel *settingsPanel_ = nullptr;
  DesignBindingGroup *bindingGroup_ = nullptr;
  QStatusBar *status_;
  QLabel *statusField_;

  QPointer<QelField> currentField_;
  QString templateId_, title_;
  QString oldXml_, oldXmlCustom_;
  SaveHandler onSave_, onCustomSave_;
  PictureChooser choosePicture_;
  DesignTemplateSettings settings_;  // the carried-through values not edited here
  QString pendingClass_;
  QRect remembered_;
  DesignHistory history_;
  DesignClipboard clipboard_;
  bool restoring_ = false;
  bool wasDesignMode_ = false;
};

}  // namespace op

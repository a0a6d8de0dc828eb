/*
 * Loads print templates for the command line and lets a command fill their fields from key/value
 * text. A template comes from a file, read as UTF-8 or code page 936, or from the database
 * catalogue by inner id. readDocument parses it, and any reader warning refuses it; a database
 * template also gets its stored field bindings applied. FieldValues walks the document's child
 * fields and builds a FieldInput for each, with a text form, an accepts check and an apply action
 * chosen by the field's class. Fields taking values are indexed by help text, name and ID, and
 * applyValues checks then applies each pair in order.
 */
#include "cli/template_loading.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>

#include <stdexcept>

#include "cli/command.h"
#include "controls/checkbox.h"
#include "controls/combobox.h"
#include "controls/currency_amount.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/field_kinds.h"
#include "controls/image.h"
#include "controls/radiobutton.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "core/codepage936.h"
#include "core/currency.h"
#include "core/globalsettings.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/field_bindings.h"
#include "document/interfaces.h"
#include "printing/print_environment_parts.h"
#include "printing/print_template.h"
#include "storage/catalogue_repository.h"
#include "storage/config_repository.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

// A template with values beyond their limits is refused: printing it would not give what its designer saw.
std::unique_ptr<TEditPanels> readOrThrow(const QString &text, const QString &what) {
  DocumentSink sink;
  auto document = readDocument(text, sink);
  // A null document and any reader warning both throw std::runtime_error, giving callers one
  // failure path.
  if (!document) throw std::runtime_error(("模板数据为空: " + what).toStdString());
  if (!sink.warnings().isEmpty())
    throw std::runtime_error(("模板 " + what + " 无法使用:\n" + sink.warnings().join('\n')).toStdString());
  return document;
}

}  // namespace

void preparePrinting() {
  registerFieldKinds();
  setDesignMode(false);
}

void loadGlobalSettings(Database &db) {
  op::loadGlobalSettings(db, GlobalSettings::instance());
}

LoadedTemplate loadTemplateFromDatabase(Database &db, const QString &innerId) {
  CatalogueRepository catalogue(db);
  // A missing row and blank stored text give the same not-found error.
  const QString stored = catalogue.readTemplateData(innerId).value_or(QString());
  if (stored.trimmed().isEmpty()) throw std::runtime_error(("未找到模板: " + innerId).toStdString());
  LoadedTemplate loaded;
  // The custom data may be empty; it is kept on the result and also feeds applyStoredBindings
  // below.
  loaded.customData = documentFromStorageText(catalogue.readCustomData(innerId).value_or(QString()));
  loaded.document = readOrThrow(documentFromStorageText(stored), innerId);
  // The designer keeps the fields' bindings, their help texts among them, in the template's settings.
  QList<QelField *> fields;
  // Only direct children of the document that are QelField objects get their bindings applied.
  for (QObject *child : loaded.document->children())
    if (auto *field = qobject_cast<QelField *>(child)) fields << field;
  applyStoredBindings(fields, loaded.customData);
  return loaded;
}

LoadedTemplate loadTemplateByReference(const QString &dataDir, const QString &ref, std::unique_ptr<Database> &db) {
  // An existing file wins over an inner id of the same text; only otherwise is the caller's db
  // opened, with global settings loaded before the template is read.
  if (QFileInfo(ref).isFile()) return loadTemplateFromFile(ref);
  db = OpenDatabase(DataFolder::prepare(dataDir).connection());
  loadGlobalSettings(*db);
  return loadTemplateFromDatabase(*db, ref);
}

LoadedTemplate loadTemplateFromFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(("无法读取模板文件: " + path + " (" + file.errorString() + ")").toStdString());
  const QByteArray bytes = file.readAll();
  // Documents declare code page 936; a file saved as UTF-8 is taken as such.
  QString text = QString::fromUtf8(bytes);
  // A replacement character means the bytes were not valid UTF-8, so they are decoded as code page
  // 936; a UTF-8 file that truly contains U+FFFD is decoded that way too.
  if (text.contains(QChar::ReplacementCharacter)) text = cp936::decode(bytes);
  LoadedTemplate loaded;
  loaded.document = readOrThrow(text, path);
  return loaded;
}

namespace {

// Check boxes and radio buttons: 1/0, true/false, √ (ticked); empty unticks.
std::optional<bool> tickOf(const QString &text) {
  // Trimmed and lower-cased, so " TRUE " ticks; any other text such as "yes" gives nullopt and is
  // refused.
  const QString t = text.trimmed().toLower();
  if (t.isEmpty() || t == "0" || t == "false") return false;
  if (t == "1" || t == "true" || t == QStringLiteral("√")) return true;
  return std::nullopt;
}

bool isDate(const QString &text) {
  // Only the ISO yyyy-MM-dd form is accepted.
  return QDate::fromString(text.trimmed(), Qt::ISODate).isValid();
}

bool isAmount(const QString &text) {
  return parseCurrency(text.trimmed()).has_value();
}

void inputOfDate(TPCustomDateEdit &date, FieldInput &input) {
  input.textForm = QStringLiteral("日期 yyyy-MM-dd");
  input.accepts = [](const QString &v) { return v.trimmed().isEmpty() || isDate(v); };
  input.apply = [&date](const QString &v) {
    if (!v.trimmed().isEmpty()) return date.setDate(QDate::fromString(v.trimmed(), Qt::ISODate));
    // A blank value clears the date by choosing item -1 for year, month and day.
    for (int part : {TPCustomDateEdit::Year, TPCustomDateEdit::Month, TPCustomDateEdit::Day}) date.chooseItem(part, -1);
  };
}

void inputOfMoney(TPCostomCurrencyEdit &money, FieldInput &input) {
  input.textForm = QStringLiteral("金额 1234.56");
  input.accepts = [](const QString &v) { return v.trimmed().isEmpty() || isAmount(v); };
  input.apply = [&money](const QString &v) {
    // A blank value parses to nothing and clears the field; accepts lets no other unparsable text
    // through.
    const std::optional<Currency> amount = parseCurrency(v.trimmed());
    if (amount)
      money.setAmount(MoneyAmount::fromCurrency(*amount));
    else
      money.clearText();
  };
}

void inputOfBoxes(TPCustomZipCodeEdit &boxes, FieldInput &input) {
  input.textForm = QStringLiteral("%1 位数字").arg(boxes.boxCount());
  input.accepts = [&boxes](const QString &v) {
    const QString t = v.trimmed();
    // With 6 boxes, "1234567" is refused for length; a shorter value is checked box by box from
    // the first.
    if (t.size() > boxes.boxCount()) return false;
    for (int i = 0; i < t.size(); ++i)
      if (!TPCustomZipCodeEdit::boxAccepts(i, boxes.boxCount(), t[i])) return false;
    return true;
  };
  input.apply = [&boxes](const QString &v) { boxes.setZipCodeStr(v.trimmed()); };
}

template <typename Box>
void inputOfTick(Box &box, FieldInput &input) {
  input.textForm = QStringLiteral("1/0/true/false/√");
  input.accepts = [](const QString &v) { return tickOf(v).has_value(); };
  // value_or(false) only matters if apply runs on text that accepts would refuse.
  input.apply = [&box](const QString &v) { box.setChecked(tickOf(v).value_or(false)); };
}

// A list box shows one of its entries; a list without entries (templates store none) takes any text.
void inputOfList(TPCostomComboBox &list, FieldInput &input) {
  input.textForm = QStringLiteral("列表项文字");
  input.accepts = [&list](const QString &v) {
    // An empty value is always accepted and clears the list.
    return v.isEmpty() || list.items().isEmpty() || list.items().contains(v);
  };
  input.apply = [&list](const QString &v) {
    if (v.isEmpty()) return list.clearText();
    // An unknown value is appended and then selected; accepts lets that happen only when the list
    // has no entries.
    if (!list.items().contains(v)) list.setItems(list.items() + QStringList{v});
    list.setItemIndex(int(list.items().indexOf(v)));
  };
}

void inputOfImage(TPCostomImage &image, FieldInput &input) {
  input.textForm = QStringLiteral("图片文件路径");
  input.accepts = [](const QString &v) { return v.isEmpty() || QImageReader(v).canRead(); };
  input.apply = [&image](const QString &v) {
    // An empty path or a failed load leaves the image without data.
    if (v.isEmpty() || !image.loadFile(v)) image.setImageData(QString());
  };
}

void inputOfDesign(IQELDesign *design, FieldInput &input) {
  // Fields of other classes take plain text when they support run values, else a number; with
  // neither interface, accepts and apply stay unset.
  if (auto *runData = query<IQELRunData>(design)) {
    input.textForm = QStringLiteral("文字");
    input.accepts = [](const QString &) { return true; };
    input.apply = [runData](const QString &v) { runData->SetRunValue(v); };
  } else if (auto *number = query<IQELExprFloatValue>(design)) {
    input.textForm = QStringLiteral("数值 1234.56");
    input.accepts = [](const QString &v) { return v.trimmed().isEmpty() || isAmount(v); };
    input.apply = [number](const QString &v) {
      const std::optional<Currency> amount = parseCurrency(v.trimmed());
      // The parsed amount is divided by kCurrencyScale to give a plain number; a blank value sets
      // 0.0.
      number->SetFloatValue(amount ? double(*amount) / kCurrencyScale : 0.0);
    };
  }
}

// The specific control classes are tried first; only fields of none of them fall back to their
// design interfaces.
void setInput(QelField &field, IQELDesign *design, FieldInput &input) {
  if (auto *date = qobject_cast<TPCustomDateEdit *>(&field)) return inputOfDate(*date, input);
  if (auto *money = qobject_cast<TPCostomCurrencyEdit *>(&field)) return inputOfMoney(*money, input);
  if (auto *boxes = qobject_cast<TPCustomZipCodeEdit *>(&field)) return inputOfBoxes(*boxes, input);
  if (auto *check = qobject_cast<TPCostomCheckBox *>(&field)) return inputOfTick(*check, input);
  if (auto *radio = qobject_cast<TQELRadioButton *>(&field)) return inputOfTick(*radio, input);
  if (auto *list = qobject_cast<TPCostomComboBox *>(&field)) return inputOfList(*list, input);
  if (auto *image = qobject_cast<TPCostomImage *>(&field)) return inputOfImage(*image, input);
  inputOfDesign(design, input);
}

FieldInput describe(QelField &field, IQELDesign *design) {
  FieldInput input;
  input.name = field.name().trimmed();
  input.kind = field.className();
  if (design) input.caption = design->GetHelpText();
  if (auto *bind = query<IQELDataBind>(design)) {
    input.helpText = bind->GetBindHelpText().trimmed();
    // The binding is recorded as "type:name", e.g. "1:Customers", only for a non-negative bind
    // type.
    if (bind->GetBindType() >= 0)
      input.binding = QStringLiteral("%1:%2").arg(bind->GetBindType()).arg(bind->GetBindName());
  }
  if (auto *store = query<IQELDBStore>(design)) input.role = store->GetDbStoreFlag();
  setInput(field, design, input);
  return input;
}

}  // namespace

FieldValues::FieldValues(TEditPanels &document) {
  for (QObject *child : document.children()) {
    auto *field = qobject_cast<QelField *>(child);
    if (!field) continue;
    auto *element = dynamic_cast<IQELElment *>(child);
    IQELDesign *design = element ? element->GetDesign() : nullptr;
    fields_.push_back(describe(*field, design));
    const int index = int(fields_.size()) - 1;
    // Fields that take no values stay in fields_ but are not indexed, so find never returns them.
    if (!fields_.back().takesValues()) continue;
    // Keys are lower-cased here and in find, so lookups ignore case; a field is also reachable by
    // its element ID when it has one.
    if (!fields_.back().helpText.isEmpty()) byHelpText_.insert(fields_.back().helpText.toLower(), index);
    byName_.insert(fields_.back().name.toLower(), index);
    if (element) byName_.insert(element->GetID().trimmed().toLower(), index);
  }
}

const FieldInput *FieldValues::find(const QString &key) const {
  const QString k = key.trimmed().toLower();
  // The help-text index is consulted first, so a key matching one field's help text and another's
  // name gives the help-text field.
  const int index = byHelpText_.value(k, byName_.value(k, -1));
  return index < 0 ? nullptr : &fields_[size_t(index)];
}

// Stops at the first unknown key or refused value; the values before it have already been applied.
bool applyValues(const FieldValues &fields, const QList<QPair<QString, QString>> &values) {
  for (const auto &[key, value] : values) {
    const FieldInput *input = fields.find(key);
    if (!input) {
      printError("模板中没有字段: " + key);
      return false;
    }
    if (!input->accepts(value)) {
      printError(QStringLiteral("字段 %1 不接受这个值: %2 (应为%3)").arg(key, value, input->textForm));
      return false;
    }
    input->apply(value);
  }
  return true;
}

PrintTemplate printTemplateOf(TEditPanels &document, const QString &customData) {
  return PrintTemplateOfDocument(document, customData);
}

PrintEnvironment commandEnvironment() {
  PrintEnvironment env;
  env.global = currentGlobalOffset();
  // The application font stands in for the window's: the same font the main window would record.
  env.windowFont = windowItemFont(QGuiApplication::font());
  // Messages from printing go to stderr, and notices are dropped so standard output holds only
  // what the command prints.
  env.showMessage = [](const QString &, const QString &text, bool) { printError(text); };
  env.appendNotice = [](const QString &) {};
  return env;
}

}  // namespace op::cli

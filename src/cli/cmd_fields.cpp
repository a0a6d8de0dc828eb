// overprint-cli fields: the fields of a template and the key each takes in --set or as a CSV column.
#include <QFileInfo>

#include <exception>

#include "cli/command.h"
#include "cli/template_loading.h"
#include "document/edit_panels.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

// The columns match the header printed by runFields, joined by tabs. A field that takes no values
// shows "-" as its column, since it has no key for --set or CSV.
QString rowOf(const FieldInput &field) {
  const QString column = field.takesValues() ? field.column() : QStringLiteral("-");
  return QStringList{column,        field.name,     field.kind,
                     field.caption, field.helpText, QString::number(field.role),
                     field.binding, field.textForm}
      .join('\t');
}

int runFields(const CommandContext &context) {
  // Exactly two arguments, "--template" and a reference, are accepted; any other form exits with
  // code 2.
  if (context.args.size() != 2 || context.args[0] != "--template") {
    printError("用法: fields --template ID|FILE");
    return 2;
  }
  const QString ref = context.args[1];
  try {
    preparePrinting();
    std::unique_ptr<Database> db;
    LoadedTemplate loaded = loadTemplateByReference(context.dataDir, ref, db);
    // The rows follow the order of fields(), as built from the loaded document.
    const FieldValues fields(*loaded.document);
    // The header columns are in the same order as the values joined by rowOf.
    printLine(QStringLiteral("列名\t名称\t类型\t说明\t帮助文字\t角色\t绑定\t取值"));
    for (const FieldInput &field : fields.fields()) printLine(rowOf(field));
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

const CommandRegistration registration(
    "fields", "fields --template ID|FILE       字段: 列名(--set 与 CSV 标题用)、名称、类型、说明、角色、绑定、取值",
    runFields);

}  // namespace
}  // namespace op::cli

// export / import: template exchange files without a window. Export writes one template's file; import reads
// one or more files, each in a transaction of its own, and prints the InnerID of every template it added.

#include <QFileInfo>

#include <exception>

#include "cli/arg_parser.h"
#include "cli/command.h"
#include "cli/output_path.h"
#include "exchange/template_exchange.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

// innerId holds the --template value already trimmed.
struct ExportArgs {
  QString innerId;
  QString out;
  QString author;
  QString contact;
};

// The --template value is trimmed, so " ABC " becomes "ABC" and a value of only spaces counts as
// missing.
bool parseExportArgs(const QStringList &args, ExportArgs &parsed) {
  if (!ArgParser()
           .custom("--template", [&](const QString &id) { return parsed.innerId = id.trimmed(), true; })
           .text("--out", parsed.out)
           .text("--author", parsed.author)
           .text("--contact", parsed.contact)
           .parse(args))
    return false;
  if (parsed.innerId.isEmpty() || parsed.out.isEmpty()) {
    printError("缺少 --template 或 --out");
    return false;
  }
  return true;
}

int runExport(const CommandContext &context) {
  ExportArgs args;
  if (!parseExportArgs(context.args, args)) return 2;
  QString refused;
  // Only a .qel output is allowed. No input paths are passed, since export reads only from the
  // database.
  if (!checkOutputPath(args.out, {"qel"}, context.dataDir, {}, &refused)) {
    printError(refused);
    return 2;
  }
  try {
    // A failure to prepare the folder or open the database throws and ends in exit code 1.
    auto db = OpenDatabase(DataFolder::prepare(context.dataDir).connection());
    std::optional<exchange::QelContent> content = exchange::prepareExport(*db, args.innerId);
    // prepareExport returns nothing for an InnerID that is not in the database.
    if (!content) {
      printError("读取模板失败: 没有这个模板 " + args.innerId);
      return 1;
    }
    // Author and contact are cut to kBoxLength characters; longer text is truncated without a
    // message.
    content->author = args.author.left(exchange::kBoxLength);
    content->contact = args.contact.left(exchange::kBoxLength);
    const QByteArray image = exchange::buildQelFile(*content);
    // The size limit is checked on the built bytes before anything is written.
    if (image.size() > exchange::kQelSizeLimit) {
      printError(exchange::exportTooLargeMessage(image.size()));
      return 1;
    }
    QString reason;
    // On failure, reason receives the cause, which is printed after the path.
    if (!exchange::writeFileAtomically(args.out, image, &reason)) {
      printError("无法写入文件: " + args.out + " (" + reason + ")");
      return 1;
    }
    printLine("文件被创建在: " + QFileInfo(args.out).absoluteFilePath());
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

// The optionals tell an option that was not given from an empty one, so --title "" still replaces
// the proposed title.
struct ImportArgs {
  QStringList files;
  std::optional<QString> category;
  std::optional<QString> title;
};

bool parseImportArgs(const QStringList &args, ImportArgs &parsed) {
  if (!ArgParser()
           .custom("--category", [&](const QString &title) { return parsed.category = title, true; })
           .custom("--title", [&](const QString &title) { return parsed.title = title, true; })
           .positionals(parsed.files)
           .parse(args))
    return false;
  if (parsed.files.isEmpty()) {
    printError("缺少要导入的模板文件");
    return false;
  }
  return true;
}

// One file: read, checked and imported in its own transaction. Returns the new InnerID, or "" after
// printing why the file was not imported.
QString importOne(Database &db, const QString &path, const ImportArgs &args) {
  const exchange::QelReadResult read = exchange::readQelFile(path);
  if (!read.ok()) {
    printError(path + ": " + exchange::qelErrorMessage(read));
    return {};
  }
  // The targets are read again for each file, so the list reflects what earlier files of the same
  // run imported.
  const ExchangeRepository::ImportTargets targets = ExchangeRepository(db).listImportTargets();
  exchange::ImportChoice choice = exchange::proposedChoice(read.file.info, targets);
  // Options from the command line override the proposed choice, and the combined choice is then
  // checked.
  if (args.category) choice.category = *args.category;
  if (args.title) choice.title = *args.title;
  if (const QString refused = exchange::importChoiceError(choice); !refused.isEmpty()) {
    printError(path + ": " + refused);
    return {};
  }
  // Only DbError is caught here, so one failing file does not stop the rest. Any other exception
  // reaches runImport and ends the whole run.
  try {
    return exchange::importTemplate(db, read.file, choice, targets);
  } catch (const DbError &error) {
    printError(path + ": 导入模板失败! " + error.message());
  }
  return {};
}

int runImport(const CommandContext &context) {
  ImportArgs args;
  if (!parseImportArgs(context.args, args)) return 2;
  try {
    auto db = OpenDatabase(DataFolder::prepare(context.dataDir).connection());
    // Every file is attempted. The exit code is 1 if any failed, while the templates already
    // imported and printed stay in the database.
    int failures = 0;
    for (const QString &path : args.files) {
      const QString innerId = importOne(*db, path, args);
      if (innerId.isEmpty())
        ++failures;
      else
        printLine(innerId);
    }
    return failures == 0 ? 0 : 1;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

// Export and import are two commands registered from this one file.
const CommandRegistration exportRegistration(
    "export", "export --template ID --out FILE.QEL [--author T] [--contact T]   导出模板文件", runExport);
const CommandRegistration importRegistration(
    "import", "import FILE.QEL... [--category TITLE] [--title T]   导入模板文件, 输出新模板的 InnerID", runImport);

}  // namespace
}  // namespace op::cli

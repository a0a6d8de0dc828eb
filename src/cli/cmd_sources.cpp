// overprint-cli sources: the registered external data sources (list, add) and what they hold (tables,
// columns), and a connection test.
#include "cli/arg_parser.h"
#include "cli/command.h"
#include "cli/source_lookup.h"
#include "data/connection_string.h"
#include "dictionary/pinyin.h"
#include "storage/database.h"
#include "storage/databind_repository.h"
#include "storage/datafolder.h"

#include <exception>

namespace op::cli {
namespace {

// Exit code 2 marks wrong syntax, as in add when ArgParser refuses the options; other failures
// return 1.
int usage() {
  printError(
      "用法: sources (list | add --title T --value CONNECTION [--type 0|1] | tables ID | columns ID TABLE | "
      "test ID)");
  return 2;
}

int list(Database &db) {
  // One tab-separated line per registered source: id, title, bind type and the connection value
  // with its passwords masked by MaskPasswords.
  for (const DataBindRow &row : DataBindRepository(db).list())
    printLine(QStringLiteral("%1\t%2\t%3\t%4")
                  .arg(row.id)
                  .arg(row.title)
                  .arg(row.bindType)
                  .arg(data::MaskPasswords(row.bindValue)));
  return 0;
}

int add(Database &db, const QStringList &args) {
  QString title, value;
  int type = -1;
  // args[0] is the verb itself, so options start at args.mid(1); a --type outside 0..1 is refused
  // by the parser, and type stays -1 when --type is absent.
  if (!ArgParser().text("--title", title).text("--value", value).number("--type", type, 0, 1).parse(args.mid(1)))
    return 2;
  if (value.trimmed().isEmpty()) {
    printError("数据库连接参数不能为空");
    return 1;
  }
  if (title.trimmed().isEmpty()) {
    printError("标题不能为空");
    return 1;
  }
  // A bare path is a workbook; anything with a provider is a connection.
  if (type < 0)
    type = value.contains(QStringLiteral("Provider="), Qt::CaseInsensitive) ? kBindTypeConnection : kBindTypeWorkbook;
  QString why;
  // The source built here is only a check that the value makes a usable source; it is discarded,
  // and only the message in why is used.
  if (!data::SourceFromConnection(value, type, &why)) {
    printError(why);
    return 1;
  }
  // The pinyin initials of the title are stored with the row inside one transaction; the printed
  // id and innerId are keys that findRegisteredSource accepts later.
  const DataBindRow row =
      db.transaction([&] { return DataBindRepository(db).add(title, value, PinyinInitials(title), type); });
  printLine(QStringLiteral("%1\t%2").arg(row.id).arg(row.innerId));
  return 0;
}

// Opens the registered source named by args[1]; null with the message printed.
std::unique_ptr<data::DataSource> openSource(Database &db, const QStringList &args) {
  QString error;
  // registeredSource fills error when the key matches nothing or no source can be built, and open
  // fills it when opening fails; either way it is printed once here.
  std::unique_ptr<data::DataSource> source = registeredSource(db, args.value(1), &error);
  if (source && source->open(&error)) return source;
  printError(error);
  return nullptr;
}

int tables(Database &db, const QStringList &args) {
  auto source = openSource(db, args);
  if (!source) return 1;
  QString error;
  const QStringList names = source->tables(&error);
  // Failure is judged by a non-empty error, not by the list, so a source with no tables prints
  // nothing and returns 0.
  if (!error.isEmpty()) {
    printError(error);
    return 1;
  }
  for (const QString &name : names) printLine(name);
  return 0;
}

int columns(Database &db, const QStringList &args) {
  auto source = openSource(db, args);
  if (!source) return 1;
  QString error;
  // args.value(2) is the table name; runSources has already required exactly three arguments.
  const QStringList names = source->columns(args.value(2), &error);
  if (!error.isEmpty()) {
    printError(error);
    return 1;
  }
  for (const QString &name : names) printLine(name);
  return 0;
}

int test(Database &db, const QStringList &args) {
  QString error;
  std::unique_ptr<data::DataSource> source = registeredSource(db, args.value(1), &error);
  // The source is not opened here; TestSource returns a message, empty on success, and a lookup
  // failure goes through the same prefixed error branch.
  if (source) error = data::TestSource(*source);
  if (!error.isEmpty()) {
    printError(QStringLiteral("连接数据库失败! %1").arg(error));
    return 1;
  }
  printLine(QStringLiteral("连接数据库成功!"));
  return 0;
}

int runSources(const CommandContext &context) {
  const QStringList &args = context.args;
  const QString verb = args.value(0);
  // Exact counts: columns needs verb, ID and TABLE (3), tables and test need 2, list 1; add is
  // held only to a minimum because its options are parsed later. For example "tables 3 x" has 3 >
  // 2 and gets usage. An unknown verb counts as needing 1 and reaches usage() after the dispatch.
  const int needed = verb == "columns" ? 3 : (verb == "tables" || verb == "test") ? 2 : 1;
  if (args.size() < needed || (verb != "add" && args.size() > needed)) return usage();
  try {
    // Any std::exception from preparing the folder, opening the database or a verb handler becomes
    // a printed message and exit code 1.
    const DataFolder folder = DataFolder::prepare(context.dataDir);
    auto db = OpenDatabase(folder.connection());
    if (verb == "list") return list(*db);
    if (verb == "add") return add(*db, args);
    if (verb == "tables") return tables(*db, args);
    if (verb == "columns") return columns(*db, args);
    if (verb == "test") return test(*db, args);
    return usage();
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

// The static object enters "sources" into commands() during static initialisation, before main
// looks commands up.
const CommandRegistration registration(
    "sources",
    "sources (list | add --title T --value CONNECTION [--type 0|1] | tables ID | columns ID TABLE | test ID)",
    runSources);

}  // namespace
}  // namespace op::cli

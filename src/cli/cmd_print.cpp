// overprint-cli print: one copy of a template, or one copy per row of a data file or a registered source, into a
// PDF file or onto a printer,
// every copy logged in the print history like the print button logs it.
#include "cli/address_option.h"
#include "cli/arg_parser.h"
#include "cli/command.h"
#include "cli/output_path.h"
#include "cli/sign_in_option.h"
#include "cli/source_lookup.h"
#include "cli/template_loading.h"
#include "core/base64.h"
#include "core/current_operator.h"
#include "core/globalsettings.h"
#include "document/control_registry.h"
#include "document/document_reader.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/printitem.h"
#include "data/data_source.h"
#include "data/source_dataset.h"
#include "printing/history_store.h"
#include "printing/last_print_info.h"
#include "printing/page_composition.h"
#include "printing/page_fit.h"
#include "printing/print_dataset.h"
#include "printing/print_runs.h"
#include "printing/printonecopy.h"
#include "serials/database_serial_store.h"
#include "serials/serial_run.h"
#include "storage/database.h"
#include "storage/datafolder.h"

#include <QHash>
#include <QPageLayout>

#include <cstdio>
#include <exception>
#include <optional>

namespace op::cli {
namespace {

constexpr int kPdfDpi = 300;

struct PrintArgs {
  QString templateId;
  FieldValueList values;
  std::optional<QString> address;  // a shop order's text for the fields with role numbers
  QString rowsFile;
  QString sheet;   // the sheet (table) of the rows file
  QString source;  // a registered source by title or number
  QString table;
  bool layout = false;
  QString printer;
  QString out;
  bool lossyBarcodes = false;  // print barcodes whose bars do not carry their whole text
  bool offPage = false;        // print fields that fall outside the page or the printable area
};

bool parseArgs(const QStringList &args, PrintArgs &parsed) {
  if (!ArgParser()
           .text("--template", parsed.templateId)
           .fieldValues("--set", parsed.values)
           .custom("--address", [&](const QString &text) { return parsed.address = text, true; })
           .text("--rows", parsed.rowsFile)
           .text("--sheet", parsed.sheet)
           .text("--source", parsed.source)
           .text("--table", parsed.table)
           .toggle("--lossy-barcodes", parsed.lossyBarcodes)
           .toggle("--off-page", parsed.offPage)
           .toggle("--layout", parsed.layout)
           .text("--printer", parsed.printer)
           .text("--out", parsed.out)
           .parse(args))
    return false;
  if (parsed.templateId.isEmpty()) {
    printError("缺少 --template ID");
    return false;
  }
  if (!parsed.rowsFile.isEmpty() && !parsed.source.isEmpty()) {
    printError("--rows 与 --source 只能用一个");
    return false;
  }
  if (parsed.printer.isEmpty() == parsed.out.isEmpty()) {
    printError("请指定 --printer NAME 或 --out FILE.pdf 之一");
    return false;
  }
  return true;
}

// Every column of a data file names a field (a BoPrint column chooses the rows to print); a registered source
// may have columns no field takes, but at least one must. Every cell is a value of its field, checked before
// the first copy; a table without data rows prints nothing.
bool checkRows(PrintDataSet &rows, const FieldValues &fields, bool otherColumnsAllowed,
               std::vector<const FieldInput *> &columnFields) {
  const QStringList columns = rows.columnNames();
  bool anyField = false;
  for (const QString &column : columns) {
    const FieldInput *input = fields.find(column);
    anyField = anyField || input;
    if (!input && !data::IsPrintMarkColumn(column) && !otherColumnsAllowed) {
      printError(QStringLiteral("数据文件的列 \"%1\" 不对应模板中的任何字段 (overprint-cli fields 列出可用的列名)")
                     .arg(column));
      return false;
    }
    columnFields.push_back(input);
  }
  if (!anyField && otherColumnsAllowed) {
    printError(QStringLiteral("数据源的列 (%1) 都不对应模板中的字段 (overprint-cli fields 列出可用的列名)")
                   .arg(columns.join(QStringLiteral(", "))));
    return false;
  }
  if (rows.rowCount() == 0) {
    printError(QStringLiteral("数据文件没有数据行, 没有打印"));
    return false;
  }
  for (rows.first(); !rows.eof(); rows.next())
    for (size_t c = 0; c < columnFields.size(); ++c) {
      const QString value = rows.value(int(c));
      if (!columnFields[c] || columnFields[c]->accepts(value)) continue;
      printError(QStringLiteral("数据第 %1 行, 列 \"%2\": 值 \"%3\" 无效 (应为%4), 没有打印")
                     .arg(rows.currentRow() + 1)
                     .arg(columns[int(c)], value, columnFields[c]->textForm));
      return false;
    }
  rows.first();
  return true;
}

// The rows to print: a data file (read by its content) or a registered source, the table given or else the
// one the template's fields are bound to, else the first.
struct RowsInput {
  std::unique_ptr<data::DataSource> source;
  data::SourceDataSet rows;
  std::vector<const FieldInput *> columnFields;
};

QString boundTable(TEditPanels &document) {
  for (QObject *child : document.children()) {
    auto *element = qobject_cast<QelField *>(child) ? dynamic_cast<IQELElment *>(child) : nullptr;
    IQELDataBind *bind = element ? query<IQELDataBind>(element->GetDesign()) : nullptr;
    if (bind && bind->GetBindType() == 2 && !bind->GetBindTable().trimmed().isEmpty()) return bind->GetBindTable();
  }
  return {};
}

bool openRows(const PrintArgs &args, Database &db, TEditPanels &document, const FieldValues &fields,
              RowsInput &input) {
  QString error;
  input.source = args.source.isEmpty() ? data::SourceForFile(args.rowsFile, &error)
                                       : registeredSource(db, args.source, &error);
  if (!input.source || !input.source->open(&error)) {
    printError(error);
    return false;
  }
  QString table = args.source.isEmpty() ? args.sheet : args.table;
  if (table.isEmpty()) table = boundTable(document);
  if (table.isEmpty()) table = input.source->tables(&error).value(0);
  if (!input.rows.open(*input.source, table, &error)) {
    printError(error);
    return false;
  }
  return checkRows(input.rows, fields, !args.source.isEmpty(), input.columnFields);
}

// The fields by the names the fields command lists, with their kind, for messages.
std::vector<NamedPrintSource> namedSources(TEditPanels &document, const FieldValues &fields) {
  std::vector<NamedPrintSource> sources;
  size_t index = 0;
  for (QObject *child : document.children()) {
    if (!qobject_cast<QelField *>(child)) continue;
    const FieldInput &input = fields.fields().at(index++);
    if (auto *element = dynamic_cast<IQELElment *>(child))
      sources.push_back({QStringLiteral("%1(%2)").arg(input.name, input.caption), element->GetPrintData()});
  }
  return sources;
}

// The printer or the PDF file, asking for `page`; null with the message printed when the printer is unknown.
std::unique_ptr<PrintTarget> openTarget(const PrintArgs &args, const QPageLayout &page) {
  std::unique_ptr<PrintTarget> target;
  if (!args.out.isEmpty()) {
    target = std::make_unique<PdfTarget>(args.out, kPdfDpi);
  } else {
    auto printer = std::make_unique<PrinterTarget>(args.printer);
    if (!printer->isValid()) {
      printError("未发现打印机: " + args.printer);
      return nullptr;
    }
    target = std::move(printer);
  }
  target->setPageLayout(page);
  return target;
}

// Fields that would be cut off refuse the print unless --off-page says to print them anyway: a script has
// nobody to ask, and a form with its amounts cut off must not go out unnoticed.
bool offPageAccepted(const PrintArgs &args, const QStringList &names) {
  if (names.isEmpty()) return true;
  printError(QStringLiteral("以下字段超出了纸张或打印机的可打印范围，打印出来会不完整%1:\n%2")
                 .arg(args.offPage ? QString() : QStringLiteral(" (用 --off-page 仍然打印)"), names.join('\n')));
  return args.offPage;
}

int runPrint(const CommandContext &context) {
  PrintArgs args;
  if (!parseArgs(context.args, args)) return 2;
  QString refused;
  if (!args.out.isEmpty() && !checkOutputPath(args.out, {"pdf"}, context.dataDir, {args.rowsFile}, &refused)) {
    printError(refused);
    return 2;
  }
  try {
    preparePrinting();

    const DataFolder folder = DataFolder::prepare(context.dataDir);
    auto db = OpenDatabase(folder.connection());
    if (!signInFromOption(*db, context.user)) return 1;
    loadGlobalSettings(*db);
    LoadedTemplate loaded = loadTemplateFromDatabase(*db, args.templateId);
    TEditPanels *document = loaded.document.get();
    const QString &customData = loaded.customData;
    if (args.address) fillFromAddressOption(*document, *args.address);
    const SerialStoreScope serialStore(*db);
    if (const QString error = composeSerialFields(*document); !error.isEmpty()) {
      printError(error);
      return 1;
    }
    const FieldValues fields(*document);
    if (!applyValues(fields, args.values)) return 1;

    PrintTemplate tpl = printTemplateOf(*document, customData);

    const bool useRows = !args.rowsFile.isEmpty() || !args.source.isEmpty();
    RowsInput input;
    data::SourceDataSet &rows = input.rows;
    const std::vector<const FieldInput *> &columnFields = input.columnFields;
    if (useRows && !openRows(args, *db, *document, fields, input)) return 1;

    // Checked before anything is written: a size beyond the limits would otherwise become some default page.
    if (tpl.RealWidth > 0 && tpl.RealHeight > 0) {
      if (const QString paperError = PaperSizeError(tpl.RealWidth, tpl.RealHeight); !paperError.isEmpty()) {
        printError(paperError);
        return 1;
      }
    }
    if (args.layout) {
      if (const QString layoutError = LayoutSettingsError(ReadLayoutSettings(customData)); !layoutError.isEmpty()) {
        printError(layoutError);
        return 1;
      }
    }

    LayoutSettings layout = ReadLayoutSettings(customData);
    layout.BoUserPrintSetting = layout.BoUserPrintSetting || args.layout;
    // The same page as the window asks for: the template's size, or the sheet of a layout run.
    const QPageLayout page = args.layout ? SheetPageLayout(layout, tpl.RealWidth, tpl.RealHeight)
                                         : TemplatePageLayout(tpl.RealWidth, tpl.RealHeight);
    std::unique_ptr<PrintTarget> target = openTarget(args, page);
    if (!target) return 1;

    PrintHistoryStore history(*db);
    HistoryLog historyLog(history);
    bool historyFailed = false;
    bool historyReported = false;
    historyLog.setReporter([&](const QString &message) {
      printError(message);
      historyReported = true;
    });
    QByteArray lastBlock;
    int lastLeft = 0, lastTop = 0;
    QPageLayout lastPage;
    PrintEnvironment env = commandEnvironment();
    env.acceptLossyBarcodes = [&](const QStringList &reports) {
      if (!args.lossyBarcodes)
        printError("条码内容无法完整编码 (用 --lossy-barcodes 仍然打印):\n" + reports.join('\n'));
      return args.lossyBarcodes;
    };
    env.saveLastPrintInfo = [&](const QByteArray &block, int left, int top, const QPageLayout &page) {
      lastBlock = block;
      lastPage = page;
      lastLeft = left;
      lastTop = top;
    };
    // The copies go into one document: they count as printed once it has been finished.
    env.logCopy = [&](const PrintedCopy &copy, bool) {
      if (!historyLog.copyDrawn(copy)) historyFailed = true;
    };

    // Every copy takes its serial numbers when it is composed; numbers of copies never printed are reported.
    SerialRun serials(document);
    serials.attach(env, false, [](const QString &message) { printError(message); });
    const auto reportSkipped = [&] {
      if (const QString skipped = serials.skippedMessage(); !skipped.isEmpty()) printError(skipped);
    };

    const int total = useRows ? rows.rowCount() : 1;
    DocumentRunHooks hooks;
    hooks.printCopy = [&](const TPrintJobParams &job) { return PrintOneCopy(1, job, &tpl, env) && !historyFailed; };
    hooks.applyRow = [&](const PrintDataSet &data) {
      for (size_t c = 0; c < columnFields.size(); ++c)
        if (columnFields[c]) columnFields[c]->apply(data.value(int(c)));
    };
    hooks.progress = [&](int copies) {
      if (total >= 1000 && copies % 500 == 0) std::fprintf(stderr, "已打印 %d/%d\n", copies, total);
    };

    LayoutStepValues steps = LayoutSteps(layout, target->dpiX(), target->dpiY());
    if (!args.layout) steps.useLayout = false;

    // All copies count once the document is out, so the counters may hand out their numbers in blocks.
    serials.expectCopies(CopiesInDocument(useRows ? &rows : nullptr, steps));
    if (useRows) hooks.applyRow(rows);  // the first copy's values decide which fields print something
    if (!offPageAccepted(args, FieldsOffThePage(tpl, namedSources(*document, fields), env, *target))) return 1;
    if (!target->beginDocument(tpl.Title)) {
      printError("无法开始打印: " + target->errorString());
      return 1;
    }
    const DocumentRunResult result = PrintIntoDocument(*target, useRows ? &rows : nullptr, steps, hooks);
    if (useRows && !rows.error().isEmpty()) {
      target->abortDocument();  // rows the source could not give were not printed: the run is not complete
      historyLog.documentFailed();
      serials.documentFailed();
      printError(rows.error());
      printError(QStringLiteral("打印中止: 已画出的 %1 份没有写出或交给打印机, 也没有记入打印历史").arg(result.copies));
      reportSkipped();
      return 1;
    }
    // The history must be able to take the copies before the file or the job is let out.
    if (result.ok && !historyFailed && !historyLog.writeHeld()) historyFailed = true;
    if (!result.ok || historyFailed) {
      target->abortDocument();  // the file stays as it was before the run
      historyLog.documentFailed();
      serials.documentFailed();
      printError(QStringLiteral("打印中止: 已画出的 %1 份没有写出或交给打印机, 也没有记入打印历史").arg(result.copies));
      reportSkipped();
      return 1;
    }
    const bool ended = target->endDocument();
    if (!lastBlock.isNull())
      SaveLastPrintInfo(folder.lastPrintInfoPath(), folder.configIniPath(), lastBlock, lastLeft, lastTop, lastPage);
    if (!ended) {
      printError("打印失败: " + target->errorString());
      historyLog.documentFailed();
      serials.documentFailed();
      reportSkipped();
      return 1;
    }
    serials.documentFinished();  // the pages are out, whatever happens to the history
    reportSkipped();
    if (!historyLog.documentFinished()) {
      printError(QStringLiteral("打印中止: 已打印 %1 份").arg(result.copies));
      return 1;
    }
    printLine(QStringLiteral("已打印 %1 份, %2 页").arg(result.copies).arg(result.pages));
    return historyReported ? 1 : 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

const CommandRegistration registration(
    "print",
    "print --template ID [--set KEY=VALUE]... [--address TEXT] [--rows FILE.csv|.xls|.xlsx|.ods [--sheet NAME] | "
    "--source TITLE|ID [--table NAME]] [--layout] [--lossy-barcodes] [--off-page] (--printer NAME | --out FILE.pdf)",
    runPrint);

}  // namespace
}  // namespace op::cli

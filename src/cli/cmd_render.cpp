// overprint-cli render: one copy of a template, from the database or a document file, drawn through the
// same one-copy path as the print button into a PDF or PNG file. Nothing is logged, and serial fields show the
// numbers the next printed copy gets without taking them.
#include <QFileInfo>
#include <QPageSize>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <exception>
#include <optional>

#include "cli/address_option.h"
#include "cli/arg_parser.h"
#include "cli/command.h"
#include "cli/output_path.h"
#include "cli/template_loading.h"
#include "document/edit_panels.h"
#include "document/interfaces.h"
#include "printing/page_composition.h"
#include "printing/printonecopy.h"
#include "printing/printtarget.h"
#include "serials/preview_serial_store.h"
#include "serials/serial_run.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

struct RenderArgs {
  QString templateRef;
  FieldValueList values;
  std::optional<QString> address;  // a shop order's text for the fields with role numbers
  int dpi = 300;
  QSizeF paperMm;  // empty: the template's real size
  QString out;
};

bool parseSize(const QString &text, QSizeF &size) {
  static const QRegularExpression pattern(
      QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*[xX*]\\s*(\\d+(?:\\.\\d+)?)\\s*$"));
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return false;
  size = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
  return size.width() > 0 && size.height() > 0;
}

bool parseArgs(const QStringList &args, RenderArgs &parsed) {
  if (!ArgParser()
           .text("--template", parsed.templateRef)
           .fieldValues("--set", parsed.values)
           .custom("--address", [&](const QString &text) { return parsed.address = text, true; })
           .number("--dpi", parsed.dpi, 36, 2400)
           .custom("--paper",
                   [&](const QString &text) {
                     if (parseSize(text, parsed.paperMm)) return true;
                     printError("--paper 应为 宽x高 (毫米), 例如 210x297");
                     return false;
                   })
           .text("--out", parsed.out)
           .parse(args))
    return false;
  if (parsed.templateRef.isEmpty() || parsed.out.isEmpty()) {
    printError("缺少 --template 或 --out");
    return false;
  }
  return true;
}

// The page: --paper, else the template's real size, else the design size at 96 pixels per inch.
QSizeF pageSizeMm(const RenderArgs &args, const PrintTemplate &tpl) {
  if (!args.paperMm.isEmpty()) return args.paperMm;
  if (tpl.RealWidth > 0 && tpl.RealHeight > 0) return QSizeF(tpl.RealWidth, tpl.RealHeight);
  return QSizeF(tpl.DesignWidth * 25.4 / 96.0, tpl.DesignHeight * 25.4 / 96.0);
}

QSize imagePixels(const RenderArgs &args, const QSizeF &pageMm) {
  return QSize(int(std::lround(pageMm.width() / 25.4 * args.dpi)), int(std::lround(pageMm.height() / 25.4 * args.dpi)));
}

// The page and, for a PNG, the picture must stay within their limits before anything is allocated.
QString renderSizeError(const RenderArgs &args, const QSizeF &pageMm) {
  if (const QString error = PaperSizeError(pageMm.width(), pageMm.height()); !error.isEmpty()) return error;
  if (QFileInfo(args.out).suffix().toLower() == "pdf") return {};
  const QSize pixels = imagePixels(args, pageMm);
  return ImageSizeError(pixels.width(), pixels.height());
}

std::unique_ptr<PrintTarget> openTarget(const RenderArgs &args, const QSizeF &pageMm) {
  if (QFileInfo(args.out).suffix().toLower() == "pdf")
    return std::make_unique<PdfTarget>(args.out, args.dpi, QPageSize(pageMm, QPageSize::Millimeter));
  return std::make_unique<ImageTarget>(imagePixels(args, pageMm), args.dpi, args.dpi);
}

// Written beside the target and renamed when complete, so a failure leaves the old file as it was.
bool savePng(const QImage &image, const QString &path) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

int runRender(const CommandContext &context) {
  RenderArgs args;
  if (!parseArgs(context.args, args)) return 2;
  QString refused;
  const QStringList inputs{QFileInfo(args.templateRef).isFile() ? args.templateRef : QString()};
  if (!checkOutputPath(args.out, {"pdf", "png"}, context.dataDir, inputs, &refused)) {
    printError(refused);
    return 2;
  }
  try {
    preparePrinting();
    std::unique_ptr<Database> db;
    LoadedTemplate loaded = loadTemplateByReference(context.dataDir, args.templateRef, db);
    if (args.address) fillFromAddressOption(*loaded.document, *args.address);
    const SerialPreviewScope serials(db.get());
    if (const QString error = composeSerialFields(*loaded.document); !error.isEmpty()) {
      printError(error);
      return 1;
    }
    const FieldValues fields(*loaded.document);
    if (!applyValues(fields, args.values)) return 1;
    PrintTemplate tpl = printTemplateOf(*loaded.document, loaded.customData);
    const QSizeF pageMm = pageSizeMm(args, tpl);
    if (!args.paperMm.isEmpty()) {
      // The paper given is the template's real size: the fields scale to it as they do to a stored one.
      tpl.RealWidth = int(std::lround(args.paperMm.width()));
      tpl.RealHeight = int(std::lround(args.paperMm.height()));
    } else if (tpl.RealWidth < 1 || tpl.RealHeight < 1) {
      // A document file carries no paper size: print it unscaled at its design size.
      tpl.RealWidth = int(std::lround(tpl.DesignWidth * 25.4 / 96.0));
      tpl.RealHeight = int(std::lround(tpl.DesignHeight * 25.4 / 96.0));
    }
    if (const QString error = renderSizeError(args, pageMm); !error.isEmpty()) {
      printError(error);
      return 1;
    }
    std::unique_ptr<PrintTarget> target = openTarget(args, pageMm);
    auto *image = dynamic_cast<ImageTarget *>(target.get());
    if (!target->beginDocument(tpl.Title)) {
      printError("无法开始输出: " + target->errorString());
      return 1;
    }
    TPrintJobParams job;
    job.OwnDocument = false;
    job.Printer = target.get();
    if (!PrintOneCopy(1, job, &tpl, commandEnvironment())) {
      target->abortDocument();  // the file stays as it was before the run
      return 1;
    }
    if (!target->endDocument()) {
      printError("输出失败: " + target->errorString());
      return 1;
    }
    if (image && !savePng(image->image(), args.out)) {
      printError("无法写入文件: " + args.out);
      return 1;
    }
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

const CommandRegistration registration("render",
                                       "render --template ID|FILE [--set KEY=VALUE]... [--address TEXT] [--dpi N] "
                                       "[--paper WIDTHxHEIGHT] --out FILE.pdf|FILE.png",
                                       runRender);

}  // namespace
}  // namespace op::cli

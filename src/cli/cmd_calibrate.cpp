// overprint-cli calibrate: the calibration page of a template (millimetre grid, crosshairs, the fields'
// rectangles where they print) at the template's real size, into a PDF or PNG file.
#include <QFileInfo>
#include <QPageSize>
#include <QSaveFile>

#include <exception>

#include "cli/arg_parser.h"
#include "cli/command.h"
#include "cli/output_path.h"
#include "cli/template_loading.h"
#include "document/edit_panels.h"
#include "printing/calibration_page.h"
#include "printing/page_composition.h"
#include "printing/page_fit.h"
#include "printing/printtarget.h"
#include "storage/database.h"
#include "storage/datafolder.h"

namespace op::cli {
namespace {

// Arguments of the calibrate command; the dpi stays 300 when --dpi is not given.
struct CalibrateArgs {
  QString templateRef;
  int dpi = 300;
  QString out;
};

// A false return makes runCalibrate exit with code 2. --dpi is only accepted between 36 and 1200,
// the bounds passed to number().
bool parseArgs(const QStringList &args, CalibrateArgs &parsed) {
  if (!ArgParser()
           .text("--template", parsed.templateRef)
           .number("--dpi", parsed.dpi, 36, 1200)
           .text("--out", parsed.out)
           .parse(args))
    return false;
  // Template and output have no defaults, so both are required; dpi alone may be left out.
  if (parsed.templateRef.isEmpty() || parsed.out.isEmpty()) {
    printError("缺少 --template 或 --out");
    return false;
  }
  return true;
}

// The target kind depends on the extension alone, case-insensitive: "PAGE.PDF" gives a PDF. Since
// checkOutputPath allows only pdf and png, anything else here is a PNG.
bool isPdf(const QString &path) {
  return QFileInfo(path).suffix().toLower() == "pdf";
}

// Exit code 2 means bad arguments or a refused output path. Code 1 means a template, size or
// output failure, or any exception. Code 0 means the page was written.
int runCalibrate(const CommandContext &context) {
  CalibrateArgs args;
  if (!parseArgs(context.args, args)) return 2;
  QString refused;
  // The template reference counts as an input only when it names an existing file, so
  // checkOutputPath can refuse an output that would overwrite it. An InnerID gives an empty entry.
  const QStringList inputs{QFileInfo(args.templateRef).isFile() ? args.templateRef : QString()};
  if (!checkOutputPath(args.out, {"pdf", "png"}, context.dataDir, inputs, &refused)) {
    printError(refused);
    return 2;
  }
  try {
    preparePrinting();
    // loadTemplateByReference may open the database into db. Because db is declared before loaded,
    // it is destroyed after it.
    std::unique_ptr<Database> db;
    LoadedTemplate loaded = loadTemplateByReference(context.dataDir, args.templateRef, db);
    const PrintTemplate tpl = printTemplateOf(*loaded.document, loaded.customData);
    // The calibration page is drawn only at the real size, so a template whose real width or
    // height is below 1 mm is refused. There is no fallback to the design size as in render.
    if (tpl.RealWidth < 1 || tpl.RealHeight < 1) {
      printError("模板没有设置真实长宽, 无法打印校准页");
      return 1;
    }
    // The paper limits are checked before any page layout or target is built.
    if (const QString error = PaperSizeError(tpl.RealWidth, tpl.RealHeight); !error.isEmpty()) {
      printError(error);
      return 1;
    }
    const QPageLayout page = TemplatePageLayout(tpl.RealWidth, tpl.RealHeight);
    std::unique_ptr<PrintTarget> target;
    if (isPdf(args.out)) {
      target = std::make_unique<PdfTarget>(args.out, args.dpi, page.pageSize());
    } else {
      // The PNG is sized from the full page rectangle at the chosen dpi. For example, 210x297 mm
      // at 300 dpi is about 2480x3508 pixels, and that size is checked against the image limits
      // before the image is allocated.
      const QSize pixels = page.fullRectPixels(args.dpi).size();
      if (const QString error = ImageSizeError(pixels.width(), pixels.height()); !error.isEmpty()) {
        printError(error);
        return 1;
      }
      target = std::make_unique<ImageTarget>(pixels, args.dpi, args.dpi);
    }
    // Both target kinds get the same template-sized layout after construction.
    target->setPageLayout(page);
    QString error;
    // On failure, the error text comes back through error and is printed after a fixed prefix.
    if (!PrintCalibrationPage(*target, tpl, CalibrationFieldsOf(*loaded.document), commandEnvironment(), &error)) {
      printError("无法输出校准页: " + error);
      return 1;
    }
    // Only the image target needs saving here, because the PdfTarget was given the path when it
    // was built. QSaveFile writes beside the target and renames on commit, so a failed write
    // leaves the old file as it was.
    if (auto *image = dynamic_cast<ImageTarget *>(target.get())) {
      QSaveFile file(args.out);
      if (!file.open(QIODevice::WriteOnly) || !image->image().save(&file, "PNG") || !file.commit()) {
        printError("无法写入文件: " + args.out);
        return 1;
      }
    }
    return 0;
  } catch (const std::exception &e) {
    printError(QString::fromUtf8(e.what()));
    return 1;
  }
}

// The registration happens during static initialisation under "calibrate"; the second string is
// the usage text.
const CommandRegistration registration("calibrate", "calibrate --template ID|FILE [--dpi N] --out FILE.pdf|FILE.png",
                                       runCalibrate);

}  // namespace
}  // namespace op::cli

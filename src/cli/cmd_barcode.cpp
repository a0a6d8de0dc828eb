/*
 * Implements the barcode command: options are read into BarcodeArgs, checked and given defaults,
 * then turned into a configured TQelBarcode. With --modules the encoded pattern is printed as
 * text; otherwise the barcode is drawn into a PNG or PDF of the given millimetre size and
 * resolution. Exit codes are 2 for bad or missing options, 1 for a BarcodeError or an unwritable
 * file, 3 when the bars do not carry the whole text, and 0 otherwise. The pattern or file is
 * produced before the lossy exit is decided, so a lossy text still gives output.
 */
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

#include "barcode/barcode_error.h"
#include "barcode/qelbarcode.h"
#include "cli/arg_parser.h"
#include "cli/command.h"

namespace {

// Options as read, with the defaults used when they are absent; type stays null until --type names
// a known symbology.
struct BarcodeArgs {
  const op::SymbologyInfo *type = nullptr;
  QString text;
  // Separates an omitted --text from an empty one; empty text is encoded and reported rather than
  // refused.
  bool textGiven = false;
  bool checksum = false;
  int angle = 0;
  bool modules = false;
  QString out;
  // Stays empty until --size or checkArgs fills it.
  QSizeF sizeMm;
  int dpi = 300;
  bool showText = true;
};

std::optional<QSizeF> parseSize(const QString &text) {
  // Lower-casing first lets "60X30" work; "60x30x1", non-numbers and zero or negative sides all
  // give nullopt.
  const QStringList parts = text.toLower().split('x');
  if (parts.size() != 2) return std::nullopt;
  bool okW = false, okH = false;
  const double w = parts[0].toDouble(&okW), h = parts[1].toDouble(&okH);
  if (!okW || !okH || w <= 0 || h <= 0) return std::nullopt;
  return QSizeF(w, h);
}

// A value the option refuses: the message is printed and parsing stops.
bool refuse(const QString &message) {
  op::cli::printError(message);
  return false;
}

bool readOptions(const QStringList &args, BarcodeArgs &parsed) {
  bool noText = false;
  const bool read =
      op::cli::ArgParser()
          .toggle("--checksum", parsed.checksum)
          .toggle("--modules", parsed.modules)
          .toggle("--no-text", noText)
          .custom("--type",
                  [&](const QString &value) {
                    parsed.type = op::findSymbology(value);
                    // refuse runs only when the lookup fails, printing the message and yielding
                    // false.
                    return parsed.type || refuse("未知条码类型: " + value);
                  })
          .custom("--text",
                  [&](const QString &value) {
                    parsed.text = value;
                    return parsed.textGiven = true;
                  })
          .custom("--angle",
                  [&](const QString &value) {
                    bool ok = false;
                    parsed.angle = value.toInt(&ok);
                    // Accepts only 0, 90, 180 and 270: 45 fails the modulo test and 360 fails the
                    // range.
                    return (ok && parsed.angle % 90 == 0 && parsed.angle >= 0 && parsed.angle <= 270) ||
                           refuse("角度必须是 0、90、180 或 270");
                  })
          .text("--out", parsed.out)
          .custom("--size",
                  [&](const QString &value) {
                    const auto size = parseSize(value);
                    if (size) parsed.sizeMm = *size;
                    return size || refuse("尺寸格式应为 宽x高 (毫米): " + value);
                  })
          .custom("--dpi",
                  [&](const QString &value) {
                    bool ok = false;
                    parsed.dpi = value.toInt(&ok);
                    // The value is stored before the check, but a refused value stops parsing, so
                    // run returns 2 before it is used.
                    return (ok && parsed.dpi >= 10 && parsed.dpi <= 4800) || refuse("分辨率无效: " + value);
                  })
          .parse(args);
  // A toggle can only set a flag to true, so --no-text is read into a local and inverted here;
  // this also happens when parsing failed.
  parsed.showText = !noText;
  return read;
}

// Whether the options read belong together; an error message, empty when they are complete and sound.
QString checkArgs(BarcodeArgs &parsed) {
  if (!parsed.type) return "缺少 --type";
  if (!parsed.textGiven) return "缺少 --text";
  // Exactly one of --modules and --out is required: both set, or neither, makes the two sides
  // equal and is refused.
  if (parsed.modules == !parsed.out.isEmpty()) return "必须给出 --modules 或 --out 之一";
  if (!parsed.out.isEmpty() && !parsed.out.endsWith(".png", Qt::CaseInsensitive) &&
      !parsed.out.endsWith(".pdf", Qt::CaseInsensitive))
    return "输出文件必须是 .png 或 .pdf";
  // Without --size the default is 60x30 mm, swapped to 30x60 mm for 90 and 270 degrees.
  if (parsed.sizeMm.isEmpty()) parsed.sizeMm = parsed.angle % 180 == 0 ? QSizeF(60, 30) : QSizeF(30, 60);
  return {};
}

op::TQelBarcode makeBarcode(const BarcodeArgs &args) {
  op::TQelBarcode barcode;
  barcode.setBarCodeType(args.type->type);
  barcode.setText(args.text);
  barcode.setChecksum(args.checksum);
  barcode.setAngle(args.angle);
  return barcode;
}

// Exit code of a barcode drawn as the symbology allows but whose bars do not carry the whole text.
constexpr int kLossyExit = 3;

// The barcode is written either way; a text whose bars do not carry it whole is reported and fails the command.
int lossExit(const op::EncodedBarcode &encoded) {
  if (encoded.carriedWhole()) return 0;
  op::cli::printError("条码内容无法完整编码: " + encoded.lossReport());
  return kLossyExit;
}

int printModules(const BarcodeArgs &args) {
  op::TQelBarcode barcode = makeBarcode(args);
  const op::EncodedBarcode encoded = barcode.encode();
  // The module string is printed before the loss check, so a lossy text still puts its bars on
  // stdout; nothing is printed if encode throws.
  op::cli::printLine(op::moduleString(encoded.pattern, barcode.widths()));
  return lossExit(encoded);
}

void drawOnto(QPainter &painter, op::TQelBarcode &barcode, const QRectF &rect, bool showText) {
  barcode.drawBarcode(painter, rect, true, showText);
}

int writePdf(const BarcodeArgs &args, op::TQelBarcode &barcode) {
  // Encode first so that a refused text leaves no file behind.
  barcode.encode();
  QPdfWriter writer(args.out);
  writer.setResolution(args.dpi);
  writer.setPageSize(QPageSize(args.sizeMm, QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  // An inactive painter means the PDF could not be opened for writing; that exit 1 takes
  // precedence over any loss result in run.
  if (!painter.isActive()) {
    op::cli::printError("无法写入文件: " + args.out);
    return 1;
  }
  // The page is drawn to the writer's full device size, about 709 units wide for 60 mm at 300 dpi.
  drawOnto(painter, barcode, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())), args.showText);
  return 0;
}

int writePng(const BarcodeArgs &args, op::TQelBarcode &barcode) {
  // At 300 dpi, 300/25.4 ≈ 11.81 pixels per mm, so the default 60x30 mm becomes 709x354 pixels.
  const double pixelsPerMm = args.dpi / 25.4;
  QImage image(qRound(args.sizeMm.width() * pixelsPerMm), qRound(args.sizeMm.height() * pixelsPerMm),
               QImage::Format_RGB32);
  // Stored as dots per metre (11811 at 300 dpi) so the PNG records its resolution.
  image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
  image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
  image.fill(Qt::white);
  {
    // The painter lives in its own block so painting has ended before the image is saved.
    QPainter painter(&image);
    drawOnto(painter, barcode, QRectF(image.rect()), args.showText);
  }
  if (!image.save(args.out)) {
    op::cli::printError("无法写入文件: " + args.out);
    return 1;
  }
  return 0;
}

int run(const op::cli::CommandContext &ctx) {
  BarcodeArgs args;
  // Parse errors and incomplete options return 2 before anything is encoded.
  if (!readOptions(ctx.args, args)) return 2;
  if (const QString problem = checkArgs(args); !problem.isEmpty()) {
    op::cli::printError(problem);
    return 2;
  }
  try {
    if (args.modules) return printModules(args);
    op::TQelBarcode barcode = makeBarcode(args);
    // The loss result comes from a second barcode configured the same way; encoding it here,
    // before either writer runs, means an exception from a refused text is raised before any file
    // is opened.
    const op::EncodedBarcode encoded = makeBarcode(args).encode();
    const int written =
        args.out.endsWith(".pdf", Qt::CaseInsensitive) ? writePdf(args, barcode) : writePng(args, barcode);
    // A write failure wins over the loss check; otherwise a lossy text gives 3 even though the
    // file was written.
    return written != 0 ? written : lossExit(encoded);
  } catch (const op::BarcodeError &e) {
    op::cli::printError(e.message());
    return 1;
  }
}

const op::cli::CommandRegistration reg(
    "barcode",
    "barcode --type NAME|NUMBER --text TEXT [--checksum] [--angle 0|90|180|270] "
    "(--modules | --out FILE.png|FILE.pdf [--size WIDTHxHEIGHT] [--dpi N] [--no-text])",
    run);

}  // namespace

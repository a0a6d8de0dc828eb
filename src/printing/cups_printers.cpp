#include "printing/cups_printers.h"

#include <QPageSize>
#include <QRegularExpression>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace op {

namespace {

struct DestDeleter {
  void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
struct InfoDeleter {
  void operator()(cups_dinfo_t *info) const { cupsFreeDestInfo(info); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;
using InfoPtr = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// A printer by name; the default printer for an empty name. Null when the scheduler does not know it.
DestPtr namedDest(const QString &name) {
  const QByteArray utf8 = name.toUtf8();
  return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : utf8.constData(), nullptr));
}

// CUPS gives sizes in hundredths of a millimetre.
double mm(int hundredths) {
  return hundredths / 100.0;
}
int hundredths(double millimetres) {
  return int(std::lround(millimetres * 100));
}

// A self-describing media name: class, name and size ("iso_a4_210x297mm", "na_letter_8.5x11in"). CUPS lists
// its papers by keys that may add to the name ("na_letter_8.5x11in_borderless").
const QRegularExpression &mediaNamePattern() {
  static const QRegularExpression pattern(QStringLiteral("^([a-z0-9-]+)_([a-z0-9.-]*)_([0-9.]+x[0-9.]+(mm|in))"));
  return pattern;
}

bool isMediaName(const QString &name) {
  const QRegularExpressionMatch match = mediaNamePattern().match(name);
  return match.hasMatch() && match.capturedLength() == name.size();
}

QMarginsF marginsOf(const cups_size_t &size) {
  return QMarginsF(mm(size.left), mm(size.top), mm(size.right), mm(size.bottom));
}

// The size a media name states ("210x297mm", "8.5x11in") in millimetres: exact, where the printer's own
// figures may be rounded through points. Empty when the text does not read.
QSizeF nominalSize(const QString &text) {
  const double unit = text.endsWith(QLatin1String("in")) ? 25.4 : 1.0;
  const QStringList parts = text.chopped(2).split(QLatin1Char('x'));
  bool widthOk = false, lengthOk = false;
  const double width = parts.value(0).toDouble(&widthOk);
  const double length = parts.value(1).toDouble(&lengthOk);
  return widthOk && lengthOk ? QSizeF(width * unit, length * unit) : QSizeF();
}

// The name a job asks for and the name users know ("A4", "letter"); a custom size shows its size.
PrinterMedia mediaOf(cups_dest_t *dest, cups_dinfo_t *info, cups_size_t &size) {
  PrinterMedia media;
  const QString key = QString::fromUtf8(size.media);
  const QRegularExpressionMatch match = mediaNamePattern().match(key);
  media.name = match.hasMatch() ? match.captured(0) : key;
  const char *label = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
  if (label && *label)
    media.label = QString::fromUtf8(label);
  else if (match.hasMatch() && match.captured(1) != QLatin1String("custom"))
    media.label = match.captured(1) == QLatin1String("iso") || match.captured(1) == QLatin1String("jis")
                      ? match.captured(2).toUpper()
                      : match.captured(2);
  else
    media.label = QStringLiteral("自定义");
  media.sizeMm = match.hasMatch() ? nominalSize(match.captured(3)) : QSizeF();
  if (media.sizeMm.isEmpty()) media.sizeMm = QSizeF(mm(size.width), mm(size.length));
  media.marginsMm = marginsOf(size);
  return media;
}

QByteArray millimetres(double value) {
  return QByteArray::number(std::round(value * 100) / 100, 'g', 8);
}

}  // namespace

QStringList CupsPrinterNames() {
  cups_dest_t *dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  QStringList names;
  for (int i = 0; i < count; ++i)
    if (!dests[i].instance) names << QString::fromUtf8(dests[i].name);
  cupsFreeDests(count, dests);
  return names;
}

QString CupsDefaultPrinter() {
  const DestPtr dest = namedDest({});
  return dest ? QString::fromUtf8(dest->name) : QString();
}

bool CupsPrinterExists(const QString &name) {
  return !name.isEmpty() && namedDest(name) != nullptr;
}

QList<PrinterMedia> CupsPrinterMedia(const QString &printer) {
  const DestPtr dest = namedDest(printer);
  if (!dest) return {};
  const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return {};
  QList<PrinterMedia> list;
  cups_size_t size{};
  if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
    list << mediaOf(dest.get(), info.get(), size);
  const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < count; ++i) {
    if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest.get(), info.get(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
      continue;
    const PrinterMedia media = mediaOf(dest.get(), info.get(), size);
    const bool listed =
        std::any_of(list.cbegin(), list.cend(), [&](const PrinterMedia &m) { return m.name == media.name; });
    if (!listed && !media.sizeMm.isEmpty()) list << media;
  }
  return list;
}

std::optional<QMarginsF> CupsPrinterMargins(const QString &printer, const QSizeF &sizeMm) {
  const DestPtr dest = namedDest(printer);
  if (!dest) return std::nullopt;
  const InfoPtr info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) return std::nullopt;
  cups_size_t size{};
  if (cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest.get(), info.get(), hundredths(sizeMm.width()),
                             hundredths(sizeMm.height()), CUPS_MEDIA_FLAGS_DEFAULT, &size))
    return marginsOf(size);
  // A size the printer does not list (a custom form): its margins are those of its default paper, as a
  // printer describes one set of margins for every paper it takes.
  if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
    return marginsOf(size);
  return std::nullopt;
}

QPageLayout MediaPageLayout(const PrinterMedia &media, QPageLayout::Orientation orientation) {
  const QPageSize paper(media.sizeMm, QPageSize::Millimeter, media.name, QPageSize::ExactMatch);
  return QPageLayout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
}

bool IsPrinterMediaPage(const QPageLayout &page) {
  return isMediaName(page.pageSize().name());
}

QList<QPair<QByteArray, QByteArray>> CupsJobOptions(const QPageLayout &page, int copies) {
  using Option = QPair<QByteArray, QByteArray>;
  QList<Option> options;
  if (IsPrinterMediaPage(page)) {
    options << Option{"media", page.pageSize().name().toUtf8()};
    options << Option{"orientation-requested", page.orientation() == QPageLayout::Landscape ? "4" : "3"};
  } else {
    // The page as it stands is the paper: a 241 × 140 mm form feeds 241 mm wide, nothing turned.
    const QSizeF standing = page.fullRect(QPageLayout::Millimeter).size();
    options << Option{"media", "Custom." + millimetres(standing.width()) + "x" + millimetres(standing.height()) + "mm"};
    options << Option{"orientation-requested", "3"};
  }
  // Pre-printed forms need every mark where it was put: never shrink the page to fit.
  options << Option{"print-scaling", "none"};
  options << Option{"fit-to-page", "false"};
  options << Option{"copies", QByteArray::number(qMax(1, copies))};
  return options;
}

int CupsSubmitPdf(const QString &printer, const QString &pdfPath, const QString &title, const QPageLayout &page,
                  int copies, QString *error) {
  const QString name = printer.isEmpty() ? CupsDefaultPrinter() : printer;
  if (name.isEmpty()) {
    if (error) *error = QStringLiteral("未发现打印机!");
    return 0;
  }
  cups_option_t *options = nullptr;
  int count = 0;
  for (const auto &[key, value] : CupsJobOptions(page, copies))
    count = cupsAddOption(key.constData(), value.constData(), count, &options);
  count = cupsAddOption("document-format", "application/pdf", count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), pdfPath.toLocal8Bit().constData(),
                                 title.toUtf8().constData(), count, options);
  cupsFreeOptions(count, options);
  if (job == 0 && error)
    *error = QStringLiteral("打印机 %1 未接受打印任务: %2").arg(name, QString::fromUtf8(cupsLastErrorString()));
  return job;
}

}  // namespace op

/*
 * Saves the last printed block together with its drawing origin and page, reads them back, and
 * prints them again once or several times. The block goes to the .dat file through QSaveFile, and
 * the origin and page go to Config.ini. Reading checks the announced size against the file and
 * checks the block's items before handing the block out. PrintLastInfo sets the saved page on the
 * target before it begins the document, and RepeatLastPrint opens a fresh printer for each copy,
 * with a capped pause between copies.
 */
#include "printing/last_print_info.h"

#include "core/inifile.h"
#include "printing/page_composition.h"
#include "printing/printblock.h"
#include "printing/printtarget.h"
#include "printing/renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>

namespace op {

namespace {

// These zero bytes follow the block, and reading refuses any file that cannot hold the block plus
// these 36 bytes.
constexpr int kTrailer = 36;
const QString kSection = QStringLiteral("LastPrintInfo");

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

const QString kPaperWidth = QStringLiteral("PaperWidth");
const QString kPaperHeight = QStringLiteral("PaperHeight");
const QString kLandscape = QStringLiteral("Landscape");
const QString kMedia = QStringLiteral("Media");

QString millimetres(double value) {
  // Eight significant digits keep paper sizes such as 210 or 297.5 as written, with no trailing
  // zeros.
  return QString::number(value, 'g', 8);
}

// The page as Config.ini keeps it; an invalid page writes empty values, so no older page stays behind.
bool writePage(IniFile &ini, const QPageLayout &page) {
  const QSizeF upright = page.isValid() ? page.pageSize().size(QPageSize::Millimeter) : QSizeF();
  // The chain stops at the first failed write, so a failure can leave some keys new and others
  // old; Landscape is written as 0 or 1 whether or not the page is valid.
  return ini.writeString(kSection, kPaperWidth, page.isValid() ? millimetres(upright.width()) : QString()) &&
         ini.writeString(kSection, kPaperHeight, page.isValid() ? millimetres(upright.height()) : QString()) &&
         ini.writeInteger(kSection, kLandscape, page.orientation() == QPageLayout::Landscape ? 1 : 0) &&
         ini.writeString(kSection, kMedia, page.isValid() ? page.pageSize().name() : QString());
}

// Files written before the page was kept have no size: the page stays invalid.
QPageLayout readPage(const IniFile &ini) {
  bool widthOk = false, heightOk = false;
  const double width = ini.readString(kSection, kPaperWidth).toDouble(&widthOk);
  const double height = ini.readString(kSection, kPaperHeight).toDouble(&heightOk);
  if (!widthOk || !heightOk || !PaperSizeError(width, height).isEmpty()) return {};
  // ExactMatch keeps the stored size as it stands instead of moving it to a nearby standard size,
  // and the stored Media text becomes the page size's name.
  const QPageSize paper(QSizeF(width, height), QPageSize::Millimeter, ini.readString(kSection, kMedia),
                        QPageSize::ExactMatch);
  const auto orientation =
      ini.readInteger(kSection, kLandscape, 0) == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  // Margins are zero; the stored width and height describe the upright paper, and the orientation
  // turns it.
  return QPageLayout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
}

}  // namespace

bool SaveLastPrintInfo(const QString &datPath, const QString &iniPath, const QByteArray &block, int left, int top,
                       const QPageLayout &page, QString *error) {
  const QByteArray copy = CopyPrintBlock(block);
  if (copy.isNull()) {
    setError(error, QStringLiteral("打印数据已损坏"));
    return false;
  }
  // QSaveFile replaces the old file only on commit, so a failed write leaves the previous last
  // print in place.
  QSaveFile file(datPath);
  if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size() ||
      file.write(QByteArray(kTrailer, '\0')) != kTrailer || !file.commit()) {
    setError(error, QStringLiteral("无法写入 %1: %2").arg(datPath, file.errorString()));
    return false;
  }
  // The .dat file is already committed when the ini writes run, so a failure here leaves the new
  // block next to the old origin and page.
  IniFile ini(iniPath);
  if (!ini.writeInteger(kSection, QStringLiteral("nLeft"), left) ||
      !ini.writeInteger(kSection, QStringLiteral("nTop"), top) || !writePage(ini, page)) {
    setError(error, QStringLiteral("无法写入 %1").arg(iniPath));
    return false;
  }
  return true;
}

std::optional<LastPrintInfo> ReadLastPrintInfo(const QString &datPath, const QString &iniPath, QString *error) {
  const QString missing = QStringLiteral("未发现上次打印的数据!");
  QFile file(datPath);
  if (!file.open(QIODevice::ReadOnly)) {
    setError(error, missing);
    return std::nullopt;
  }
  const QByteArray header = file.read(PrintInfo::kSize);
  if (header.size() < PrintInfo::kSize) {
    setError(error, missing);
    return std::nullopt;
  }
  // The first four header bytes hold the block's total size in little-endian order, with the
  // header included.
  const quint32 dataSize = qFromLittleEndian<quint32>(header.constData());
  // The size is checked against the file before anything is allocated from it.
  if (dataSize < quint32(PrintInfo::kSize) || qint64(dataSize) + kTrailer > file.size()) {
    setError(error, missing);
    return std::nullopt;
  }
  LastPrintInfo info;
  info.block = header + file.read(qint64(dataSize) - PrintInfo::kSize);
  QString reason;
  if (!PrintBlockItemOffsets(info.block, &reason)) {
    setError(error, QStringLiteral("上次打印的数据已损坏!\r\n") + reason);
    return std::nullopt;
  }
  IniFile ini(iniPath);
  // Missing keys give the origin 0, 0.
  info.left = ini.readInteger(kSection, QStringLiteral("nLeft"), 0);
  info.top = ini.readInteger(kSection, QStringLiteral("nTop"), 0);
  info.page = readPage(ini);
  return info;
}

bool PrintLastInfo(const LastPrintInfo &info, PrintTarget &target, QString *error) {
  if (info.page.isValid()) target.setPageLayout(info.page);
  if (!target.beginDocument(QStringLiteral("LastPrintInfo"))) {
    setError(error, target.errorString());
    return false;
  }
  QString drawError;
  const bool drawn = DrawPrintBlock(info.block, target.painter(), info.left, kDrawAll, info.top, &drawError);
  // The document is ended even when drawing failed, and a failed end reports the target's error
  // instead of the drawing error.
  if (!target.endDocument()) {
    setError(error, target.errorString());
    return false;
  }
  if (!drawn) setError(error, drawError);
  return drawn;
}

int RepeatPauseMs(int intervalSeconds) {
  // A negative interval becomes 0, and the 64-bit product cannot overflow; for example, 90 seconds
  // gives 90000 ms, which is capped to 60000.
  const qint64 ms = qint64(qMax(0, intervalSeconds)) * 1000;
  return int(qMin<qint64>(ms, 60000));
}

void WaitProcessingEvents(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Events are processed at least once, even when ms is 0 or negative.
    const qint64 left = ms - timer.elapsed();
    if (left <= 0) break;
    QThread::msleep(ulong(qMin<qint64>(left, 100)));
  }
}

RepeatOutcome RepeatLastPrint(const LastPrintInfo &info, int copies, int intervalSeconds,
                     const std::function<std::unique_ptr<PrintTarget>()> &openDefaultPrinter,
                     const std::function<void(int ms)> &wait, QString *error) {
  for (int i = 0; i < copies; ++i) {
    // A missing factory is treated like a factory that found no printer.
    std::unique_ptr<PrintTarget> printer = openDefaultPrinter ? openDefaultPrinter() : nullptr;
    if (!printer) {
      setError(error, QStringLiteral("未发现打印机!"));
      return RepeatOutcome::NoPrinter;
    }
    if (!PrintLastInfo(info, *printer, error)) return RepeatOutcome::Failed;
    // No pause follows the last copy, and without a wait function the copies print back to back.
    if (i + 1 < copies && wait) wait(RepeatPauseMs(intervalSeconds));
  }
  return RepeatOutcome::Printed;
}

int ReadRePrintTick(const QString &iniPath) {
  // An absent key reads as 10 seconds.
  return IniFile(iniPath).readInteger(QStringLiteral("Animal"), QStringLiteral("RePrintTick"), 10);
}

bool WriteRePrintTick(const QString &iniPath, int seconds) {
  return IniFile(iniPath).writeInteger(QStringLiteral("Animal"), QStringLiteral("RePrintTick"), seconds);
}

}  // namespace op

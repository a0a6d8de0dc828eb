// Writes the seed corpus of every fuzz target with the program's own writers: fuzz_seeds OUT_DIR writes
// OUT_DIR/NAME/seed-N for each target NAME.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

#include "barcode/barcode_types.h"
#include "controls/field_kinds.h"
#include "controls/image.h"
#include "core/base64.h"
#include "core/inifile.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "document/settings_document.h"
#include "exchange/qel_file.h"
#include "printing/history_store.h"
#include "printing/last_print_info.h"
#include "printing/printblock.h"
#include "printing/printrecord.h"
#include "testsupport/document_skeleton.h"

namespace {

// Set once by main from its argument; seed writes beneath it, so every seed must be written after
// main has set it.
QString outDir;

// Creates OUT_DIR/target when missing and writes seed-number there. Failing to open the file, or
// writing fewer bytes than given, ends the whole process with status 1.
void seed(const QString &target, int number, const QByteArray &bytes) {
  const QString folder = QDir(outDir).filePath(target);
  QDir().mkpath(folder);
  QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(number)));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    std::exit(1);
  }
}

// One field of every registered kind, 30 px apart, and a small background picture.
std::unique_ptr<op::TEditPanels> everyKind() {
  // The fields are created with the document as their parent, at tops 10, 40, 70 and so on, in the
  // order classNames lists the kinds.
  auto document = std::make_unique<op::TEditPanels>();
  document->SetTitle(QStringLiteral("送货单"));
  QImage background(40, 30, QImage::Format_RGB32);
  background.fill(Qt::white);
  document->setPicture(background);
  int top = 10;
  for (const QString &kind : op::ClassRegistry::instance().classNames()) {
    op::QelField *field = op::ClassRegistry::instance().create(kind, document.get());
    // A kind the registry cannot create is skipped without moving `top`, so the created fields
    // stay 30 px apart.
    if (!field) continue;
    field->setGeometry(QRect(10, top, 120, 24));
    // The name drops the kind's first four characters and adds "1": a kind "ABCDEdit" gives
    // "Edit1".
    field->setName(kind.mid(4) + QStringLiteral("1"));
    // Image fields also get an 8×6 copy of the background, so their print items carry a picture.
    if (auto *image = qobject_cast<op::TPCostomImage *>(field)) image->setPicture(background.scaled(8, 6));
    field->setProperty("Text", QStringLiteral("6901234567892"));  // digits suit every kind that shows a text
    top += 30;
  }
  return document;
}

std::vector<std::unique_ptr<op::PrintItem>> printItems() {
  std::vector<std::unique_ptr<op::PrintItem>> items;
  // Reads the fields from the current registry, not from a document argument, so it relies on
  // everyKind's document still being alive when main calls it. Items that come back empty are
  // skipped.
  for (op::QelField *field : op::currentRegistry().fields()) {
    auto *element = op::query<op::IQELElment>(field);
    op::IQELPrintData *data = element ? element->GetPrintData() : nullptr;
    for (int i = 0; data && i < data->GetPrintDataCount(); ++i)
      if (auto item = data->GetPrinteData(i)) items.push_back(std::move(item));
  }
  return items;
}

QByteArray utf8(const QString &text) {
  return text.toUtf8();
}

void documentSeeds(op::TEditPanels &document) {
  // Seed 1 holds every kind of field, seed 2 an empty document, both written on the same skeleton.
  seed("template_document", 1, utf8(op::writeDocumentOnSkeleton(document, kDocumentSkeleton)));
  op::TEditPanels empty;
  seed("template_document", 2, utf8(op::writeDocumentOnSkeleton(empty, kDocumentSkeleton)));
  QString settings = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<Root/>\r\n");
  // Starts from a bare gb2312-declared root and sets two values, so the seed has the settings
  // document's written form.
  settings = op::settingsdoc::setValue(settings, QStringLiteral("BoExprStr"), QStringLiteral("1"), true);
  settings = op::settingsdoc::setValue(settings, QStringLiteral("PrintCount"), QStringLiteral("2"), true);
  seed("settings_document", 1, utf8(settings));
  // The length 12 covers the 11 written characters and the literal's terminating zero byte;
  // without a length the array would stop at the leading zero and be empty.
  seed("storage_text", 1, utf8(op::toStorageText(QByteArray("\x00\xFF\xFE\x80 abc/+=", 12))));
  seed("storage_text", 2, utf8(op::documentToStorageText(settings)));
}

void qelSeeds(op::TEditPanels &document) {
  op::exchange::QelContent content;
  content.title = QStringLiteral("送货单");
  content.category = QStringLiteral("常用单据");
  content.author = QStringLiteral("张三");
  // The template text is the storage-text form of the every-kind document, as an exchange file
  // carries it.
  content.templateText = op::documentToStorageText(op::writeDocumentOnSkeleton(document, kDocumentSkeleton));
  content.created = QDateTime(QDate(2024, 1, 31), QTime(9, 30));
  seed("qel_file", 1, op::exchange::buildQelFile(content));
  // The second file is the first plus a custom text, so the corpus has files both with and without
  // one.
  content.customText = op::documentToStorageText(QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<Root/>\r\n"));
  seed("qel_file", 2, op::exchange::buildQelFile(content));
}

void printSeeds(const std::vector<std::unique_ptr<op::PrintItem>> &items) {
  std::vector<const op::PrintItem *> all;
  for (const auto &item : items) all.push_back(item.get());
  const QDateTime created(QDate(2024, 1, 31), QTime(9, 30));
  // A fixed creation time keeps the written block, and so the seeds, the same on every run.
  const QByteArray block = op::BuildPrintBlock(all, created);
  seed("print_block", 1, block);
  seed("print_block", 2, op::EmptyPrintBlock(created));
  op::PrintHistoryInfo info;
  info.OPName = QStringLiteral("管理员");
  info.Title = QStringLiteral("送货单");
  info.BkX = info.BkY = 1;
  info.OffSetx = -10;
  const QByteArray record = op::BuildPrintRecord(info, block);
  seed("print_record", 1, record);
  // Seed 2 is the same record as history text, in Latin-1 as the print_record target reads its
  // bytes.
  seed("print_record", 2, op::EncodeHistoryText(record).toLatin1());

  // The folder is removed on return, so both files are read back before then.
  QTemporaryDir scratch;
  const QString dat = scratch.filePath("LastPrintInfo.dat"), ini = scratch.filePath("Config.ini");
  const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  // Offsets 12 and -8 with an A4 portrait page without margins; a failed save ends the process.
  if (!op::SaveLastPrintInfo(dat, ini, block, 12, -8, page)) std::exit(1);
  QFile datFile(dat), iniFile(ini);
  if (!datFile.open(QIODevice::ReadOnly) || !iniFile.open(QIODevice::ReadOnly)) std::exit(1);
  // Config.ini bytes, a zero byte, then the .dat bytes: the layout the last_print_info target
  // splits at its first zero byte.
  seed("last_print_info", 1, iniFile.readAll() + '\0' + datFile.readAll());
}

void iniSeeds() {
  QTemporaryDir scratch;
  const QString path = scratch.filePath("Config.ini");
  // Written through IniFile and then read back raw, so the seed has the writer's own layout,
  // including the Chinese section and key.
  op::IniFile ini(path);
  ini.writeString("Setup", "DbPath", "db/QEL_DATA3.FDB");
  ini.writeInteger("Setup", "OffsetUnit", 1);
  ini.writeString("LastPrintInfo", "nLeft", "12");
  ini.writeString("打印", "模板", "送货单");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::exit(1);
  seed("config_ini", 1, file.readAll());
}

void csvSeeds() {
  // Covers CR LF endings, a quoted field holding a comma and doubled quotes, and an empty last
  // field.
  seed("csv_rows", 1, "Edit2,CurrencyEdit1,DateEdit1\r\nA,11.00,2024-01-31\r\n\"B, \"\"quoted\"\"\",2.50,\r\n");
  // A UTF-8 byte-order mark, LF endings and Chinese names.
  seed("csv_rows", 2, QByteArray("\xEF\xBB\xBF") + utf8(QStringLiteral("收货人,BoPrint\n张三,1\n李四,0\n")));
}

void barcodeSeeds() {
  // One seed per barcode type: the type byte, then type % 2, then texts[type % 5]. Type 6 gives
  // bytes 6 and 0 followed by "ABC-123".
  const char *texts[] = {"6901234567892", "ABC-123", "12345670", "abc 中文", "0123456789"};
  int number = 1;
  for (int type = 0; type < op::kBarcodeTypeCount; ++type)
    seed("barcode_text", number++, QByteArray(1, char(type)) + char(type % 2) + texts[type % 5]);
}

}  // namespace

int main(int argc, char **argv) {
  // Set before the application is built so that no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUT_DIR\n");
    return 2;
  }
  outDir = QString::fromLocal8Bit(argv[1]);
  // Registered before everyKind lists the kinds, with the same two calls the template_document
  // target makes.
  op::registerFieldKinds();
  op::setDesignMode(false);
  auto document = everyKind();
  documentSeeds(*document);
  qelSeeds(*document);
  // The document made at 302 lives until main returns, so its fields are still registered here.
  printSeeds(printItems());
  iniSeeds();
  csvSeeds();
  barcodeSeeds();
  return 0;
}

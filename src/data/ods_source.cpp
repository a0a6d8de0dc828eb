// .ods workbooks: content.xml streamed from the zip. A cell's paragraphs are the text the sheet shows, so
// dates, numbers and text come out as displayed; repeated blank rows and cells are never expanded.
#include "data/workbook_source.h"
#include "data/zip_archive.h"

#include <QXmlStreamReader>

namespace op::data {
namespace {

const QString kContent = QStringLiteral("content.xml");
// Caps the copies of one non-blank row, so a huge number-rows-repeated yields at most 1 << 20
// rows.
constexpr int kMaxRepeatedRows = 1 << 20;

// Matches the attribute by local name; a missing, zero, negative or non-numeric value counts as 1.
int repeatCount(const QXmlStreamReader &xml, QLatin1StringView name) {
  for (const QXmlStreamAttribute &a : xml.attributes())
    if (a.name() == name) return qMax(1, a.value().toInt());
  return 1;
}

// The typed value of a cell, used only when it shows no paragraph text; if several of these
// attributes are present, the last one read wins.
QString officeValue(const QXmlStreamReader &xml) {
  QString value;
  for (const QXmlStreamAttribute &a : xml.attributes())
    if (a.name() == QLatin1StringView("value") || a.name() == QLatin1StringView("date-value") ||
        a.name() == QLatin1StringView("boolean-value") || a.name() == QLatin1StringView("string-value"))
      value = a.value().toString();
  return value;
}

// The text of a cell's paragraphs, joined by line breaks; leaves the reader on the cell's end.
QString cellParagraphs(QXmlStreamReader &xml) {
  QString text;
  int paragraphs = 0, inParagraph = 0;
  // Depth starts at 1 for the cell element the caller has already entered, so the loop ends right
  // after that cell's end tag.
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        ++depth;
        if (xml.name() == QLatin1StringView("p")) {
          // Each paragraph after the first is set off by a line break: paragraphs "a" and "b" give
          // "a\nb".
          if (paragraphs++) text += '\n';
          ++inParagraph;
        } else if (xml.name() == QLatin1StringView("s")) {
          // A space element stands for its c count of spaces, one when c is absent.
          text += QString(repeatCount(xml, QLatin1StringView("c")), ' ');
        } else if (xml.name() == QLatin1StringView("tab")) {
          text += '\t';
        } else if (xml.name() == QLatin1StringView("line-break")) {
          text += '\n';
        } else if (xml.name() == QLatin1StringView("annotation")) {
          xml.skipCurrentElement();  // comments are not the cell's text
          // skipCurrentElement consumes the annotation's end tag, so the depth it added is taken
          // back here.
          --depth;
        }
        break;
      case QXmlStreamReader::Characters:
        // Only text inside a paragraph counts, so whitespace between the cell's child elements is
        // dropped.
        if (inParagraph) text += xml.text();
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        if (xml.name() == QLatin1StringView("p")) --inParagraph;
        break;
      default:
        break;
    }
  }
  return text;
}

class OdsSheetReader : public SheetReader {
 public:
  OdsSheetReader(std::unique_ptr<QIODevice> device, int sheet) : device_(std::move(device)), xml_(device_.get()) {
    // Walks forward to the start of table number `sheet`, counted from 0, and leaves the reader
    // inside it; with fewer tables the reader is finished and yields no rows.
    int seen = -1;
    while (!xml_.atEnd()) {
      if (xml_.readNext() == QXmlStreamReader::StartElement && xml_.name() == QLatin1StringView("table") &&
          ++seen == sheet)
        return;
    }
    finished_ = true;
    if (xml_.hasError()) error_ = problem();
  }

  bool nextRow(QStringList &cells) override {
    // Copies of a repeated row are handed out before anything more is parsed.
    if (pendingRepeats_ > 0) {
      --pendingRepeats_;
      cells = repeated_;
      return true;
    }
    cells.clear();
    while (!finished_ && !xml_.atEnd()) {
      const auto token = xml_.readNext();
      // The end of this sheet's table ends its rows; later tables belong to other sheets.
      if (token == QXmlStreamReader::EndElement && xml_.name() == QLatin1StringView("table")) break;
      if (token != QXmlStreamReader::StartElement || xml_.name() != QLatin1StringView("table-row")) continue;
      const int repeats = qMin(repeatCount(xml_, QLatin1StringView("number-rows-repeated")), kMaxRepeatedRows);
      readRow(cells);
      if (xml_.hasError()) break;
      if (cells.isEmpty()) continue;  // blank rows, however often repeated
      // A row repeated 3 times is returned now and twice more from repeated_.
      if (repeats > 1) {
        repeated_ = cells;
        pendingRepeats_ = repeats - 1;
      }
      return true;
    }
    finished_ = true;
    if (xml_.hasError()) error_ = problem();
    return false;
  }
  QString error() const override { return error_; }

 private:
  QString problem() const {
    return QStringLiteral("%1 第 %2 行: %3").arg(kContent).arg(xml_.lineNumber()).arg(xml_.errorString());
  }

  // Cells of one row; trailing blank cells are not kept, blank runs between values only as far as needed.
  void readRow(QStringList &cells) {
    // Every cell position, blank or covered, advances the column, so a value after blanks lands at
    // its own index: a blank cell repeated 2 times and then "x" give ["", "", "x"].
    int column = 0;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::EndElement && xml_.name() == QLatin1StringView("table-row")) return;
      if (token != QXmlStreamReader::StartElement) continue;
      // Covered cells, the ones hidden under a merged cell, take up columns but their text is not
      // kept.
      const bool covered = xml_.name() == QLatin1StringView("covered-table-cell");
      if (!covered && xml_.name() != QLatin1StringView("table-cell")) continue;
      const int repeats = repeatCount(xml_, QLatin1StringView("number-columns-repeated"));
      const QString value = officeValue(xml_);
      QString text = cellParagraphs(xml_);
      if (text.isEmpty()) text = value;
      if (!text.isEmpty() && !covered) {
        // Writes stop at kMaxColumns, and the column is clamped there in 64-bit arithmetic, so a
        // huge repeat count cannot overflow it.
        for (int r = 0; r < repeats && column + r < WorkbookSource::kMaxColumns; ++r) {
          if (cells.size() <= column + r) cells.resize(column + r + 1);
          cells[column + r] = text;
        }
      }
      column = int(qMin<qint64>(qint64(column) + repeats, WorkbookSource::kMaxColumns));
    }
  }

  std::unique_ptr<QIODevice> device_;
  QXmlStreamReader xml_;
  bool finished_ = false;
  QStringList repeated_;
  int pendingRepeats_ = 0;
  QString error_;
};

class OdsSource : public WorkbookSource {
 public:
  explicit OdsSource(const QString &path) : WorkbookSource(SourceKind::Ods, path) {}

 protected:
  // Lists the sheet names by one pass over content.xml, skipping each table's contents; the
  // archive stays open for openSheet.
  bool loadWorkbook(QStringList *sheets, QString *cause) override {
    zip_ = std::make_unique<ZipArchive>();
    if (!zip_->open(path(), cause)) return false;
    std::unique_ptr<QIODevice> device = zip_->stream(kContent, cause);
    if (!device) return false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1StringView("table")) continue;
      QString name;
      for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == QLatin1StringView("name")) name = a.value().toString();
      *sheets << name;
      xml.skipCurrentElement();
    }
    if (xml.hasError())
      return *cause = QStringLiteral("%1 第 %2 行: %3").arg(kContent).arg(xml.lineNumber()).arg(xml.errorString()), false;
    if (sheets->isEmpty()) return *cause = QStringLiteral("工作簿中没有工作表"), false;
    return true;
  }

  std::unique_ptr<SheetReader> openSheet(int index, QString *cause) override {
    // Each sheet reader gets its own stream of content.xml and parses from its start, so readers
    // share no parser state; zip_ must have been set by loadWorkbook.
    std::unique_ptr<QIODevice> device = zip_->stream(kContent, cause);
    if (!device) return nullptr;
    return std::make_unique<OdsSheetReader>(std::move(device), index);
  }

  // Dropping the archive ends what loadWorkbook opened; openSheet cannot be used again until the
  // workbook is loaded anew.
  void unload() override { zip_.reset(); }

 private:
  std::unique_ptr<ZipArchive> zip_;
};

}  // namespace

std::unique_ptr<DataSource> MakeOdsSource(const QString &path) { return std::make_unique<OdsSource>(path); }

}  // namespace op::data

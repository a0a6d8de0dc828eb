// .xlsx workbooks: a zip of XML parts. The small parts (the list of sheets, relationships, styles) are read
// with QXmlStreamReader; the shared strings and the sheets, which hold the bulk, go through expat as they are
// inflated, so only the shared strings and the styles are held in memory.
#include "data/cell_format.h"
#include "data/workbook_source.h"
#include "data/xml_part_parser.h"
#include "data/zip_archive.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cctype>
#include <cstring>
#include <string>

namespace op::data {
namespace {

// 64 << 20 is 64 MiB. This is the cap for parts read whole; shared strings and sheets are streamed
// and not capped here.
constexpr qint64 kMaxPartBytes = 64 << 20;  // workbook, relationships and styles parts

// How a cell style shows numbers.
struct CellStyle {
  QString code;  // empty: General
  bool date = false;
};

// Compares local names, so "r:id" matches "id". A missing attribute and an empty one both give an
// empty string.
QString attribute(const QXmlStreamReader &xml, QLatin1StringView name) {
  for (const QXmlStreamAttribute &a : xml.attributes())
    if (a.name() == name) return a.value().toString();
  return {};
}

QString xmlProblem(const QXmlStreamReader &xml, const QString &part) {
  return QStringLiteral("%1 第 %2 行: %3").arg(part).arg(xml.lineNumber()).arg(xml.errorString());
}

// "xl/" + target, or the absolute target without its leading "/"; "../" steps resolved.
QString resolveTarget(const QString &target) {
  // Examples: "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and "/xl/styles.xml" gives
  // "xl/styles.xml". With "../a/b.xml", the ".." removes "xl" and the result is "a/b.xml". A ".."
  // at the root is dropped instead of climbing out.
  QString path = target.startsWith('/') ? target.mid(1) : QStringLiteral("xl/") + target;
  QStringList parts;
  for (const QString &p : path.split('/')) {
    if (p == "..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (!p.isEmpty() && p != ".") {
      parts << p;
    }
  }
  return parts.join('/');
}

// Collects the text of <si> and <is> elements: their <t> runs, without phonetic runs (<rPh>).
class RichTextCollector {
 public:
  void start(const char *name) {
    // phonetic_ counts nested <rPh> elements, so a <t> inside any of them opens no text.
    if (std::strcmp(name, "rPh") == 0)
      ++phonetic_;
    else if (std::strcmp(name, "t") == 0 && !phonetic_)
      inText_ = true;
  }
  void end(const char *name) {
    if (std::strcmp(name, "rPh") == 0)
      --phonetic_;
    else if (std::strcmp(name, "t") == 0)
      inText_ = false;
  }
  void characters(const char *text, int length) {
    // Raw bytes are kept and decoded once in take(), so a UTF-8 character split across two
    // callbacks is joined before decoding.
    if (inText_) text_.append(text, size_t(length));
  }
  // The text collected since the last take.
  QString take() {
    QString text = QString::fromUtf8(text_.data(), qsizetype(text_.size()));
    clear();
    return text;
  }
  void clear() {
    text_.clear();
    // Resets the phonetic depth as well, so an unbalanced earlier item cannot keep muting text.
    phonetic_ = 0;
    inText_ = false;
  }

 private:
  std::string text_;
  int phonetic_ = 0;
  bool inText_ = false;
};

// Column of a cell reference ("AB12" → 27); `fallback` when the reference names none.
int columnIndex(const char *ref, int fallback) {
  if (!ref) return fallback;
  // Letters count base 26 with A as 1: "AB12" gives 1*26+2 = 28, returned as 27. The loop stops
  // once the column passes kMaxColumns, so a long run of letters cannot overflow, and finishCell
  // drops such a column.
  int column = 0, i = 0;
  for (; std::isalpha(static_cast<unsigned char>(ref[i])) && column <= WorkbookSource::kMaxColumns; ++i)
    column = column * 26 + (std::toupper(static_cast<unsigned char>(ref[i])) - 'A' + 1);
  return i == 0 || column <= 0 ? fallback : column - 1;
}

// The shared strings part: every <si>'s text in order.
class SharedStringsParser : public XmlPartParser {
 public:
  SharedStringsParser(QIODevice &device, const QString &part, QStringList &strings)
      : XmlPartParser(device, part), strings_(strings) {}

 protected:
  void startElement(const char *name, const char **) override {
    // depth_ starts at -1, so <sst> brings it to 0 and each <si> starts at depth 0. Every <si>,
    // even an empty one, adds one string, which keeps positions aligned with the indexes in "s"
    // cells.
    if (depth_++ == 0 && std::strcmp(name, "si") == 0)
      inItem_ = true;
    else if (inItem_)
      text_.start(name);
  }
  void endElement(const char *name) override {
    if (--depth_ == 0 && inItem_) {
      strings_ << text_.take();
      inItem_ = false;
    } else if (inItem_) {
      text_.end(name);
    }
  }
  // Every text callback is forwarded; the collector keeps only text inside a non-phonetic <t>.
  void characters(const char *text, int length) override { text_.characters(text, length); }

 private:
  QStringList &strings_;
  RichTextCollector text_;
  int depth_ = -1;  // 0 inside <sst>
  bool inItem_ = false;
};

// A worksheet part, paused at the end of every <row>: the row's cells as the sheet shows them.
class XlsxSheetReader : public SheetReader, private XmlPartParser {
 public:
  // strings_ and styles_ refer to the source's lists instead of copying them; unload() clears
  // those lists.
  XlsxSheetReader(std::unique_ptr<QIODevice> device, const QStringList &strings, const QVector<CellStyle> &styles,
                  bool date1904, const QString &part)
      : XmlPartParser(*device, part),
        device_(std::move(device)),
        strings_(strings),
        styles_(styles),
        date1904_(date1904) {}

  bool nextRow(QStringList &cells) override {
    cells.clear();
    // cells_ points at the caller's list only during this call; finishCell skips storing when it
    // is null.
    cells_ = &cells;
    rowEnded_ = false;
    // parse() runs until endElement pauses at </row> or the part ends, so each call yields at most
    // one row.
    while (!rowEnded_ && parse()) {
    }
    cells_ = nullptr;
    // False at the end of the part or after a parse error, even if a row had ended.
    return rowEnded_ && XmlPartParser::error().isEmpty();
  }
  QString error() const override { return XmlPartParser::error(); }

 protected:
  void startElement(const char *name, const char **attributes) override {
    if (!inRow_) {
      // Starting a row resets next_, so cells without a reference count from column 0 in each row.
      if (std::strcmp(name, "row") == 0) inRow_ = true, depth_ = next_ = 0;
      return;
    }
    ++depth_;
    if (depth_ == 1 && std::strcmp(name, "c") == 0) return startCell(attributes);
    if (depth_ == 2 && inCell_ && std::strcmp(name, "v") == 0)
      inValue_ = true;
    else if (depth_ == 2 && inCell_ && std::strcmp(name, "is") == 0)
      inInline_ = hasInline_ = true;
    else if (inInline_)
      inlineText_.start(name);
  }
  void endElement(const char *name) override {
    if (!inRow_) return;
    // depth_ only rises inside a row, so an end tag at depth 0 is the row's own.
    if (depth_ == 0) {  // </row>
      inRow_ = false;
      rowEnded_ = true;
      pause();
      return;
    }
    if (depth_ == 1 && inCell_)
      finishCell();
    else if (depth_ == 2)
      inValue_ = inInline_ = false;
    else if (inInline_)
      inlineText_.end(name);
    --depth_;
  }
  void characters(const char *text, int length) override {
    if (inValue_)
      value_.append(text, size_t(length));
    else if (inInline_)
      inlineText_.characters(text, length);
  }

 private:
  void startCell(const char **attributes) {
    inCell_ = true;
    // Without an "r" the cell takes the column after the previous one. A1 followed by a cell with
    // no reference gives columns 0 and 1.
    column_ = columnIndex(attributeValue(attributes, "r"), next_);
    next_ = column_ + 1;
    const char *type = attributeValue(attributes, "t");
    type_ = type ? type : "";
    const char *style = attributeValue(attributes, "s");
    // A cell with no "s" uses style 0, and one with no "t" is read as a number below.
    style_ = style ? QByteArrayView(style).toInt() : 0;
    value_.clear();
    inlineText_.clear();
    hasInline_ = false;
  }

  void finishCell() {
    inCell_ = false;
    const QString text = cellText();
    // Cells with empty text are not stored, so blank cells don't lengthen the row; any gaps left
    // by resize stay empty.
    if (column_ >= WorkbookSource::kMaxColumns || text.isEmpty() || !cells_) return;
    if (cells_->size() <= column_) cells_->resize(column_ + 1);
    (*cells_)[column_] = text;
  }

  // The text the sheet shows for the cell just read.
  QString cellText() {
    const QByteArrayView value(value_.data(), qsizetype(value_.size()));
    if (type_ == "s") {
      bool ok = false;
      const int index = value.trimmed().toInt(&ok);
      // A shared-string index that doesn't parse or is out of range gives an empty cell.
      return ok && index >= 0 && index < strings_.size() ? strings_[index] : QString();
    }
    // An inline string prefers its <is> text and falls back to <v>.
    if (type_ == "inlineStr") return hasInline_ ? inlineText_.take() : QString::fromUtf8(value);
    if (type_ == "str" || type_ == "e") return QString::fromUtf8(value);
    if (type_ == "b") return value.trimmed() == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // ISO date-times show with a space in place of the "T" between date and time.
    if (type_ == "d") return QString::fromUtf8(value).replace('T', ' ');
    if (value.isEmpty()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that is not a number is shown as written.
    if (!ok) return QString::fromUtf8(value);
    const CellStyle cellStyle = style_ >= 0 && style_ < styles_.size() ? styles_[style_] : CellStyle();
    // An out-of-range style uses General. A style with a code is formatted with the workbook's
    // 1904 date flag.
    return cellStyle.code.isEmpty() ? GeneralNumber(number) : FormatNumber(number, cellStyle.code, date1904_);
  }

  std::unique_ptr<QIODevice> device_;
  const QStringList &strings_;
  const QVector<CellStyle> &styles_;
  bool date1904_;
  QStringList *cells_ = nullptr;
  bool rowEnded_ = false;
  // Where the parse is: inside a <row> (depth 0 on the row, 1 on a cell, 2 on a cell's child).
  bool inRow_ = false, inCell_ = false, inValue_ = false, inInline_ = false, hasInline_ = false;
  int depth_ = 0;
  int next_ = 0;  // column of a cell without a reference
  // The cell being read.
  int column_ = 0, style_ = 0;
  std::string type_;
  std::string value_;
  RichTextCollector inlineText_;
};

class XlsxSource : public WorkbookSource {
 public:
  explicit XlsxSource(const QString &path) : WorkbookSource(SourceKind::Xlsx, path) {}

 protected:
  // Relationships are read first because sheets are found through their ids and may rename the
  // shared-strings and styles parts; the shared-strings and styles parts are read only when the
  // zip has them.
  bool loadWorkbook(QStringList *sheets, QString *cause) override {
    zip_ = std::make_unique<ZipArchive>();
    if (!zip_->open(path(), cause)) return false;
    QHash<QString, QString> targets;
    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml"), stylesPart = QStringLiteral("xl/styles.xml");
    if (!readRelationships(&targets, &sharedStringsPart, &stylesPart, cause)) return false;
    if (!readWorkbook(targets, sheets, cause)) return false;
    if (zip_->contains(sharedStringsPart) && !readSharedStrings(sharedStringsPart, cause)) return false;
    if (zip_->contains(stylesPart) && !readStyles(stylesPart, cause)) return false;
    return true;
  }

  std::unique_ptr<SheetReader> openSheet(int index, QString *cause) override {
    // index follows the order readWorkbook gave the sheet names, so sheet i's part is
    // sheetParts_[i].
    std::unique_ptr<QIODevice> device = zip_->stream(sheetParts_.value(index), cause);
    if (!device) return nullptr;
    return std::make_unique<XlsxSheetReader>(std::move(device), strings_, styles_, date1904_, sheetParts_[index]);
  }

  void unload() override {
    zip_.reset();
    strings_.clear();
    styles_.clear();
    sheetParts_.clear();
  }

 private:
  bool readPart(const QString &part, QByteArray *bytes, QString *cause) {
    return zip_->read(part, kMaxPartBytes, bytes, cause);
  }

  bool readRelationships(QHash<QString, QString> *targets, QString *sharedStrings, QString *styles, QString *cause) {
    QByteArray bytes;
    const QString part = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!readPart(part, &bytes, cause)) return false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1StringView("Relationship")) continue;
      const QString type = attribute(xml, QLatin1StringView("Type"));
      const QString target = resolveTarget(attribute(xml, QLatin1StringView("Target")));
      // Types are matched by suffix, so the relationship namespace in front does not matter.
      if (type.endsWith(QLatin1StringView("/worksheet"))) targets->insert(attribute(xml, QLatin1StringView("Id")), target);
      else if (type.endsWith(QLatin1StringView("/sharedStrings"))) *sharedStrings = target;
      else if (type.endsWith(QLatin1StringView("/styles"))) *styles = target;
    }
    if (xml.hasError()) return *cause = xmlProblem(xml, part), false;
    return true;
  }

  bool readWorkbook(const QHash<QString, QString> &targets, QStringList *sheets, QString *cause) {
    QByteArray bytes;
    const QString part = QStringLiteral("xl/workbook.xml");
    if (!readPart(part, &bytes, cause)) return false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1StringView("workbookPr")) {
        // Accepts "1" or "true" in any case; anything else, or no attribute, means the 1900 date
        // system.
        const QString flag = attribute(xml, QLatin1StringView("date1904")).toLower();
        date1904_ = flag == "1" || flag == "true";
      } else if (xml.name() == QLatin1StringView("sheet")) {
        const QString target = targets.value(attribute(xml, QLatin1StringView("id")));
        if (target.isEmpty()) continue;  // chart sheets and the like hold no table
        *sheets << attribute(xml, QLatin1StringView("name"));
        sheetParts_ << target;
      }
    }
    if (xml.hasError()) return *cause = xmlProblem(xml, part), false;
    if (sheets->isEmpty()) return *cause = QStringLiteral("工作簿中没有工作表"), false;
    return true;
  }

  bool readSharedStrings(const QString &part, QString *cause) {
    std::unique_ptr<QIODevice> device = zip_->stream(part, cause);
    if (!device) return false;
    SharedStringsParser parser(*device, part, strings_);
    // parse() is repeated until the part ends or fails; the callbacks append to strings_.
    while (parser.parse()) {
    }
    if (!parser.error().isEmpty()) return *cause = parser.error(), false;
    return true;
  }

  bool readStyles(const QString &part, QString *cause) {
    QByteArray bytes;
    if (!readPart(part, &bytes, cause)) return false;
    QXmlStreamReader xml(bytes);
    QHash<int, QString> formats;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
      const auto token = xml.readNext();
      // The end of cellXfs is checked before the start-element filter, so <xf> entries elsewhere,
      // as in cellStyleXfs, add no style.
      if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("cellXfs")) inCellXfs = false;
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1StringView("numFmt")) {
        // Custom formats are kept by id and take precedence over the built-in format with the same
        // id.
        formats.insert(attribute(xml, QLatin1StringView("numFmtId")).toInt(),
                       attribute(xml, QLatin1StringView("formatCode")));
      } else if (xml.name() == QLatin1StringView("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && xml.name() == QLatin1StringView("xf")) {
        const int id = attribute(xml, QLatin1StringView("numFmtId")).toInt();
        CellStyle style;
        // Each <xf> in cellXfs adds one style in order, so a cell's "s" attribute indexes styles_
        // directly.
        style.code = formats.contains(id) ? formats.value(id) : BuiltInNumberFormat(id);
        // General is stored as an empty code, which cellText shows with GeneralNumber.
        if (style.code.compare("General", Qt::CaseInsensitive) == 0) style.code.clear();
        style.date = !style.code.isEmpty() && IsDateFormat(style.code);
        styles_ << style;
      }
    }
    if (xml.hasError()) return *cause = xmlProblem(xml, part), false;
    return true;
  }

  // The archive stays open while the source is open, because sheets are streamed from it each time
  // openSheet is called.
  std::unique_ptr<ZipArchive> zip_;
  QStringList strings_;
  QVector<CellStyle> styles_;
  QStringList sheetParts_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<DataSource> MakeXlsxSource(const QString &path) { return std::make_unique<XlsxSource>(path); }

}  // namespace op::data

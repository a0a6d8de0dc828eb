// .xlsx workbooks: a zip of XML parts read with QXmlStreamReader; a sheet is streamed from the zip as it
// is inflated, so only the shared strings and the styles are held in memory.
#include "data/cell_format.h"
#include "data/workbook_source.h"
#include "data/zip_archive.h"

#include <QHash>
#include <QXmlStreamReader>

namespace op::data {
namespace {

constexpr qint64 kMaxPartBytes = 64 << 20;  // workbook, relationships and styles parts

// How a cell style shows numbers.
struct CellStyle {
  QString code;  // empty: General
  bool date = false;
};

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

// Text of an <si> or <is> element: its <t> runs, without phonetic runs (<rPh>). Leaves the reader on the
// element's end.
QString richText(QXmlStreamReader &xml) {
  QString text;
  int depth = 1, phonetic = 0;
  while (depth > 0 && !xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        ++depth;
        if (xml.name() == QLatin1StringView("rPh")) ++phonetic;
        else if (xml.name() == QLatin1StringView("t") && !phonetic) text += xml.readElementText(), --depth;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        if (xml.name() == QLatin1StringView("rPh")) --phonetic;
        break;
      default:
        break;
    }
  }
  return text;
}

int columnIndex(QStringView ref, int fallback) {
  int column = 0;
  qsizetype i = 0;
  for (; i < ref.size() && ref[i].isLetter(); ++i) column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
  return i == 0 || column <= 0 ? fallback : column - 1;
}

class XlsxSheetReader : public SheetReader {
 public:
  XlsxSheetReader(std::unique_ptr<QIODevice> device, const QStringList &strings, const QVector<CellStyle> &styles,
                  bool date1904, QString part)
      : device_(std::move(device)), xml_(device_.get()), strings_(strings), styles_(styles), date1904_(date1904),
        part_(std::move(part)) {}

  bool nextRow(QStringList &cells) override {
    cells.clear();
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::StartElement && xml_.name() == QLatin1StringView("row")) {
        readRow(cells);
        return !xml_.hasError();
      }
    }
    if (xml_.hasError()) error_ = xmlProblem(xml_, part_);
    return false;
  }
  QString error() const override { return error_; }

 private:
  void readRow(QStringList &cells) {
    int next = 0;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::EndElement && xml_.name() == QLatin1StringView("row")) return;
      if (token != QXmlStreamReader::StartElement || xml_.name() != QLatin1StringView("c")) continue;
      QStringView ref, type;
      int style = 0;
      const QXmlStreamAttributes attributes = xml_.attributes();
      for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == QLatin1StringView("r")) ref = a.value();
        else if (a.name() == QLatin1StringView("t")) type = a.value();
        else if (a.name() == QLatin1StringView("s")) style = a.value().toInt();
      }
      const int column = columnIndex(ref, next);
      next = column + 1;
      const QString text = cellText(type, style);
      if (column >= WorkbookSource::kMaxColumns || text.isEmpty()) continue;
      if (cells.size() <= column) cells.resize(column + 1);
      cells[column] = text;
    }
    if (xml_.hasError()) error_ = xmlProblem(xml_, part_);
  }

  // Reads the cell's children up to its end and gives the text the sheet shows.
  QString cellText(QStringView type, int style) {
    QString value, inlineText;
    bool hasInline = false;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::EndElement && xml_.name() == QLatin1StringView("c")) break;
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml_.name() == QLatin1StringView("v")) {
        value = xml_.readElementText();
      } else if (xml_.name() == QLatin1StringView("is")) {
        inlineText = richText(xml_);
        hasInline = true;
      } else {
        xml_.skipCurrentElement();  // formulas and extensions
      }
    }
    if (type == QLatin1StringView("s")) {
      bool ok = false;
      const int index = value.toInt(&ok);
      return ok && index >= 0 && index < strings_.size() ? strings_[index] : QString();
    }
    if (type == QLatin1StringView("inlineStr")) return hasInline ? inlineText : value;
    if (type == QLatin1StringView("str") || type == QLatin1StringView("e")) return value;
    if (type == QLatin1StringView("b")) return value.trimmed() == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QLatin1StringView("d")) return value.replace('T', ' ');
    if (value.isEmpty()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return value;
    const CellStyle cellStyle = style >= 0 && style < styles_.size() ? styles_[style] : CellStyle();
    return cellStyle.code.isEmpty() ? GeneralNumber(number) : FormatNumber(number, cellStyle.code, date1904_);
  }

  std::unique_ptr<QIODevice> device_;
  QXmlStreamReader xml_;
  const QStringList &strings_;
  const QVector<CellStyle> &styles_;
  bool date1904_;
  QString part_;
  QString error_;
};

class XlsxSource : public WorkbookSource {
 public:
  explicit XlsxSource(const QString &path) : WorkbookSource(SourceKind::Xlsx, path) {}

 protected:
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
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1StringView("si"))
        strings_ << richText(xml);
    }
    if (xml.hasError()) return *cause = xmlProblem(xml, part), false;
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
      if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1StringView("cellXfs")) inCellXfs = false;
      if (token != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1StringView("numFmt")) {
        formats.insert(attribute(xml, QLatin1StringView("numFmtId")).toInt(),
                       attribute(xml, QLatin1StringView("formatCode")));
      } else if (xml.name() == QLatin1StringView("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && xml.name() == QLatin1StringView("xf")) {
        const int id = attribute(xml, QLatin1StringView("numFmtId")).toInt();
        CellStyle style;
        style.code = formats.contains(id) ? formats.value(id) : BuiltInNumberFormat(id);
        if (style.code.compare("General", Qt::CaseInsensitive) == 0) style.code.clear();
        style.date = !style.code.isEmpty() && IsDateFormat(style.code);
        styles_ << style;
      }
    }
    if (xml.hasError()) return *cause = xmlProblem(xml, part), false;
    return true;
  }

  std::unique_ptr<ZipArchive> zip_;
  QStringList strings_;
  QVector<CellStyle> styles_;
  QStringList sheetParts_;
  bool date1904_ = false;
};

}  // namespace

std::unique_ptr<DataSource> MakeXlsxSource(const QString &path) { return std::make_unique<XlsxSource>(path); }

}  // namespace op::data

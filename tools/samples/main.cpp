// Adds the sample templates to a database file: mksamples DATABASE.FDB SKELETON.xml [PNG-FOLDER]
// Each sample is a delivery note, courier waybill or envelope: a background picture of the blank form drawn
// here at the form's real proportions, labels and edits placed on its boxes, and custom data with the real
// paper size. The documents go through the program's own document writer and catalogue repository.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>

#include <cstdio>
#include <memory>

#include "controls/currency_edit.h"
#include "controls/currency_label.h"
#include "controls/date_edit.h"
#include "controls/edit.h"
#include "controls/field_kinds.h"
#include "controls/label.h"
#include "controls/product_serial.h"
#include "controls/zipcode_edit.h"
#include "core/base64.h"
#include "core/ids.h"
#include "dictionary/pinyin.h"
#include "document/control_registry.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/settings_document.h"
#include "storage/catalogue_repository.h"
#include "storage/database.h"
#include "storage/dictionary_repository.h"

namespace {

// The seed's top-level category "我的模板".
const QString kSampleCategory = QStringLiteral("5F3C2A1B8E9D4C7A6B5E4F3D2C1B0A99");
// About 3.32 pixels per millimetre: px(241) is 800, and px(10) is int(33.2 + 0.5) = 33.
constexpr double kPixelsPerMm = 800.0 / 241.0;  // the delivery note fills 800 pixels
const QColor kInk(0xb0, 0x20, 0x20);            // the red of pre-printed forms
const QColor kBlueInk(0x1c, 0x3f, 0x8c);

int px(double mm) {
  // Adding 0.5 before truncating rounds half up for the non-negative values used here.
  return int(mm * kPixelsPerMm + 0.5);
}
QRect box(double x, double y, double w, double h) {
  // Each of the four values is rounded on its own. For box(12, 7, 70, 10) that gives (40, 23, 232,
  // 33), so the right edge can be a pixel away from px(x + w).
  return QRect(px(x), px(y), px(w), px(h));
}

// The sample dictionaries: category title and its entries (title, data).
struct SampleDictionary {
  QString title;
  QList<QPair<QString, QString>> entries;
};

const QList<SampleDictionary> &sampleDictionaries() {
  // Built once, on first call; the entry lists pair a short title with the stored text.
  static const QList<SampleDictionary> dictionaries = {
      {QStringLiteral("常用客户"),
       {{QStringLiteral("华东示例贸易公司"), QStringLiteral("华东示例贸易有限公司")},
        {QStringLiteral("北方示例建材"), QStringLiteral("北方示例建材有限公司")},
        {QStringLiteral("南方示例电子"), QStringLiteral("南方示例电子科技有限公司")}}},
      {QStringLiteral("商品"),
       {{QStringLiteral("A4复印纸"), QStringLiteral("A4复印纸 70克")},
        {QStringLiteral("中性笔"), QStringLiteral("中性笔 0.5mm 黑色")},
        {QStringLiteral("订书机"), QStringLiteral("订书机 12号")},
        {QStringLiteral("文件夹"), QStringLiteral("文件夹 A4 蓝色")}}},
      {QStringLiteral("单位"),
       {{QStringLiteral("个"), QStringLiteral("个")},
        {QStringLiteral("箱"), QStringLiteral("箱")},
        {QStringLiteral("包"), QStringLiteral("包")},
        {QStringLiteral("件"), QStringLiteral("件")},
        {QStringLiteral("台"), QStringLiteral("台")}}},
      {QStringLiteral("邮政编码"),
       {{QStringLiteral("北京海淀"), QStringLiteral("100080")},
        {QStringLiteral("上海浦东"), QStringLiteral("200120")},
        {QStringLiteral("广州天河"), QStringLiteral("510630")}}},
  };
  return dictionaries;
}

// Stores the sample dictionaries with their pinyin initials; returns their identities by title.
QMap<QString, QString> storeDictionaries(op::Database &db) {
  op::DictionaryRepository repository(db);
  QMap<QString, QString> ids;
  // Each dictionary gets a fresh identity from getId, and each entry is stored under it with the
  // pinyin initials of its title. The map is keyed by title, and callers look it up with value(),
  // so a missing title gives an empty identity.
  for (const SampleDictionary &dictionary : sampleDictionaries()) {
    const QString dirId = op::getId();
    repository.addDictionary(dirId, dictionary.title);
    for (const auto &[title, data] : dictionary.entries)
      repository.addEntry({0, op::getId(), title, data, op::PinyinInitials(title), dirId});
    ids.insert(dictionary.title, dirId);
  }
  return ids;
}

// One sample being built: the picture, the document and its fields.
class Sample {
 public:
  // The picture is sized from millimetres: 241 × 140 mm becomes 800 × 465 pixels. It is filled
  // with an off-white paper colour before the painter opens on it.
  Sample(const QString &title, int widthMm, int heightMm, const QColor &ink)
      : title_(title), widthMm_(widthMm), heightMm_(heightMm), image_(px(widthMm), px(heightMm), QImage::Format_RGB32) {
    image_.fill(QColor(0xfd, 0xfb, 0xf4));
    // The painter is held in a unique_ptr so that store can end the painting before the image is
    // saved and put into the document.
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
    // pen_ is the default ink. frame and line change only the width for one shape and then restore
    // this pen.
    pen_ = QPen(ink, 1.6);
    painter_->setPen(pen_);
    document_.SetTitle(title);
  }

  QPainter &paint() { return *painter_; }
  QColor ink() const { return pen_.color(); }

  void heading(const QRect &rect, const QString &text, int pointSize, bool bold = false, int flags = Qt::AlignCenter) {
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    // The size is applied in pixels, so it scales with the picture and not with screen resolution.
    font.setPixelSize(pointSize);
    font.setBold(bold);
    painter_->setFont(font);
    painter_->drawText(rect, flags, text);
  }
  void frame(const QRect &rect, double width = 1.6) {
    painter_->setPen(QPen(pen_.color(), width));
    painter_->drawRect(rect);
    painter_->setPen(pen_);
  }
  void line(double x1, double y1, double x2, double y2, double width = 1.2) {
    painter_->setPen(QPen(pen_.color(), width));
    // Coordinates are in millimetres and are converted without rounding, unlike box and px, so
    // thin rules fall between pixels with antialiasing.
    painter_->drawLine(QPointF(x1 * kPixelsPerMm, y1 * kPixelsPerMm), QPointF(x2 * kPixelsPerMm, y2 * kPixelsPerMm));
    painter_->setPen(pen_);
  }

  // An edit over a box of the form, its text inset a little from the box's lines.
  op::TQELEdit *edit(const QRect &rect, int roleNumber = -1, int fontSize = 10) {
    // The field is constructed with the document as parent. Names run Edit1, Edit2 and so on in
    // creation order, and the 3-pixel inset on each side narrows the box by 6 pixels in each
    // direction.
    auto *field = new op::TQELEdit(&document_);
    field->setName(QStringLiteral("Edit%1").arg(++edits_));
    field->setGeometry(rect.adjusted(3, 3, -3, -3));
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(fontSize);
    field->setDbStoreFlag(roleNumber);
    return field;
  }
  // A label printed with the form's own data (sender, company), changeable in the designer.
  op::TQELLabel *label(const QRect &rect, const QString &caption, int fontSize = 10) {
    // Labels are numbered on a counter of their own and use the same 3-pixel inset as edits.
    auto *field = new op::TQELLabel(&document_);
    field->setName(QStringLiteral("Label%1").arg(++labels_));
    field->setGeometry(rect.adjusted(3, 3, -3, -3));
    field->setCaption(caption);
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(fontSize);
    return field;
  }

  // A money edit in digit cells and a label that reads its amount in capitals.
  op::TQELCurrencyEdit *money(const QRect &rect) {
    auto *field = new op::TQELCurrencyEdit(&document_);
    // The inset is 2 pixels so the digit cells fill almost the whole box.
    field->setName(QStringLiteral("CurrencyEdit%1").arg(++moneys_));
    field->setGeometry(rect.adjusted(2, 2, -2, -2));
    return field;
  }
  op::TQELCurrencyLabel *moneyInWords(const QRect &rect, const op::TQELCurrencyEdit &source) {
    auto *field = new op::TQELCurrencyLabel(&document_);
    // The counter is not advanced, so the label called right after money takes the same number
    // (CurrencyLabel1 for CurrencyEdit1); setLinkId ties it to that edit's identity.
    field->setName(QStringLiteral("CurrencyLabel%1").arg(moneys_));
    field->setGeometry(rect.adjusted(3, 3, -3, -3));
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(10);
    field->setLinkId(source.GetID());
    return field;
  }
  // A postal-code edit whose six boxes sit centred on six printed boxes (millimetres: the first box's left
  // and top edge, the pitch and the box width).
  op::TQELZipCodeEdit *postalCode(double leftMm, double topMm, double pitchMm, double boxMm, int roleNumber) {
    auto *field = new op::TQELZipCodeEdit(&document_);
    field->setName(QStringLiteral("ZipCodeEdit%1").arg(++codes_));
    // Box i starts trunc(i * pitch) + 4 pixels into the field, pitch = (width - 23) / 6; each box is 12 wide.
    const int span = px(pitchMm * op::TPCustomZipCodeEdit::kPostalBoxes);
    const int width = span + 2 + op::TPCustomZipCodeEdit::kButtonSize + 1;
    // The first printed box is centred at 14 mm, about 46.5 pixels. The field is moved left by the
    // 4-pixel offset of its first box and half a box width, so that box's centre lands there.
    const int left = qRound((leftMm + boxMm / 2) * kPixelsPerMm - 4 - op::TPCustomZipCodeEdit::kBoxWidth / 2.0);
    // The height is the printed box height plus one millimetre: px(9) = 30 pixels.
    field->setGeometry(QRect(left, px(topMm), width, px(boxMm + 1)));
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(14);
    field->setDbStoreFlag(roleNumber);
    return field;
  }
  // Binds `field` to every entry of a dictionary (the "..." or selection button offers them).
  void bindToDictionary(const op::QelField &field, const QString &dirId) {
    // Only the pair of identities is kept here; store turns each pair into data-binding settings.
    bindings_ << qMakePair(field.GetID(), dirId);
  }
  // Expression statements, active when the template opens.
  void setExpressions(const QString &text) { expressions_ = text; }

  // A product serial: the date as yyyymmdd and a four-digit counter that starts again at 1 every day.
  op::TProductSerial *dailySerial(const QRect &rect, int counter, int fontSize) {
    auto *field = new op::TProductSerial(&document_);
    field->setName(QStringLiteral("ProductSerial%1").arg(++serials_));
    ++edits_;  // the serial sits where the first edit was: the other edits keep their names
    field->setGeometry(rect.adjusted(2, 2, -2, -2));
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(fontSize);
    field->serialName = QStringLiteral("送货单编号");
    // The date part compares dates and names counter `counter` as the one to reset. The number
    // part counts on that same counter, so the two parts work together.
    op::SerialPart day;
    day.kind = op::SerialPartKind::LongDate;
    day.name = QStringLiteral("日期");
    day.compareDate = true;
    day.dateSlot = 1;
    day.resetCounter = counter;
    op::SerialPart number;
    number.kind = op::SerialPartKind::Counter;
    number.name = QStringLiteral("当日序号");
    number.counter = counter;
    // Eight date digits plus four counter digits make the twelve characters the delivery note
    // leaves room for; the range keeps the counter between 1 and 9999.
    number.displayLength = 4;
    number.hasRange = true;
    number.minimum = 1;
    number.maximum = 9999;
    number.advanceOnPrint = true;
    // The count is set before the parts so that slots 0 and 1 exist.
    field->setting().setCount(2);
    field->setting().setPart(0, day);
    field->setting().setPart(1, number);
    return field;
  }

  op::TQELDateEdit *date(const QRect &rect) {
    auto *field = new op::TQELDateEdit(&document_);
    field->setName(QStringLiteral("DateEdit%1").arg(++dates_));
    field->setGeometry(rect.adjusted(2, 2, -2, -2));
    field->setFontName(QStringLiteral("宋体"));
    field->setFontSize(10);
    return field;
  }

  void store(op::Database &db, const QString &skeleton, const QString &pngFolder) {
    // The painter is destroyed first, which ends painting, so the image is complete before it is
    // saved or copied into the document.
    painter_.reset();
    // The PNG is optional and named after the sample's title.
    if (!pngFolder.isEmpty()) image_.save(QDir(pngFolder).filePath(title_ + QStringLiteral(".png")));
    // Every call stores a new template under a fresh identity, so running the tool twice adds the
    // samples twice.
    const QString innerId = op::getId();
    document_.SetDBID(innerId);
    document_.setPicture(image_);
    // The document's size is in pixels of the picture; the real paper size in millimetres goes
    // into the custom settings below.
    document_.SetWidth(image_.width());
    document_.SetHeight(image_.height());
    // Two separate texts are made from the same skeleton: the document itself with its TITLE, and
    // the custom data with the real size, zero print offsets and REALTYPE.
    const QString text = op::settingsdoc::setValue(
        op::writeDocumentOnSkeleton(document_, skeleton, op::designRegistry()), QStringLiteral("TITLE"), title_, true);
    QString custom = op::settingsdoc::setValue(skeleton, QStringLiteral("REALWIDTH"), QString::number(widthMm_), true);
    custom = op::settingsdoc::setValue(custom, QStringLiteral("REALHEIGHT"), QString::number(heightMm_), true);
    custom = op::settingsdoc::setValue(custom, QStringLiteral("PRINTLEFT"), QStringLiteral("0"), true);
    custom = op::settingsdoc::setValue(custom, QStringLiteral("PRINTTOP"), QStringLiteral("0"), true);
    custom = op::settingsdoc::setValue(custom, QStringLiteral("REALTYPE"), QStringLiteral("1"), true);
    // Expression settings are written only when the sample has any; of the three samples, only the
    // delivery note sets them.
    if (!expressions_.isEmpty()) {
      custom =
          op::settingsdoc::setValue(custom, QStringLiteral("EXPRSTR"), op::documentToStorageText(expressions_), false);
      custom = op::settingsdoc::setValue(custom, QStringLiteral("BOEXPRSTR"), QStringLiteral("1"), true);
      custom = op::settingsdoc::setValue(custom, QStringLiteral("EXPRVER"), QStringLiteral("1"), true);
    }
    for (const auto &[fieldId, dirId] : std::as_const(bindings_)) {
      // Each binding gets four settings under QELDATABIND_ followed by the field identity in upper
      // case: type 1, the dictionary identity, and an empty table and help name.
      const QString key = QStringLiteral("QELDATABIND_") + fieldId.toUpper();
      custom = op::settingsdoc::setValue(custom, key + QStringLiteral("DATABINDTYPE"), QStringLiteral("1"), true);
      custom = op::settingsdoc::setValue(custom, key + QStringLiteral("DATABINDNAME"), dirId, true);
      custom = op::settingsdoc::setValue(custom, key + QStringLiteral("DATABINDTABLE"), QString(), true);
      custom = op::settingsdoc::setValue(custom, key + QStringLiteral("DATABINDHELPNAME"), QString(), true);
    }
    // Both texts pass through documentToStorageText, and the template is filed under the sample
    // category with the pinyin initials of its title.
    op::CatalogueRepository(db).createTemplate(innerId, kSampleCategory, title_, op::PinyinInitials(title_),
                                               op::documentToStorageText(text), op::documentToStorageText(custom));
  }

 private:
  QString title_;
  int widthMm_, heightMm_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  QPen pen_;
  op::TEditPanels document_;
  // Each field kind has its own counter. Counters are incremented before use, so the first name of
  // a kind ends in 1.
  int edits_ = 0;
  int labels_ = 0;
  int moneys_ = 0;
  int dates_ = 0;
  int codes_ = 0;
  int serials_ = 0;
  // Pairs of field identity and dictionary identity, in the order of the bind calls.
  QList<QPair<QString, QString>> bindings_;  // field identity, dictionary identity
  QString expressions_;
};

// 送货单: 241 × 140 mm, the three-part continuous form. 金额 = 数量 × 单价 in every row, the total is their
// sum and reads in capitals; customer, goods and units come from the sample dictionaries.
void deliveryNote(Sample &s, const QMap<QString, QString> &dictionaries) {
  s.heading(box(0, 5, 241, 12), QStringLiteral("送  货  单"), 34, true);
  s.line(95, 17.5, 146, 17.5, 1.4);
  s.line(95, 18.5, 146, 18.5, 0.8);
  s.heading(box(171, 8, 20, 8), QStringLiteral("No."), 16, true, Qt::AlignRight | Qt::AlignVCenter);
  // Counter 0, at 12 pixels; this is the first edit position, so the edits after it start at
  // Edit2.
  s.dailySerial(box(192, 7, 42, 10), 0, 12);  // twelve digits, with room on screen too
  s.label(box(12, 7, 70, 10), QStringLiteral("示例商贸有限公司"), 11);

  // Two rows of captions 10 mm apart, each with its rule drawn 8 mm below the row's top, just
  // under the edit box.
  const double top = 22;
  s.heading(box(12, top, 24, 9), QStringLiteral("客户名称"), 15, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(36, top + 8, 150, top + 8);
  // The customer edit offers the customer dictionary; if that dictionary were missing, the binding
  // would name an empty identity.
  s.bindToDictionary(*s.edit(box(36, top, 114, 9)), dictionaries.value(QStringLiteral("常用客户")));
  s.heading(box(156, top, 16, 9), QStringLiteral("日期"), 15, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(172, top + 8, 229, top + 8);
  s.date(box(172, top, 57, 9));
  s.heading(box(12, top + 10, 24, 9), QStringLiteral("送货地址"), 15, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(36, top + 18, 150, top + 18);
  s.edit(box(36, top + 10, 114, 9));
  s.heading(box(156, top + 10, 16, 9), QStringLiteral("电话"), 15, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(172, top + 18, 229, top + 18);
  s.edit(box(172, top + 10, 57, 9));

  // The goods table: header row and five rows.
  const double tableTop = 43, rowHeight = 9.5, left = 12, right = 229;
  const QList<QPair<QString, double>> columns = {{QStringLiteral("序号"), 12},     {QStringLiteral("商品名称"), 60},
                                                 {QStringLiteral("规格型号"), 30}, {QStringLiteral("单位"), 15},
                                                 {QStringLiteral("数量"), 22},     {QStringLiteral("单价"), 24},
                                                 {QStringLiteral("金额"), 28},     {QStringLiteral("备注"), 26}};
  const int rows = 5;
  // The enum values are indices into columns: column 1 is goods, 3 is unit, 4 is quantity, 5 is
  // price and 6 is amount.
  enum Column { kGoods = 1, kUnit = 3, kQuantity = 4, kPrice = 5, kAmount = 6 };
  QMap<int, QStringList> numbers;  // identities of the numeric cells by column, top to bottom
  // The frame is 9.5 × 7 = 66.5 mm high: the header, five rows and the total row.
  s.frame(box(left, tableTop, right - left, rowHeight * (rows + 2)), 2.0);
  // Six rules separate the header, the five rows and the total row.
  for (int r = 1; r <= rows + 1; ++r) s.line(left, tableTop + r * rowHeight, right, tableTop + r * rowHeight);
  double x = left;
  for (int c = 0; c < columns.size(); ++c) {
    const double w = columns[c].second;
    s.heading(box(x, tableTop, w, rowHeight), columns[c].first, 15, true);
    // Column rules stop above the total row, so that row runs the full width. Column 0 needs no
    // rule because the frame draws its left edge.
    if (c > 0) s.line(x, tableTop, x, tableTop + rowHeight * (rows + 1));
    for (int r = 1; r <= rows; ++r) {
      const QRect cell = box(x, tableTop + r * rowHeight, w, rowHeight);
      // Column 0 holds the printed row numbers and has no edits.
      if (c == 0) {
        s.heading(cell, QString::number(r), 14);
        continue;
      }
      // Edits are made column by column, top to bottom, so each numbers list ends up in row order.
      op::TQELEdit *edit = s.edit(cell);
      if (c == kGoods) s.bindToDictionary(*edit, dictionaries.value(QStringLiteral("商品")));
      if (c == kUnit) s.bindToDictionary(*edit, dictionaries.value(QStringLiteral("单位")));
      // Quantity, price and amount show as floating-point numbers and are the only cells used in
      // the expressions.
      if (c == kQuantity || c == kPrice || c == kAmount) {
        edit->setDisplayFormat(op::TPCostomEdit::DisplayFormat::Float);
        numbers[c] << edit->GetID();
      }
    }
    x += w;
  }
  // 43 + 9.5 × 6 = 100 mm, the top of the total row.
  const double sumTop = tableTop + rowHeight * (rows + 1);
  s.heading(box(left + 2, sumTop, 40, rowHeight), QStringLiteral("合计金额(大写)"), 15, true,
            Qt::AlignLeft | Qt::AlignVCenter);
  s.heading(box(163, sumTop, 10, rowHeight), QStringLiteral("¥"), 16, true);
  const op::TQELCurrencyEdit *total = s.money(box(173, sumTop, 56, rowHeight));
  s.moneyInWords(box(left + 42, sumTop, 100, rowHeight), *total);
  QString expressions;
  // One line per row, in the form "<amount> = <quantity> * <price>;", using field identities and
  // CR-LF line ends.
  for (int r = 0; r < rows; ++r)
    expressions +=
        QStringLiteral("%1 = %2 * %3;\r\n").arg(numbers[kAmount][r], numbers[kQuantity][r], numbers[kPrice][r]);
  // The total line sums the five amount identities, for example "<total> = a1 + a2 + a3 + a4 +
  // a5;".
  expressions += QStringLiteral("%1 = %2;\r\n").arg(total->GetID(), numbers[kAmount].join(QStringLiteral(" + ")));
  s.setExpressions(expressions);

  // 100 + 9.5 + 6 = 115.5 mm, six millimetres below the table.
  const double footer = sumTop + rowHeight + 6;
  for (const auto &[caption, at] : QList<QPair<QString, double>>{
           {QStringLiteral("制单"), 12}, {QStringLiteral("送货人"), 82}, {QStringLiteral("收货人签字"), 152}}) {
    s.heading(box(at, footer, 26, 9), caption, 15, false, Qt::AlignLeft | Qt::AlignVCenter);
    // Each rule starts 26 mm after its caption's left edge and is 40 mm long.
    s.line(at + 26, footer + 8, at + 66, footer + 8);
  }
  // The two edits sit on the first two rules (12 + 26 = 38 and 82 + 26 = 108); the signature line
  // gets no edit.
  s.edit(box(38, footer, 40, 9));
  s.edit(box(108, footer, 40, 9));
  s.heading(box(0, 128, 241, 8),
            QStringLiteral("第一联 存根(白)    第二联 客户(红)    第三联 回单(黄)    货物当面点清，过后概不负责"), 12);
}

// 快递单: 230 × 127 mm, sender on the left, recipient on the right, items and payment below.
void waybill(Sample &s, const QMap<QString, QString> &) {
  s.frame(box(4, 4, 222, 119), 2.2);
  // A blue band across the top. Headings draw with the painter's current pen, so it is switched to
  // white for the band text and back to the ink afterwards.
  s.paint().fillRect(box(4, 4, 222, 12), QColor(0x1c, 0x3f, 0x8c));
  s.paint().setPen(Qt::white);
  s.heading(box(8, 4, 120, 12), QStringLiteral("示例速递  国内快递详情单"), 22, true, Qt::AlignLeft | Qt::AlignVCenter);
  s.heading(box(150, 4, 72, 12), QStringLiteral("服务热线 400-000-0000"), 15, false, Qt::AlignRight | Qt::AlignVCenter);
  s.paint().setPen(QPen(s.ink(), 1.6));

  // mid splits the sender and recipient columns, and bottom closes them. The row heights add up to
  // 72 mm, which is exactly bottom minus top.
  const double top = 16, mid = 115, bottom = 88;
  s.line(mid, top, mid, bottom, 1.6);
  s.line(4, bottom, 226, bottom, 1.6);
  struct Row {
    QString caption;
    double height;
  };
  const QList<Row> rows = {{QStringLiteral("姓名"), 11},
                           {QStringLiteral("单位名称"), 11},
                           {QStringLiteral("详细地址"), 24},
                           {QStringLiteral("城市"), 10},
                           {QStringLiteral("联系电话"), 16}};
  // Recipient roles: name, company, address, city, telephone (fixed or mobile).
  const QList<int> recipientRoles = {2, 1, 4, 3, 14};
  const QStringList senderSample = {QStringLiteral("王小明"), QStringLiteral("示例商贸有限公司"),
                                    QStringLiteral("上海市浦东新区世纪大道100号"), QStringLiteral("上海"),
                                    QStringLiteral("021-12345678")};
  for (int side = 0; side < 2; ++side) {
    // Each side is 111 mm wide: the sender runs from 4 to 115 mm and the recipient from 115 to 226
    // mm.
    const double x0 = side == 0 ? 4 : mid, width = 111;
    s.heading(box(x0, top, 8, bottom - top), side == 0 ? QStringLiteral("寄\n件\n人") : QStringLiteral("收\n件\n人"),
              16, true);
    s.line(x0 + 8, top, x0 + 8, bottom);
    double y = top;
    for (int r = 0; r < rows.size(); ++r) {
      s.heading(box(x0 + 9, y, 18, rows[r].height), rows[r].caption, 13, false, Qt::AlignLeft | Qt::AlignVCenter);
      const QRect field = box(x0 + 27, y, width - 27, rows[r].height);
      // The sender side is printed sample data in labels; the recipient side is edits with the
      // role numbers above.
      if (side == 0)
        s.label(field, senderSample[r]);
      else
        s.edit(field, recipientRoles[r]);
      y += rows[r].height;
      // Rules are drawn between rows only; the row after the last one is closed by the line at
      // bottom.
      if (r + 1 < rows.size()) s.line(x0 + 8, y, x0 + width, y, 0.8);
    }
  }
  // Contents, payment and signature.
  s.heading(box(6, bottom + 1, 24, 10), QStringLiteral("内件品名"), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.edit(box(30, bottom + 1, 85, 10), 8);
  s.line(4, bottom + 12, 226, bottom + 12, 0.8);
  s.heading(box(6, bottom + 12, 24, 10), QStringLiteral("备注"), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.edit(box(30, bottom + 12, 85, 10), 12);
  s.line(115, bottom, 115, 123, 1.2);
  s.heading(box(117, bottom + 1, 20, 10), QStringLiteral("付款方式"), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
  const QStringList payments = {QStringLiteral("寄方付"), QStringLiteral("收方付"), QStringLiteral("第三方付")};
  for (int i = 0; i < payments.size(); ++i) {
    // The payment choices are drawn squares 29 mm apart, with no fields on them.
    s.frame(box(139 + i * 29, bottom + 4, 4, 4), 1.0);
    s.heading(box(144 + i * 29, bottom + 1, 24, 10), payments[i], 13, false, Qt::AlignLeft | Qt::AlignVCenter);
  }
  s.heading(box(117, bottom + 12, 40, 10), QStringLiteral("寄件人签名"), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
  s.line(145, bottom + 20, 222, bottom + 20, 0.8);
  s.heading(box(4, 124, 222, 3), QString(), 8);
}

// 信封: DL envelope 220 × 110 mm: postal-code boxes, stamp area, recipient lines and the sender below.
void envelope(Sample &s, const QMap<QString, QString> &dictionaries) {
  // The postal-code boxes are drawn straight on the painter in green; line uses pen_, which for
  // the envelope is the same green ink.
  s.paint().setPen(QPen(QColor(0x20, 0x7a, 0x3a), 1.6));
  for (int i = 0; i < 6; ++i) {
    // Six boxes, each 8 × 9 mm, at a 10 mm pitch from x = 10 mm.
    const QRect cell = box(10 + i * 10, 10, 8, 9);
    s.paint().drawRect(cell);
  }
  // The recipient's postal code, one digit per printed box; "..." offers the stored codes.
  s.bindToDictionary(*s.postalCode(10, 10, 10, 8, -1), dictionaries.value(QStringLiteral("邮政编码")));
  s.paint().setPen(QPen(QColor(0x20, 0x7a, 0x3a), 1.2, Qt::DashLine));
  // A dashed frame marks the stamp area, drawn under its caption.
  s.paint().drawRect(box(186, 8, 24, 28));
  s.heading(box(186, 8, 24, 28), QStringLiteral("贴邮票\n处"), 13);
  s.paint().setPen(QPen(QColor(0x20, 0x7a, 0x3a), 1.2));
  // Rules at 42, 56 and 70 mm; the three edits are 10 mm high starting at 32, 46 and 60 mm, so
  // each one ends on a rule.
  for (int i = 0; i < 3; ++i) s.line(22, 42 + i * 14, 198, 42 + i * 14, 0.9);
  // Roles 4, 1 and 2 are the same numbers the waybill gives the recipient's address, company and
  // name.
  s.edit(box(22, 32, 176, 10), 4, 14);
  s.edit(box(22, 46, 176, 10), 1, 14);
  s.heading(box(168, 60, 30, 10), QStringLiteral("(收)"), 15, false, Qt::AlignRight | Qt::AlignVCenter);
  // The name edit ends at 160 mm, clear of the "(收)" caption that starts at 168 mm.
  s.edit(box(50, 60, 110, 10), 2, 16);
  s.line(80, 86, 210, 86, 0.9);
  s.label(box(80, 77, 130, 9), QStringLiteral("上海市浦东新区世纪大道100号 示例商贸有限公司"), 10);
  s.heading(box(150, 92, 30, 8), QStringLiteral("邮政编码:"), 13, false, Qt::AlignRight | Qt::AlignVCenter);
  s.label(box(180, 92, 30, 8), QStringLiteral("200120"), 10);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fputs("usage: mksamples DATABASE.FDB SKELETON.xml [PNG-FOLDER]\n", stderr);
    return 2;
  }
  // The platform variable is set before QGuiApplication is constructed, so the tool can draw
  // without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Field kinds are registered before any field is created.
  op::registerFieldKinds();
  op::setDesignMode(true);  // the fields join the registry the writer reads
  QFile skeletonFile(QString::fromLocal8Bit(argv[2]));
  if (!skeletonFile.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "mksamples: cannot read %s\n", argv[2]);
    return 1;
  }
  const QString skeleton = QString::fromUtf8(skeletonFile.readAll());
  const QString pngFolder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  // The PNG folder is optional; mkpath creates it and any missing parents.
  if (!pngFolder.isEmpty()) QDir().mkpath(pngFolder);
  try {
    auto db = op::OpenDatabase(QString::fromLocal8Bit(argv[1]));
    // The dictionaries are stored once and their identities are shared by every sample.
    const QMap<QString, QString> dictionaries = storeDictionaries(*db);
    struct Kind {
      QString title;
      int width, height;
      QColor ink;
      void (*draw)(Sample &, const QMap<QString, QString> &);
    };
    // Each kind gives the title, the paper size in millimetres, the ink and the function that
    // draws it.
    const QList<Kind> kinds = {{QStringLiteral("送货单"), 241, 140, kInk, deliveryNote},
                               {QStringLiteral("快递单"), 230, 127, kBlueInk, waybill},
                               {QStringLiteral("信封"), 220, 110, QColor(0x20, 0x7a, 0x3a), envelope}};
    for (const Kind &kind : kinds) {
      // Each sample is built, drawn and stored in turn, then destroyed when the loop moves to the
      // next kind.
      Sample sample(kind.title, kind.width, kind.height, kind.ink);
      kind.draw(sample, dictionaries);
      sample.store(*db, skeleton, pngFolder);
    }
  } catch (const std::exception &error) {
    std::fprintf(stderr, "mksamples: %s\n", error.what());
    return 1;
  }
  return 0;
}

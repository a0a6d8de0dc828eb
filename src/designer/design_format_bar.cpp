/*
 * Formatting tool bar for the current design field. showField loads the field's text and font
 * state into the font and size combo boxes, the style, colour, alignment and rotation buttons, and
 * holds loading_ while it does so. User actions write straight to the field's text or font
 * capability and then emit changed. Each action looks up the capability again from field_, so a
 * missing field or capability makes the action return early. A font name that is not installed is
 * shown as a temporary italic entry so that the stored name survives.
 */
#include "designer/design_format_bar.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>

#include "core/messagesink.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "widgets/widget_factory.h"

namespace op {

namespace {

// The field's property object, which answers the text and font capabilities.
IQELDesign *designObjectOf(QelField *field) {
  // Fields that are not element fields give null here, and so every capability lookup gives null
  // too.
  auto *element = dynamic_cast<IQELElment *>(field);
  return element ? element->GetDesign() : nullptr;
}

const QStringList &fontSizes() {
  // chooseSize accepts only sizes found in this list, so typed values such as 13 are ignored.
  static const QStringList sizes = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
                                    "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
  return sizes;
}

// Marks the entry of a font that is not installed.
constexpr int kMissingFontRole = Qt::UserRole + 1;

int platformColourOf(const QColor &colour) {
  // Packs red into the low byte, green into the second and blue into the third: (255, 128, 0)
  // gives 0x0080FF. Alpha is dropped.
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace

DesignFormatBar::DesignFormatBar(QWidget *parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("formatBar"));
  // The default picker: an invalid colour from the dialog means it was cancelled. setColourPicker
  // can replace it.
  pickColour_ = [](const QColor &initial, QWidget *owner) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  fontList_ = new QComboBox(this);
  fontList_->setEditable(true);
  fontList_->addItems(QFontDatabase::families());
  fontList_->setMinimumContentsLength(14);
  addWidget(fontList_);
  sizeList_ = new QComboBox(this);
  sizeList_->setEditable(true);
  sizeList_->addItems(fontSizes());
  sizeList_->setMinimumContentsLength(3);
  addWidget(sizeList_);
  // Both handlers return early while loading_ is set, so filling the boxes from showField writes
  // nothing back.
  connect(fontList_, &QComboBox::currentTextChanged, this, &DesignFormatBar::chooseFont);
  connect(sizeList_, &QComboBox::currentTextChanged, this, &DesignFormatBar::chooseSize);

  const QStringList styleTexts = {"B", "I", "U", "S"}, styleTips = {"粗体", "斜体", "下划线", "删除线"};
  // Indices 0 to 3 are bold, italic, underline and strike-out, matching the cases in toggleStyle.
  for (int i = 0; i < 4; ++i) {
    styles_[i] = addToggle(styleTexts[i], styleTips[i]);
    connect(styles_[i], &QToolButton::clicked, this, [this, i] { toggleStyle(i); });
  }
  colour_ = new QToolButton(this);
  colour_->setToolTip(QStringLiteral("设置文字颜色"));
  colour_->setIcon(colourSwatch(0));
  colour_->setFocusPolicy(Qt::NoFocus);
  addWidget(colour_);
  connect(colour_, &QToolButton::clicked, this, &DesignFormatBar::chooseColour);
  addSeparator();

  const QStringList alignTexts = {"左", "中", "右"};
  const QStringList alignTips = {"左对齐(若设置旋转，此属性无效)", "居中(若设置旋转，此属性无效)",
                                 "右对齐(若设置旋转，此属性无效)"};
  for (int i = 0; i < 3; ++i) {
    aligns_[i] = addToggle(alignTexts[i], alignTips[i]);
    // Text styles are 1 to 3 (left, centre, right), hence i + 1.
    connect(aligns_[i], &QToolButton::clicked, this, [this, i] { setAlignment(i + 1); });
  }
  addSeparator();
  const QStringList turnTexts = {"0°", "90°", "180°", "270°"};
  const QStringList turnTips = {"水平显示字体", "旋转90∠显示字体", "旋转180∠显示字体", "旋转270∠显示字体"};
  for (int i = 0; i < 4; ++i) {
    rotations_[i] = addToggle(turnTexts[i], turnTips[i]);
    connect(rotations_[i], &QToolButton::clicked, this, [this, i] { setRotation(i); });
  }
  // The bar starts with every alignment and rotation button disabled, as it is with no field.
  reset();
}

QToolButton *DesignFormatBar::addToggle(const QString &text, const QString &toolTip) {
  auto *button = new QToolButton(this);
  button->setText(text);
  button->setToolTip(toolTip);
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  addWidget(button);
  return button;
}

QIcon DesignFormatBar::colourSwatch(int platformColour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
  // Magenta is the icon's transparent colour, so it is shown one step off.
  const int shown = (platformColour & 0xFFFFFF) == 0xFF00FF ? 0xFE00FF : platformColour;
  painter.fillRect(QRect(0, 12, 16, 4), platformColor(shown));
  return QIcon(pixmap);
}

IQELTextDesign *DesignFormatBar::textDesign() const {
  return query<IQELTextDesign>(designObjectOf(field_));
}

IQELFontDesign *DesignFormatBar::fontDesign() const {
  return query<IQELFontDesign>(designObjectOf(field_));
}

// The style and colour buttons are not changed here; showField sets them. The 180° and 270°
// buttons are hidden.
void DesignFormatBar::reset() {
  for (QToolButton *button : aligns_) {
    button->setChecked(false);
    button->setEnabled(false);
  }
  for (QToolButton *button : rotations_) {
    button->setChecked(false);
    button->setEnabled(false);
  }
  rotations_[2]->setVisible(false);
  rotations_[3]->setVisible(false);
}

void DesignFormatBar::showField(QelField *field) {
  // loading_ suppresses the combo box handlers for the whole load; it is cleared after the try
  // block even when an exception interrupts it.
  loading_ = true;
  field_ = field;
  reset();
  showFontName(QString());
  sizeList_->setCurrentIndex(-1);
  try {
    // Without the text capability, the style and colour buttons are disabled here, because reset
    // leaves them as they were.
    if (IQELTextDesign *text = textDesign())
      showText(*text);
    else
      for (QWidget *w : {static_cast<QWidget *>(styles_[0]), static_cast<QWidget *>(styles_[1]),
                         static_cast<QWidget *>(styles_[2]), static_cast<QWidget *>(styles_[3]),
                         static_cast<QWidget *>(colour_)})
        w->setEnabled(false);
    // Rotation is shown only for fields with the font capability; otherwise its buttons stay
    // disabled from reset.
    if (IQELFontDesign *font = fontDesign()) showRotation(*font);
  } catch (const std::exception &) {
    // the bar keeps the state reached
  }
  loading_ = false;
}

void DesignFormatBar::showText(IQELTextDesign &text) {
  const bool on[4] = {text.GetFontBold(), text.GetFontItalic(), text.GetFontUnderLine(), text.GetFontStrikeOut()};
  for (int i = 0; i < 4; ++i) {
    styles_[i]->setEnabled(true);
    styles_[i]->setChecked(on[i]);
  }
  colour_->setEnabled(true);
  colour_->setIcon(colourSwatch(text.GetFontColor()));
  showFontName(text.GetFontName());
  // A size missing from the list (for example 13) gives index -1, and the edit text is then
  // blanked.
  sizeList_->setCurrentIndex(sizeList_->findText(QString::number(text.GetFontSize())));
  if (sizeList_->currentIndex() < 0) sizeList_->setEditText(QString());
  // Alignment buttons are enabled only for fields that hold text.
  if (!text.HasText()) return;
  for (QToolButton *button : aligns_) button->setEnabled(true);
  const int style = text.GetTextStyle();
  // A stored style outside 1..3 is shown as left.
  alignButton(style >= 1 && style <= 3 ? style : 1)->setChecked(true);
}

void DesignFormatBar::showFontName(const QString &name) {
  // At most one missing-font entry exists at a time; it is removed once a different name is shown.
  const int stale = fontList_->findData(true, kMissingFontRole);
  if (stale >= 0 && fontList_->itemText(stale) != name) fontList_->removeItem(stale);
  int index = fontList_->findText(name);
  if (index < 0 && !name.isEmpty()) {
    // A font of a template made on another computer: listed under its stored name, in italic, so the box
    // shows what the field holds and the name stays as it is until the user picks another font.
    fontList_->insertItem(0, name);
    QFont italic = fontList_->font();
    italic.setItalic(true);
    fontList_->setItemData(0, italic, Qt::FontRole);
    fontList_->setItemData(0, QStringLiteral("此字体未安装"), Qt::ToolTipRole);
    fontList_->setItemData(0, true, kMissingFontRole);
    index = 0;
  }
  // An empty name leaves no current item and a blank edit text.
  fontList_->setCurrentIndex(index);
  if (index < 0) fontList_->setEditText(QString());
  QFont shown = fontList_->font();
  shown.setItalic(index >= 0 && fontList_->itemData(index, kMissingFontRole).toBool());
  if (fontList_->lineEdit()) fontList_->lineEdit()->setFont(shown);
  fontList_->setToolTip(shown.italic() ? QStringLiteral("此字体未安装") : QString());
}

void DesignFormatBar::showRotation(IQELFontDesign &font) {
  for (QToolButton *button : rotations_) button->setEnabled(true);
  const int angle = font.GetFontExtStyle();
  // The angle is in tenths of a degree: 900 gives quarter 1, while 450 or 3600 fall back to
  // quarter 0.
  const int quarter = angle % 900 == 0 && angle / 900 >= 0 && angle / 900 <= 3 ? angle / 900 : 0;
  rotations_[quarter]->setChecked(true);
}

// Each toggle inverts the value the field holds, not the button's checked state.
void DesignFormatBar::toggleStyle(int index) {
  IQELTextDesign *text = textDesign();
  if (!text) return;
  switch (index) {
    case 0:
      text->SetFontBold(!text->GetFontBold());
      break;
    case 1:
      text->SetFontItalic(!text->GetFontItalic());
      break;
    case 2:
      text->SetFontUnderLine(!text->GetFontUnderLine());
      break;
    default:
      text->SetFontStrikeOut(!text->GetFontStrikeOut());
  }
  emit changed();
}

void DesignFormatBar::chooseFont(const QString &name) {
  if (loading_) return;
  IQELTextDesign *text = textDesign();
  // Only names in the list are applied; typed names are ignored. The missing-font entry is in the
  // list, so choosing it applies too.
  if (!text || fontList_->findText(name) < 0) return;
  text->SetFontName(name);
  // With no size shown, the first size is displayed under loading_, so chooseSize does not run and
  // the field's size is not written.
  if (sizeList_->count() > 0 && sizeList_->currentIndex() < 0) {
    loading_ = true;
    sizeList_->setCurrentIndex(0);
    loading_ = false;
  }
  emit changed();
}

void DesignFormatBar::chooseSize(const QString &size) {
  if (loading_) return;
  IQELTextDesign *text = textDesign();
  if (!text || sizeList_->findText(size) < 0) return;
  bool ok = false;
  const int value = size.toInt(&ok);
  text->SetFontSize(ok ? value : 9);
  emit changed();
}

void DesignFormatBar::chooseColour() {
  IQELTextDesign *text = textDesign();
  if (!text) return;
  // The field's platform colour is converted for the dialog, which opens over the bar's window.
  const std::optional<QColor> chosen = pickColour_(platformColor(text->GetFontColor()), window());
  if (!chosen) return;
  // The swatch is rebuilt from the value read back from the field.
  text->SetFontColor(platformColourOf(*chosen));
  colour_->setIcon(colourSwatch(text->GetFontColor()));
  emit changed();
}

void DesignFormatBar::setAlignment(int textStyle) {
  IQELTextDesign *text = textDesign();
  // The checked marks follow the click even when the field offers no text capability.
  for (int i = 0; i < 3; ++i) aligns_[i]->setChecked(i + 1 == textStyle);
  if (!text) return;
  text->SetTextStyle(textStyle);
  emit changed();
}

void DesignFormatBar::setRotation(int quarter) {
  IQELFontDesign *font = fontDesign();
  if (!font) return;
  // Choosing 270° shows a hint that names the 90° button's tooltip, and the rotation is still
  // applied.
  if (quarter == 3)
    messageSink().show(MessageIcon::Information, QStringLiteral("提示"),
                       QStringLiteral("请优先使用\"") + rotations_[1]->toolTip() + QStringLiteral("\""));
  for (int i = 0; i < 4; ++i) rotations_[i]->setChecked(i == quarter);
  // A quarter turn is 900 tenths of a degree, so quarter 3 stores 2700.
  font->SetFontExtStyle(quarter * 900);
  emit changed();
}

}  // namespace op

/*
 * Draws and drives a currency field as a row of digit cells, while its model TPCostomCurrencyEdit
 * holds the amount, the cursor cell and the editing rules. The widget keeps no amount of its own.
 * The constructor copies geometry, font and visibility from the model and then follows the model's
 * signals. Keys and clicks go to the model's keyPress and click, and paintEvent reads the cells
 * back from the model. Only focus state lives here: the blinking cursor and whether focus came
 * from a click, which the next press passes on to the model.
 */
#include "widgets/currency_edit_widget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/currency_edit.h"
#include "widgets/widget_factory.h"

namespace op {

TQELCustomCurrencyEdit::TQELCustomCurrencyEdit(TPCostomCurrencyEdit &model, QWidget *parent)
    : QWidget(parent), model_(model) {
  setFocusPolicy(Qt::StrongFocus);
  // With input methods off, typed characters arrive as key events in keyPressEvent, the one path
  // by which text reaches the model.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  blink_.setInterval(500);
  // Each 500 ms tick flips the cursor phase; paintEvent draws the underline only in the shown
  // phase and only while focused.
  connect(&blink_, &QTimer::timeout, this, [this] {
    cursorShown_ = !cursorShown_;
    update();
  });
  connect(&model_, &QelField::changed, this, &TQELCustomCurrencyEdit::syncFromModel);
  connect(&model_, &QelField::geometryChanged, this, [this](const QRect &rect) { setGeometry(rect); });
  connect(&model_, &QelField::fontChanged, this, [this] { setFont(fieldScreenFont(model_)); });
  connect(&model_, &QelField::visibilityChanged, this, &QWidget::setVisible);
  // Restarting on every cursor move makes the cursor visible at once in its new cell instead of
  // possibly being in the hidden phase.
  connect(&model_, &TPCostomCurrencyEdit::cursorMoved, this, &TQELCustomCurrencyEdit::restartBlink);
  setGeometry(model_.geometry());
  setFont(fieldScreenFont(model_));
  setVisible(model_.isVisible());
  syncFromModel();
}

void TQELCustomCurrencyEdit::syncFromModel() {
  setToolTip(model_.hint());
  update();
}

void TQELCustomCurrencyEdit::restartBlink() {
  // An unfocused field keeps the timer stopped, as focusOutEvent left it, so model-side cursor
  // moves do not start blinking.
  if (!hasFocus()) return;
  cursorShown_ = true;
  blink_.start();
  update();
}

void TQELCustomCurrencyEdit::paintEvent(QPaintEvent *) {
  const CurrencyCellEditor &cells = model_.cells();
  const bool focused = hasFocus();
  const bool negative = model_.amount().isNegative();
  QPainter painter(this);
  QColor background = palette().color(QPalette::Base);
  // The focus colour wins over the negative colour: a negative amount is tinted only when the
  // field is not being edited and ShowNegativeColor is set.
  if (focused)
    background = cells.FocusedColor;
  else if (negative && cells.ShowNegativeColor)
    background = cells.NegativeColor;
  painter.fillRect(rect(), background);

  const CellLayout layout = cells.layout(width());
  // Lines only separate cells, so DigitalNumber() cells get DigitalNumber()-1 lines, indexed from
  // 1, each with its own colour from the cell editor.
  for (int line = 1; line < cells.DigitalNumber(); ++line)
    painter.fillRect(layout.lineX(line), 0, layout.gridLineWidth, height(), cells.lineColor(line));

  const QFontMetrics metrics(font());
  const int charWidth = metrics.horizontalAdvance(u'0');
  const int charHeight = metrics.height();
  // The top of the text line: with height 24 and a font height of 16, y = 4 + 1 = 5, and drawText
  // below adds the ascent to reach the baseline.
  const int y = (height() - charHeight) / 2 + 1;  // centred digits
  painter.setPen(platformColor(model_.font().color));
  // Empty texts are skipped, so those cells show only the background.
  const QStringList texts = cells.cellTexts(focused);
  for (int cell = 0; cell < texts.size(); ++cell) {
    if (texts.at(cell).isEmpty()) continue;
    const QRect box(layout.cellLeft(cell), 0, layout.cellWidth, height());
    painter.save();
    // Each digit is centred by the width of '0'; clipping to the cell keeps a wider glyph from
    // spilling into the neighbouring cell.
    painter.setClipRect(box);
    painter.drawText(box.left() + (layout.cellWidth - charWidth) / 2, y + metrics.ascent(), texts.at(cell));
    painter.restore();
  }

  if (focused && cursorShown_ && !cells.ReadOnly) {
    const int cursorWidth = charWidth + 2;
    const int x = layout.cellLeft(cells.cursor()) + (layout.cellWidth - cursorWidth) / 2;
    // The underline sits one pixel below the baseline, but no lower than two pixels above the
    // bottom, so its two-pixel height stays inside the widget.
    const int baseline = qMin(y + metrics.ascent() + 1, height() - 2);
    // XOR with white inverts the pixels under the underline, so it stays visible on any background
    // colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(x, baseline, cursorWidth, 2, Qt::white);
  }
}

void TQELCustomCurrencyEdit::keyPressEvent(QKeyEvent *event) {
  // Undo is handled before keyPress, so the undo shortcut reaches the model's own undo and not the
  // cell logic.
  if (event->matches(QKeySequence::Undo)) {
    model_.undo();
    return;
  }
  const bool keypad = event->modifiers() & Qt::KeypadModifier;
  switch (model_.keyPress(event->key(), event->modifiers(), keypad)) {
    case CellKeyResult::Handled:
      return;
    case CellKeyResult::MoveOut:
      // MoveOut leaves the field: Left or Up moves focus to the previous widget, and every other
      // key moves it to the next.
      focusNextPrevChild(!(event->key() == Qt::Key_Left || event->key() == Qt::Key_Up));
      return;
    case CellKeyResult::Ignored:
      QWidget::keyPressEvent(event);
      return;
  }
}

void TQELCustomCurrencyEdit::mousePressEvent(QMouseEvent *event) {
  // A press counts as giving focus when the field had none, or when focus just came from the
  // mouse, as focusInEvent recorded; later presses in the focused field pass false.
  const bool givesFocus = focusedByClick_ || !hasFocus();
  focusedByClick_ = false;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  // The press x is turned into a cell index through the same width-based layout that paintEvent
  // uses.
  model_.click(model_.cells().layout(width()).cellAt(event->position().toPoint().x()), givesFocus);
}

void TQELCustomCurrencyEdit::focusInEvent(QFocusEvent *event) {
  focusedByClick_ = event->reason() == Qt::MouseFocusReason;
  model_.focusIn();
  QWidget::focusInEvent(event);
}

void TQELCustomCurrencyEdit::focusOutEvent(QFocusEvent *event) {
  // Stopping the blink and hiding the cursor leaves an unfocused field without an underline until
  // restartBlink runs again with focus.
  blink_.stop();
  cursorShown_ = false;
  focusedByClick_ = false;
  update();
  QWidget::focusOutEvent(event);
}

}  // namespace op

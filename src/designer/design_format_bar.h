#pragma once

#include <QComboBox>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <functional>
#include <optional>

#include "document/field.h"

namespace op {

class IQELFontDesign;
class IQELTextDesign;
class QelField;

// The formatting tool bar of the design window: font, size, style, colour, alignment and rotation of the
// current field, through the text and font capabilities of its property object. It does nothing while
// there is no current field or the field does not offer the capability.
class DesignFormatBar : public QToolBar {
  Q_OBJECT

 public:
  // The colour dialog: the chosen colour, or nullopt when cancelled.
  using ColourPicker = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;

  explicit DesignFormatBar(QWidget *parent = nullptr);

  // Shows the state of `field` (nullptr: everything reset and disabled).
  void showField(QelField *field);
  QelField *field() const { return field_.data(); }
  void setColourPicker(ColourPicker picker) { pickColour_ = std::move(picker); }

  QComboBox *fontList() const { return fontList_; }
  QComboBox *sizeList() const { return sizeList_; }
  QToolButton *boldButton() const { return styles_[0]; }
  QToolButton *italicButton() const { return styles_[1]; }
  QToolButton *underlineButton() const { return styles_[2]; }
  QToolButton *strikeOutButton() const { return styles_[3]; }
  QToolButton *colourButton() const { return colour_; }
  QToolButton *alignButton(int textStyle) const { return aligns_[qBound(1, textStyle, 3) - 1]; }
  // Rotation buttons for 0, 900, 1800 and 2700 tenths of a degree.
  QToolButton *rotationButton(int quarter) const { return rotations_[qBound(0, quarter, 3)]; }

  // The 16 × 16 swatch: the colour icon with rows 12 to 15 filled with the colour.
  static QIcon colourSwatch(int platformColour);

 signals:
  void changed();  // an action changed the current field

 private:
  IQELTextDesign *textDesign() const;
  IQELFontDesign *fontDesign() const;
  QToolButton *addToggle(const QString &text, const QString &toolTip);
  void reset();
  void showText(IQELTextDesign &text);
  void showFontName(const QString &name);
  void showRotation(IQELFontDesign &font);
  void toggleStyle(int index);
  void chooseFont(const QString &name);
  void chooseSize(const QString &text);
  void chooseColour();
  void setAlignment(int textStyle);
  void setRotation(int quarter);

  QPointer<QelField> field_;
  bool loading_ = false;
  ColourPicker pickColour_;
  QComboBox *fontList_;
  QComboBox *sizeList_;
  std::array<QToolButton *, 4> styles_{};
  QToolButton *colour_;
  std::array<QToolButton *, 3> aligns_{};
  std::array<QToolButton *, 4> rotations_{};
};

}  // namespace op

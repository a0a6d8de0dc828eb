/*
 * Settings page for a shape field, built like the line page. It has shape-type radios in two
 * columns, pen-style buttons, a 1 to 10 width box, outline-or-solid fill radios and a colour
 * panel. fill loads these from the field's shape design. Any control change runs writeBack, which
 * stores all five values at once, and loading() stops fill's own signals from writing back.
 */
#include "designer/page_shape.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/shape.h"
#include "designer/page_color_panel.h"
#include "designer/page_layout.h"
#include "designer/page_pen_style.h"

namespace op {

ShapePage::ShapePage(QWidget *parent)
    : SettingsPage(parent),
      shapes_(new QButtonGroup(this)),
      penStyles_(new PenStyleButtons(this)),
      width_(new QSpinBox(this)),
      fills_(new QButtonGroup(this)),
      colors_(new ColorPanel(this)) {
  auto *layout = new QVBoxLayout(this);
  // Six shape ids, 0 to 5, over two columns: radioGroup puts three in each column, ids 0 to 2 on
  // the left and 3 to 5 on the right.
  layout->addWidget(radioGroup(QStringLiteral("1 多边型的类型"),
                               {QStringLiteral("圆形"), QStringLiteral("椭圆形"), QStringLiteral("长方形"),
                                QStringLiteral("圆角长方形"), QStringLiteral("圆角正方形"), QStringLiteral("正方形")},
                               shapes_, this, 2));
  layout->addWidget(framed(QStringLiteral("2 边框的绘制风格"), penStyles_, this));
  layout->addWidget(framed(QStringLiteral("3 边框的宽度"), widthRow(width_, this), this));
  layout->addWidget(
      radioGroup(QStringLiteral("4 填充方式"), {QStringLiteral("边框"), QStringLiteral("实体")}, fills_, this, 2));
  layout->addWidget(framed(QStringLiteral("5 颜色"), colors_, this));
  layout->addStretch(1);

  connect(shapes_, &QButtonGroup::idClicked, this, &ShapePage::writeBack);
  connect(penStyles_, &PenStyleButtons::styleClicked, this, &ShapePage::writeBack);
  connect(width_, &QSpinBox::valueChanged, this, &ShapePage::writeBack);
  connect(fills_, &QButtonGroup::idClicked, this, &ShapePage::writeBack);
  connect(colors_, &ColorPanel::colorChosen, this, &ShapePage::writeBack);
}

bool ShapePage::accepts(QelField &field) const { return designOf<IQelShapeDesign>(&field); }

void ShapePage::fill() {
  IQelShapeDesign *shape = design<IQelShapeDesign>();
  if (!shape) return;
  checkOnly(shapes_, shape->GetShapeType());
  penStyles_->setStyle(shape->GetPenStyle());
  width_->setValue(shape->GetPenWidth());
  // The fill flag maps to button ids: false to 0 (边框) and true to 1 (实体).
  checkOnly(fills_, shape->GetFullFill() ? 1 : 0);
  colors_->setColor(shape->GetPenColor());
}

void ShapePage::writeBack() {
  IQelShapeDesign *shape = design<IQelShapeDesign>();
  if (loading() || !shape) return;
  // Shape type and pen style codes with no checked button fall back to the field's current value
  // and pass through unchanged.
  shape->SetShapeType(checkedOr(shapes_, shape->GetShapeType()));
  shape->SetPenStyle(penStyles_->style(shape->GetPenStyle()));
  shape->SetPenWidth(width_->value());
  // With no fill button checked the id is -1, which is also stored as an outline (false).
  shape->SetFullFill(fills_->checkedId() > 0);
  shape->SetPenColor(colors_->color());
  written();
}

}  // namespace op

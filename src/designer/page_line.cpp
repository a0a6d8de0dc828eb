/*
 * Settings page for a line field with four framed sections: direction radios, pen-style buttons, a
 * 1 to 10 width box and a colour panel. fill loads all four from the field's line design.
 * writeBack pushes all four back whenever any one control changes. The loading() check stops the
 * signals that fill raises from writing back half-loaded values, and written() reports each real
 * write.
 */
#include "designer/page_line.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/line.h"
#include "designer/page_color_panel.h"
#include "designer/page_layout.h"
#include "designer/page_pen_style.h"

namespace op {

LinePage::LinePage(QWidget *parent)
    : SettingsPage(parent),
      directions_(new QButtonGroup(this)),
      penStyles_(new PenStyleButtons(this)),
      width_(new QSpinBox(this)),
      colors_(new ColorPanel(this)) {
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(radioGroup(QStringLiteral("1 直线的方向"),
                               {QStringLiteral("水平  ——"), QStringLiteral("垂直  |"),
                                QStringLiteral("左上->右下   \\"), QStringLiteral("右上->左下   /")},
                               directions_, this));
  layout->addWidget(framed(QStringLiteral("2 直线的绘制风格"), penStyles_, this));
  layout->addWidget(framed(QStringLiteral("3 直线的宽度"), widthRow(width_, this), this));
  layout->addWidget(framed(QStringLiteral("4 直线的颜色"), colors_, this));
  layout->addStretch(1);

  // All four controls drive the same writeBack, so a single edit rewrites direction, style, width
  // and colour together.
  connect(directions_, &QButtonGroup::idClicked, this, &LinePage::writeBack);
  connect(penStyles_, &PenStyleButtons::styleClicked, this, &LinePage::writeBack);
  connect(width_, &QSpinBox::valueChanged, this, &LinePage::writeBack);
  connect(colors_, &ColorPanel::colorChosen, this, &LinePage::writeBack);
}

bool LinePage::accepts(QelField &field) const { return designOf<IQelLineDesign>(&field); }

void LinePage::fill() {
  IQelLineDesign *line = design<IQelLineDesign>();
  if (!line) return;
  // A direction code with no button leaves every direction unchecked; writeBack then keeps the
  // field's own code.
  checkOnly(directions_, line->GetLineType());
  penStyles_->setStyle(line->GetPenStyle());
  // widthRow limits width_ to 1 to 10, so a stored width outside that range is shown clamped and
  // is written back clamped on the next change.
  width_->setValue(line->GetPenWidth());
  colors_->setColor(line->GetPenColor());
}

void LinePage::writeBack() {
  IQelLineDesign *line = design<IQelLineDesign>();
  // fill's setValue and setColor emit the connected signals; loading() keeps those from writing a
  // half-filled page back.
  if (loading() || !line) return;
  // The fallbacks re-read the field, so an unknown direction or pen style, which has no checked
  // button, is written back unchanged.
  line->SetLineType(checkedOr(directions_, line->GetLineType()));
  line->SetPenStyle(penStyles_->style(line->GetPenStyle()));
  line->SetPenWidth(width_->value());
  line->SetPenColor(colors_->color());
  written();
}

}  // namespace op

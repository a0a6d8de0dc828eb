/*
 * Turns a template's custom settings text into print offsets, layout repeats and size limits, and
 * writes those values back into the text. Each value is read by key as a trimmed integer from the
 * settings document, so a missing or non-numeric value reads as 0. LayoutSteps validates the
 * layout first and only then converts the column and row steps to device pixels. The error helpers
 * return empty text when every value is in range, and otherwise a message that names each wrong
 * value.
 */
#include "printing/page_composition.h"

#include "core/globalsettings.h"
#include "document/settings_document.h"
#include "printing/pageunits.h"

namespace op {

namespace {

int intValue(const QString &customData, const char *key) {
  // toInt gives 0 for empty or non-numeric text.
  return settingsdoc::getValue(customData, QString::fromLatin1(key)).trimmed().toInt();
}

}  // namespace

PrintOffsetValues PrintOffsets(const TemplateOffset &offset, const GlobalSettings &global, int dpiX, int dpiY) {
  PrintOffsetValues values;
  values.left = OffsetToDevicePixels(offset.PrintLeft, offset.RealType, dpiX);
  values.top = OffsetToDevicePixels(offset.PrintTop, offset.RealType, dpiY);
  // The global offset uses its own unit from the global settings and is computed even when it is
  // disabled; globalEnabled says whether it applies.
  values.globalX = OffsetToDevicePixels(global.GlobalOffsetX(), global.GlobalOffsetUnit(), dpiX);
  values.globalY = OffsetToDevicePixels(global.GlobalOffsetY(), global.GlobalOffsetUnit(), dpiY);
  values.globalEnabled = global.UseGlobalOffset();
  return values;
}

QString LayoutSettingsError(const LayoutSettings &layout) {
  QStringList wrong;
  // Only the upper bounds are checked here; counts and widths of 0 or below pass, and LayoutSteps
  // raises them to 1.
  if (layout.PrintXCount > kMaxLayoutColumns)
    wrong << QStringLiteral("水平份数 %1 (1 到 %2)").arg(layout.PrintXCount).arg(kMaxLayoutColumns);
  if (layout.PrintYCount > kMaxLayoutRows)
    wrong << QStringLiteral("垂直份数 %1 (1 到 %2)").arg(layout.PrintYCount).arg(kMaxLayoutRows);
  if (layout.PrintXWidth > kMaxLayoutStepMm)
    wrong << QStringLiteral("每份宽度 %1 毫米 (0 到 %2)").arg(layout.PrintXWidth).arg(kMaxLayoutStepMm);
  if (layout.PrintYWidth > kMaxLayoutStepMm)
    wrong << QStringLiteral("每份长度 %1 毫米 (0 到 %2)").arg(layout.PrintYWidth).arg(kMaxLayoutStepMm);
  if (wrong.isEmpty()) return {};
  return QStringLiteral("打印布局超出范围, 请在\"打印布局\"中重新设置: ") + wrong.join(QStringLiteral(", "));
}

QString PaperSizeError(double widthMm, double heightMm) {
  // Both sides must lie between 1 and kMaxPaperMm; a NaN fails every comparison and is refused.
  if (widthMm >= 1 && heightMm >= 1 && widthMm <= kMaxPaperMm && heightMm <= kMaxPaperMm) return {};
  return QStringLiteral("模板的真实长宽超出范围: %1 x %2 毫米 (每边 1 到 %3 毫米)")
      .arg(widthMm, 0, 'g', 12)
      .arg(heightMm, 0, 'g', 12)
      .arg(kMaxPaperMm);
}

QString ImageSizeError(qint64 width, qint64 height) {
  // Dividing the limit by the height avoids overflowing width × height, and the short-circuit on
  // height ≥ 1 rules out division by zero; for example, 4000 × 3000 passes when 4000 ≤
  // kMaxImagePixels / 3000.
  if (width >= 1 && height >= 1 && width <= kMaxImagePixels / height) return {};
  return QStringLiteral("图片过大: %1 x %2 像素 (最多 %3 像素), 请降低分辨率")
      .arg(width)
      .arg(height)
      .arg(kMaxImagePixels);
}

LayoutStepValues LayoutSteps(const LayoutSettings &layout, int dpiX, int dpiY) {
  LayoutStepValues steps;
  steps.error = LayoutSettingsError(layout);
  // On an error, the other step fields are left as constructed and useLayout keeps its initial
  // value.
  if (!steps.error.isEmpty()) return steps;
  steps.columns = layout.PrintXCount < 2 ? 1 : layout.PrintXCount;
  steps.rows = layout.PrintYCount < 2 ? 1 : layout.PrintYCount;
  // A stored width of 0 or 1 becomes 1 before conversion; for example, a PrintXWidth of 25 gives
  // MmToDevicePixels(dpiX, 2.5).
  const int widthMm = layout.PrintXWidth < 2 ? 1 : layout.PrintXWidth;
  const int heightMm = layout.PrintYWidth < 2 ? 1 : layout.PrintYWidth;
  steps.stepX = MmToDevicePixels(dpiX, widthMm / 10.0);
  steps.stepY = MmToDevicePixels(dpiY, heightMm / 10.0);
  // The layout applies only when the template turns it on and a sheet holds at least two copies.
  steps.useLayout = layout.BoUserPrintSetting && steps.copiesPerSheet() >= 2;
  return steps;
}

TemplateOffset ReadTemplateOffset(const QString &customData) {
  TemplateOffset offset;
  offset.PrintLeft = intValue(customData, "PRINTLEFT");
  offset.PrintTop = intValue(customData, "PRINTTOP");
  offset.RealType = intValue(customData, "REALTYPE");
  offset.RealWidth = intValue(customData, "REALWIDTH");
  offset.RealHeight = intValue(customData, "REALHEIGHT");
  return offset;
}

LayoutSettings ReadLayoutSettings(const QString &customData) {
  LayoutSettings layout;
  layout.BoUserPrintSetting = intValue(customData, "BoUserPrintSetting") != 0;
  layout.PrintXCount = intValue(customData, "PrintXCount");
  layout.PrintXWidth = intValue(customData, "PrintXWidth");
  layout.PrintYCount = intValue(customData, "PrintYCount");
  layout.PrintYWidth = intValue(customData, "PrintYWidth");
  return layout;
}

QString SetCustomValue(const QString &customData, const QString &key, const QString &value) {
  const QString updated = settingsdoc::updateValue(customData, key, value);
  // The updated text is kept only when reading the key back gives the value in upper case;
  // otherwise setValue writes the key into the original text.
  if (settingsdoc::getValue(updated, key) == value.toUpper()) return updated;
  return settingsdoc::setValue(customData, key, value, true);
}

QString WriteTemplateOffset(const QString &customData, const TemplateOffset &offset) {
  QString text = SetCustomValue(customData, QStringLiteral("PRINTLEFT"), QString::number(offset.PrintLeft));
  text = SetCustomValue(text, QStringLiteral("PRINTTOP"), QString::number(offset.PrintTop));
  // Only the offsets and the real type are written; RealWidth and RealHeight keep whatever the
  // text already holds.
  return SetCustomValue(text, QStringLiteral("REALTYPE"), QString::number(offset.RealType));
}

QString WriteLayoutSettings(const QString &customData, const LayoutSettings &layout) {
  QString text = SetCustomValue(customData, QStringLiteral("BoUserPrintSetting"),
                                QString::number(layout.BoUserPrintSetting ? 1 : 0));
  text = SetCustomValue(text, QStringLiteral("PrintXCount"), QString::number(layout.PrintXCount));
  text = SetCustomValue(text, QStringLiteral("PrintXWidth"), QString::number(layout.PrintXWidth));
  text = SetCustomValue(text, QStringLiteral("PrintYCount"), QString::number(layout.PrintYCount));
  return SetCustomValue(text, QStringLiteral("PrintYWidth"), QString::number(layout.PrintYWidth));
}

QString MmPixelConversionText(int dpiX, int dpiY) {
  // The 0.1 passed here stands for one millimetre, the same scale that LayoutSteps uses when it
  // divides the stored widths by 10.
  return QStringLiteral("水平(左右)方向 1毫米=%1像素\r\n垂直(上下)方向 1毫米=%2像素")
      .arg(MmToDevicePixels(dpiX, 0.1))
      .arg(MmToDevicePixels(dpiY, 0.1));
}

QString OffsetHelpText() {
  return QStringLiteral("例如: -10 向左偏移 10 向右偏移 \r\n      -10 向上偏移 10 向下偏移 ");
}

}  // namespace op

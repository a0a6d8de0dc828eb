#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

// "调整打印偏移说明": the sign convention of the offset boxes and how the calibration page gives their values,
// with a picture of a calibration page laid on a form.
namespace op {

// The explanation under the sign convention.
QString CalibrationHelpText();
// The picture: a form's boxes, the calibration page's grid and a field's rectangle printed 3 mm too far
// right and 2 mm too low, with what to type.
QImage CalibrationHelpPicture();

class TFrmOffsetHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmOffsetHelp(QWidget *parent = nullptr);
};

}  // namespace op

#pragma once

#include <QRect>
#include <QString>

#include <vector>

#include "printing/printonecopy.h"

// The calibration page: printed on plain paper at the template's real size, a millimetre grid from the
// paper's corner with numbered 10 mm lines, crosshairs at the corners and the centre, and every field's
// rectangle outlined and named where the field prints (offsets included). Laid on the pre-printed form
// against the light, it shows in millimetres how far the printer's placement is off.
namespace op {

class TEditPanels;

struct CalibrationField {
  QString name;
  QRect designRect;  // on the template panel, design pixels
};

// The fields of a template document in panel order, by the names the user gave them.
std::vector<CalibrationField> CalibrationFieldsOf(const TEditPanels &document);

// Draws the page into the document open on `target`; the page is the template's real size. False with
// `error` for a template without a real size.
bool DrawCalibrationPage(PrintTarget &target, const PrintTemplate &tpl, const std::vector<CalibrationField> &fields,
                         const PrintEnvironment &env, QString *error = nullptr);

// A whole calibration document on `target` (its page asked for by the caller): begun, drawn, ended. False
// with `error`.
bool PrintCalibrationPage(PrintTarget &target, const PrintTemplate &tpl, const std::vector<CalibrationField> &fields,
                          const PrintEnvironment &env, QString *error = nullptr);

}  // namespace op

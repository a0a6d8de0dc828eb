#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace op {

// The range of an integer property of a field that a template may store. Values beyond it would overflow
// the printed page's coordinates or draw nothing (a font of 1e5 points): the reader refuses them and says so.
struct PropertyLimit {
  qint64 minimum;
  qint64 maximum;
};

// Positions and sizes are design pixels; a page of at most 5000 mm is under 19,000 of them.
inline constexpr int kMaxDesignPixels = 20000;
inline constexpr int kMaxFontPoints = 1000;
inline constexpr int kMaxPenWidth = 10;  // the line and shape pages allow widths 1 to 10

// The range of the field property `name` (any case); none for a property without one.
std::optional<PropertyLimit> fieldPropertyLimit(const QString &name);

}  // namespace op

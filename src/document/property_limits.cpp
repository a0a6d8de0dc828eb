/*
 * Maps a field property name to the range of integers a template may store for it, found by a
 * case-insensitive search through a small fixed table.
 */
#include "document/property_limits.h"

namespace op {

namespace {

struct NamedLimit {
  QLatin1String name;
  PropertyLimit limit;
};

constexpr NamedLimit kLimits[] = {
    {QLatin1String("Left"), {-kMaxDesignPixels, kMaxDesignPixels}},
    {QLatin1String("Top"), {-kMaxDesignPixels, kMaxDesignPixels}},
    {QLatin1String("Width"), {0, kMaxDesignPixels}},
    {QLatin1String("Height"), {0, kMaxDesignPixels}},
    {QLatin1String("FontSize"), {0, kMaxFontPoints}},  // 0 is kept as 1
    {QLatin1String("FontExtStyle"), {0, 3600}},        // tenths of a degree
    {QLatin1String("PenWidth"), {0, kMaxPenWidth}},    // also the shape's penWidth
    {QLatin1String("GridLineWidth"), {0, kMaxPenWidth}},
};

}  // namespace

std::optional<PropertyLimit> fieldPropertyLimit(const QString &name) {
  // The length check skips the case-insensitive compare for names of another length. A name not in
  // the table, such as "Count", falls through to nullopt.
  for (const NamedLimit &entry : kLimits)
    if (name.size() == entry.name.size() && name.compare(entry.name, Qt::CaseInsensitive) == 0) return entry.limit;
  return std::nullopt;
}

}  // namespace op

#pragma once

#include <QString>

#include <optional>

namespace op {

class Database;

// Reads of the fill-in panel, every value bound as a parameter.

// The template document of the catalogue row `innerId` (PP_Items.RPData, decoded from the storage text
// form); nullopt when there is no such row. Throws DbError.
std::optional<QString> readTemplateDocument(Database &db, const QString &innerId);
// The template's custom-data document (PP_CustomData.CustomData, decoded); nullopt without a row.
std::optional<QString> readTemplateCustomData(Database &db, const QString &innerId);

}  // namespace op

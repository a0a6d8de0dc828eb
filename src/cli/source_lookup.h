#pragma once

#include "data/data_source.h"

namespace op {
class Database;
struct DataBindRow;
}  // namespace op

namespace op::cli {

// A registered source by its number (ID), its title or its identity; false with a message when none or more
// than one title matches.
bool findRegisteredSource(Database &db, const QString &key, DataBindRow *row, QString *error);

// The registered source made ready to open; null with a message.
std::unique_ptr<data::DataSource> registeredSource(Database &db, const QString &key, QString *error);

}  // namespace op::cli

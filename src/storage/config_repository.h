#pragma once

#include <optional>

namespace op {

class Database;
class GlobalSettings;

// CONFIGID numbers of the PP_CONFIG rows.
enum ConfigId {
  kConfigUseGlobalOffset = 1,
  kConfigGlobalOffsetX = 2,
  kConfigGlobalOffsetY = 3,
  kConfigAutoTimedPrint = 4,
  kConfigAutoPrintInterval = 5,
  kConfigGlobalOffsetUnit = 6,
};

// The program's settings rows (PP_CONFIG) and the schema version (PP_Ver). Failures throw DbError.
class ConfigRepository {
 public:
  explicit ConfigRepository(Database &db) : db_(db) {}

  // CONFIG_IVALUE of the first row with that CONFIGID, nothing when there is none.
  std::optional<int> value(int configId);
  // Updates CONFIG_IVALUE of the existing rows and commits; a missing row stays missing.
  void update(int configId, int value);
  // Replaces the row by delete and insert, committed together; a failure rolls back both and returns
  // false instead of throwing.
  bool replaceQuietly(int configId, int value);

  // The highest PP_Ver.ver (NULL reads as 0); nothing when the query returns no row.
  std::optional<int> schemaVersion();

 private:
  Database &db_;
};

// Copies rows 1 to 6 into `settings`, in that order; a missing row leaves its setting as it is.
// Throws DbError at the first failure, leaving the settings read so far.
void loadGlobalSettings(Database &db, GlobalSettings &settings);

}  // namespace op

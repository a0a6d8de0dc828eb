/*
 * Reads a template's document or custom data through the catalogue repository and decodes the
 * stored text, keeping an absent row as nullopt.
 */
#include "widgets/fillin_store.h"

#include "core/base64.h"
#include "storage/catalogue_repository.h"

namespace op {

namespace {

// Passes nullopt through; only present text is decoded.
std::optional<QString> decoded(const std::optional<QString> &storageText) {
  if (!storageText) return std::nullopt;
  return documentFromStorageText(*storageText);
}

}  // namespace

std::optional<QString> readTemplateDocument(Database &db, const QString &innerId) {
  return decoded(CatalogueRepository(db).readTemplateData(innerId));
}

std::optional<QString> readTemplateCustomData(Database &db, const QString &innerId) {
  return decoded(CatalogueRepository(db).readCustomData(innerId));
}

}  // namespace op

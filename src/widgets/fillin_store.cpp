#include "widgets/fillin_store.h"

#include "core/base64.h"
#include "storage/catalogue_repository.h"
#include "storage/dictionary_repository.h"

namespace op {

namespace {

std::optional<QString> decoded(const std::optional<QString> &storageText) {
  if (!storageText) return std::nullopt;
  return documentFromStorageText(*storageText);
}

DictEntry entryOf(const DictionaryEntry &stored) {
  DictEntry entry;
  entry.id = stored.id;
  entry.innerId = stored.innerId;
  entry.title = stored.title;
  entry.dictData = stored.dictData;
  return entry;
}

}  // namespace

std::optional<QString> readTemplateDocument(Database &db, const QString &innerId) {
  return decoded(CatalogueRepository(db).readTemplateData(innerId));
}

std::optional<QString> readTemplateCustomData(Database &db, const QString &innerId) {
  return decoded(CatalogueRepository(db).readCustomData(innerId));
}

QList<DictEntry> readDictionaryEntries(Database &db, const QString &dirId) {
  QList<DictEntry> entries;
  for (const DictionaryEntry &stored : DictionaryRepository(db).entries(dirId)) entries << entryOf(stored);
  return entries;
}

std::optional<DictEntry> readDictionaryEntry(Database &db, const QString &innerId) {
  const std::optional<DictionaryEntry> stored = DictionaryRepository(db).entry(innerId);
  if (!stored) return std::nullopt;
  return entryOf(*stored);
}

}  // namespace op

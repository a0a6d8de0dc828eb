#pragma once

#include <QString>

#include <optional>

#include "exchange/qel_file.h"
#include "storage/exchange_repository.h"

namespace op {
class Database;
}

// Export and import of templates through exchange files, shared by the windows and the headless commands.
namespace op::exchange {

// Titles, categories, authors and contacts are edited in boxes of at most this many characters.
inline constexpr int kBoxLength = 64;

// The export window's starting values for a template; nullopt when the template does not exist. Throws DbError.
std::optional<QelContent> prepareExport(Database &db, const QString &innerId);

// The refusal of an export whose file would be larger than an import accepts.
QString exportTooLargeMessage(qint64 fileSize);

// Where an import goes and under which title, as the user chose them.
struct ImportChoice {
  QString category;  // a category title (matched without regard to case) or the title of a new category
  QString title;
};

// Why an import choice cannot be used; empty when it can.
QString importChoiceError(const ImportChoice &choice);

// The proposed choice for a read file: the file's category when it names one, else the first category.
ImportChoice proposedChoice(const TQelFileInfo &info, const ExchangeRepository::ImportTargets &targets);

// Imports the template of `file` into the category named by `choice` (a new first-level category when no
// listed category has that title) in one transaction, and returns the new template's InnerID. Throws
// DbError; nothing is stored then.
QString importTemplate(Database &db, const QelFile &file, const ImportChoice &choice,
                       const ExchangeRepository::ImportTargets &targets);

}  // namespace op::exchange

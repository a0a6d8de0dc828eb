#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace op {

class Database;
class TFrmDesign;

// Opens the catalogue's template `innerId` in a design window ready to be shown: reads its document and
// settings document, builds its fields, connects saving to the catalogue's two stores and takes the texts
// as the saved state. Shows "读取模版数据失败!" for a missing template row, "读取设计模版数据不完整!" for a
// missing settings row (the window still opens) and "打开设计模版失败!\r" with the error for anything else,
// also for a document that does not parse; nullptr when no window is to be shown.
std::unique_ptr<TFrmDesign> prepareDesigner(Database &db, const QString &dataDir, const QString &innerId,
                                            const QString &title, QWidget *parent = nullptr);

// The same, then shows the window modally (maximised) until it closes. True when it was shown.
bool runDesigner(Database &db, const QString &dataDir, const QString &innerId, const QString &title,
                 QWidget *parent = nullptr);

}  // namespace op

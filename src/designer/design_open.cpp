/*
 * Reads a template's document and settings texts from the catalogue, builds a design window from
 * them and connects its two save actions back to the catalogue; runDesigner adds a modal,
 * maximised display. The order matters: the document is loaded before the template identity and
 * settings, the save handlers are set after loading, and markSaved comes last. Any exception
 * thrown while building is reported, and the result is then a null window.
 */
#include "designer/design_open.h"

#include "core/base64.h"
#include "core/messagesink.h"
#include "core/shellservices.h"
#include "designer/design_window.h"
#include "document/document_error.h"
#include "storage/catalogue_repository.h"
#include "widgets/fillin_store.h"

namespace op {

namespace {

void showOpenFailure(const QString &message) {
  showError(QStringLiteral("打开设计模版失败!\r") + message);
}

// Turns one of the catalogue's store functions into a save handler. The lambda holds the database
// by reference, so the Database must outlive the window. Each save shows a wait message while the
// text is converted to storage form and stored under the template id.
TFrmDesign::SaveHandler storeWith(Database &db, bool (*store)(Database &, const QString &, const QString &)) {
  return [&db, store](const QString &text, const QString &templateId) {
    WaitGuard wait(QStringLiteral("请稍等! 正在存盘..."));
    return store(db, documentToStorageText(text), templateId);
  };
}

}  // namespace

std::unique_ptr<TFrmDesign> prepareDesigner(Database &db, const QString &dataDir, const QString &innerId,
                                            const QString &title, QWidget *parent) {
  try {
    const std::optional<QString> documentText = readTemplateDocument(db, innerId);
    if (!documentText) {
      showError(QStringLiteral("读取模版数据失败!"));
      return nullptr;
    }
    auto window = std::make_unique<TFrmDesign>(dataDir, parent);
    window->setDatabase(&db);
    window->loadDocument(*documentText);
    window->setTemplate(innerId, title);
    // Settings are read only when loading produced a document; a missing settings row is reported,
    // but the window is still returned.
    if (window->document()) {
      const std::optional<QString> customText = readTemplateCustomData(db, innerId);
      if (customText)
        window->loadSettings(*customText);
      else
        showError(QStringLiteral("读取设计模版数据不完整!"));
    }
    window->setSaveHandlers(storeWith(db, &SaveTemplateData), storeWith(db, &SaveCustomData));
    // Called after every loading and wiring step, so the state just loaded is the saved baseline.
    window->markSaved();
    return window;
  } catch (const DocumentError &error) {
    showOpenFailure(error.message());
  } catch (const std::exception &error) {
    showOpenFailure(QString::fromStdString(error.what()));
  }
  return nullptr;
}

bool runDesigner(Database &db, const QString &dataDir, const QString &innerId, const QString &title,
                 QWidget *parent) {
  std::unique_ptr<TFrmDesign> window = prepareDesigner(db, dataDir, innerId, title, parent);
  if (!window) return false;
  window->setWindowState(window->windowState() | Qt::WindowMaximized);
  window->exec();
  return true;
}

}  // namespace op

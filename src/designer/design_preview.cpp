// The design window's "打印预览": the template as it stands in the window, unsaved changes included, composed
// as printing composes it.
#include <QGuiApplication>
#include <QScreen>

#include "core/messagesink.h"
#include "designer/design_window.h"
#include "document/edit_panels.h"
#include "printing/page_composition.h"
#include "printing/print_environment_parts.h"
#include "printing/print_preview.h"
#include "printing/print_template.h"
#include "printing/ui/print_preview_dialog.h"

namespace op {

// Composes the preview from the window's current settings text rather than the stored copy and
// opens it without blocking; returns nullptr when there is no document or when composing reports
// an error.
TFrmPrintPreview *TFrmDesign::showPreview() {
  if (!document_) return nullptr;
  const QString settings = settingsText();
  PrintEnvironment env;
  // Falls back to the primary screen when the window is not on one yet; if neither exists, the
  // environment keeps its default DPI.
  if (const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
    env.screenDpiX = qRound(shown->logicalDotsPerInchX());
    env.screenDpiY = qRound(shown->logicalDotsPerInchY());
  }
  env.global = currentGlobalOffset();
  env.windowFont = windowItemFont(font());
  env.showMessage = [](const QString &caption, const QString &text, bool error) {
    messageSink().show(error ? MessageIcon::Error : MessageIcon::Warning, caption, text);
  };
  PreviewRequest request;
  request.layout = ReadLayoutSettings(settings);
  auto preview = std::make_unique<PrintPreview>(PrintTemplateOfDocument(*document_, settings), env, request);
  // A non-empty error() means composing failed; the error is shown, and the preview is freed when
  // it goes out of scope.
  if (!preview->error().isEmpty()) {
    showError(preview->error());
    return nullptr;
  }
  auto *dialog = new TFrmPrintPreview(std::move(preview), {}, this);
  // The dialog takes over the preview and deletes itself on close, so the returned pointer is
  // valid only until then.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
  return dialog;
}

}  // namespace op

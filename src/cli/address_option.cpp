/*
 * Runs the shared address recognition over the document's direct-child fields and writes each
 * non-empty CRLF-separated line of its report to stderr, prefixed with the option name.
 */
#include "cli/address_option.h"

#include "address/address_fill.h"
#include "cli/command.h"
#include "document/edit_panels.h"
#include "document/field.h"

namespace op::cli {

void fillFromAddressOption(TEditPanels &document, const QString &text) {
  // Only direct children are searched, so fields nested inside other widgets are not offered to
  // the fill.
  const AddressFillResult result =
      FillFromAddressText(text, document.findChildren<QelField *>(QString(), Qt::FindDirectChildrenOnly));
  for (const QString &line : result.report.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    printError(QStringLiteral("--address: ") + line);
}

}  // namespace op::cli

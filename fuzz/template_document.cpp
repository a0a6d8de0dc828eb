// The template document reader: any text, as a template stored in the database or an exchange file gives it.
// Besides not crashing, the direct reader of the written form and the general reader must give the same
// element tree (or the same refusal) for every text; the fields read are written back and asked for their
// print items, as opening and printing a template does.

#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include "controls/field_kinds.h"
#include "document/control_registry.h"
#include "document/document_error.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "document/printitem.h"
#include "document/xml_tree.h"
#include "fuzz_support.h"
#include "testsupport/document_skeleton.h"

namespace {

// The tree as text with the root's position, or the refusal's message.
QString outcome(const QString &text, op::XmlDocument (*parse)(const QString &)) {
  try {
    const op::XmlDocument xml = parse(text);
    return QStringLiteral("%1:%2\n").arg(xml.rootLine).arg(xml.rootColumn) + op::serializeXml(xml);
  } catch (const op::DocumentError &error) {
    return QStringLiteral("refused: ") + error.message();
  }
}

void compareReaders(const QString &text) {
  const QString direct = outcome(text, op::parseXml);
  const QString general = outcome(text, op::parseXmlGeneral);
  if (direct == general) return;
  std::fprintf(stderr, "the readers differ\n--- direct\n%s\n--- general\n%s\n", qPrintable(direct),
               qPrintable(general));
  std::abort();
}

void exercise(op::TEditPanels &document) {
  op::writeDocumentOnSkeleton(document, kDocumentSkeleton);
  for (op::QelField *field : op::currentRegistry().fields()) {
    auto *element = op::query<op::IQELElment>(field);
    op::IQELPrintData *printData = element ? element->GetPrintData() : nullptr;
    if (!printData) continue;
    const int count = printData->GetPrintDataCount();
    for (int i = 0; i < count && i < 64; ++i) printData->GetPrinteData(i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  op::fuzz::startApplication();
  op::registerFieldKinds();
  op::setDesignMode(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(op::fuzz::bytesOf(data, size));
  compareReaders(text);
  try {
    op::DocumentSink sink;
    if (auto document = op::readDocument(text, sink)) exercise(*document);
  } catch (const op::DocumentError &) {
    // refused with a message: what the program shows the user
  }
  return 0;
}

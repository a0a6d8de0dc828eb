#include <QFile>
#include <QtTest>

#include "controls/field_kinds.h"
#include "document/class_registry.h"
#include "document/control_registry.h"
#include "document/designed.h"
#include "document/document_writer.h"
#include "document/edit_panels.h"
#include "document/field.h"
#include "document/xml_tree.h"
#include "testsupport/document_skeleton.h"

using namespace op;

namespace {

// One line per published property: its name and TYPE marker ("OBJECT" for those never stored).
QStringList tableLines(const Persistent &object) {
  QStringList lines;
  for (const PropertyDescriptor &descriptor : object.publishedProperties())
    lines << QStringLiteral("  %1 %2").arg(
        descriptor.name, descriptor.persisted() ? kindMarker(descriptor.kind) : QStringLiteral("OBJECT"));
  return lines;
}

QStringList persistedLines(const Persistent &object) {
  QStringList lines = tableLines(object);
  lines.removeIf([](const QString &line) { return line.endsWith(QLatin1String(" OBJECT")); });
  return lines;
}

// One line per property element of a written field element, in document order.
QStringList elementLines(const XmlElement &element) {
  QStringList lines;
  for (const XmlElement &property : element.children)
    lines << QStringLiteral("  %1 %2").arg(property.name, property.attribute(QStringLiteral("TYPE")));
  return lines;
}

const XmlElement *findElement(const XmlElement &parent, const QString &name) {
  for (const XmlElement &child : parent.children) {
    if (child.name == name) return &child;
    if (const XmlElement *found = findElement(child, name)) return found;
  }
  return nullptr;
}

QString readGolden() {
  QFile file(QStringLiteral(OP_TEST_DATA_DIR "/property_order.txt"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestPropertyOrder : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    registerFieldKinds();
    setDesignMode(true);
  }

  // The published properties of the document and of every field kind, names and kinds in order, are the
  // stored form of templates: they never change. A field of each kind written into a document stores exactly
  // the persisted ones, in that order.
  void everyKindKeepsItsStoredProperties() {
    TEditPanels document;
    QStringList listing{QStringLiteral("TEditPanels")};
    listing << tableLines(document);
    QList<QelField *> fields;
    for (const QString &className : ClassRegistry::instance().classNames()) {
      QelField *field = ClassRegistry::instance().create(className, &document);
      QVERIFY2(field, qPrintable(className));
      fields << field;
      auto *element = dynamic_cast<QelElementField *>(field);
      if (!element) {
        listing << className + QStringLiteral(" (not stored)");
        continue;
      }
      listing << className << tableLines(*element->designObject());
    }
    const QString actual = listing.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (actual != readGolden()) qInfo().noquote() << "property tables now read:\n" + actual;
    QCOMPARE(actual.split(QLatin1Char('\n')), readGolden().split(QLatin1Char('\n')));

    const XmlDocument xml = parseXml(writeDocumentOnSkeleton(document, kDocumentSkeleton));
    int written = 0;
    for (QelField *field : fields) {
      auto *stored = dynamic_cast<QelElementField *>(field);
      const XmlElement *element = stored ? findElement(xml.root, field->className()) : nullptr;
      if (!element) continue;  // kinds the document does not store
      ++written;
      QCOMPARE(elementLines(*element), persistedLines(*stored->designObject()));
    }
    QVERIFY(written >= fields.size() - 2);
    qDeleteAll(fields);
  }
};

QTEST_MAIN(TestPropertyOrder)
#include "tst_property_order.moc"

/*
 * Copies selected fields to the system clipboard as XML text and builds new fields from that text
 * when pasting. writeFieldsText writes a "Root" element holding one class-marked "TEditPanels"
 * element, with one class-marked child per field that carries its properties and its data binding
 * as attributes. copiedElements reads those children back. pasteFieldsText gives each field a
 * fresh identity, creates every control, redirects links, and only then applies properties,
 * bindings and the offset. DesignClipboard remembers the last text it pasted and how many times,
 * so that repeated pastes are spread out in a cascade.
 */
#include "designer/design_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QMimeData>

#include "core/ids.h"
#include "designer/design_geometry.h"
#include "designer/design_panel.h"
#include "document/control_registry.h"
#include "document/designed.h"
#include "document/document_error.h"
#include "document/document_markers.h"
#include "document/document_reader.h"
#include "document/document_writer.h"
#include "document/field.h"
#include "document/interfaces.h"
#include "document/xml_tree.h"

namespace op {

namespace {

// Property elements are matched to this name ignoring case (see relink).
const QString kLinkProperty = QStringLiteral("DateLinkId");

// Identities are compared ignoring surrounding spaces and case, so " ab1 " and "AB1" give the same
// hash key.
QString identityKey(const QString &id) {
  return id.trimmed().toUpper();
}

bool isClassElement(const XmlElement &element) {
  return element.attribute(markers::type()) == markers::classMarker();
}

// The field elements of a copied-fields text; none when it does not parse or holds something else.
QList<XmlElement> copiedElements(const QString &text) {
  // Blank text returns before the parser is called, so an empty clipboard never throws.
  if (text.trimmed().isEmpty()) return {};
  XmlDocument xml;
  try {
    xml = parseXml(text);
  } catch (const DocumentError &) {
    return {};
  }
  // Only the first child of the root counts, and it must carry the class marker. Its children
  // without the marker are skipped, and any later root children are ignored.
  if (!xml.hasRoot || xml.root.children.isEmpty() || !isClassElement(xml.root.children.first())) return {};
  QList<XmlElement> fields;
  for (const XmlElement &child : xml.root.children.first().children)
    if (isClassElement(child)) fields << child;
  return fields;
}

// Points each link at the copy of its target, or at nothing when the target was not copied.
void relink(XmlElement &element, const QHash<QString, QString> &freshIds) {
  for (XmlElement &property : element.children) {
    if (property.name.compare(kLinkProperty, Qt::CaseInsensitive) != 0) continue;
    // A link whose target was not copied is not in freshIds, so value() returns an empty string
    // and the link is cleared.
    property.setAttribute(markers::value(), freshIds.value(identityKey(property.attribute(markers::value()))));
  }
}

// A field's data binding travels as attributes of its element: the template document itself has no place
// for it (the template keeps bindings in its settings document, under the field's identity).
const QString kBindType = QStringLiteral("BindType"), kBindName = QStringLiteral("BindName"),
              kBindTable = QStringLiteral("BindTable"), kBindHelpName = QStringLiteral("BindHelpName");

// Null when the field's property object does not offer the binding capability, and then no binding
// is written or read.
IQELDataBind *dataBindOf(QelElementField &field) {
  return query<IQELDataBind>(field.designObject());
}

void writeBinding(QelElementField &field, XmlElement &element) {
  const IQELDataBind *bind = dataBindOf(field);
  if (!bind) return;
  // The type is stored as decimal text; readBinding parses it back with toInt.
  element.setAttribute(kBindType, QString::number(bind->GetBindType()));
  element.setAttribute(kBindName, bind->GetBindName());
  element.setAttribute(kBindTable, bind->GetBindTable());
  element.setAttribute(kBindHelpName, bind->GetBindHelpText());
}

void readBinding(const XmlElement &element, QelElementField &field) {
  IQELDataBind *bind = dataBindOf(field);
  bool ok = false;
  const int type = element.attribute(kBindType).toInt(&ok);
  // A missing or non-numeric BindType means the element carries no binding, so the field keeps its
  // defaults.
  if (!bind || !ok) return;
  try {
    bind->SetBindType(type);
    bind->SetBindName(element.attribute(kBindName));
    bind->SetBindTable(element.attribute(kBindTable));
    bind->SetBindHelpText(element.attribute(kBindHelpName));
  } catch (const std::exception &) {
    // a binding the field cannot take leaves it unbound, as a field read from a template would be
  }
}

}  // namespace

QString writeFieldsText(const QList<QelField *> &fields) {
  XmlDocument xml;
  xml.version = QStringLiteral("1.0");
  xml.encoding = QStringLiteral("UTF-8");
  xml.hasRoot = true;
  xml.root.name = QStringLiteral("Root");
  XmlElement &panels = xml.root.appendChild(QStringLiteral("TEditPanels"));
  panels.setAttribute(markers::type(), markers::classMarker());
  for (QelField *field : fields) {
    // Fields that are not element fields are skipped, so the text may hold fewer elements than
    // were selected.
    auto *element = dynamic_cast<QelElementField *>(field);
    if (!element) continue;
    // The element is named after the field's class, and pasting creates the control from this
    // name.
    XmlElement &fieldElement = panels.appendChild(field->className());
    fieldElement.setAttribute(markers::type(), markers::classMarker());
    writeProperties(*element->designObject(), fieldElement);
    writeBinding(*element, fieldElement);
  }
  return serializeXml(xml);
}

bool copiedFieldsPresent(const QString &text) {
  const ControlRegistry &live = currentRegistry();
  for (const XmlElement &element : copiedElements(text)) {
    // Elements with blank identities are never looked up, so they never count as present.
    const QString id = readFieldIdentity(element).trimmed();
    if (!id.isEmpty() && live.findById(id)) return true;
  }
  return false;
}

QList<QWidget *> pasteFieldsText(TQELDesignPanel &panel, const QString &text, QPoint offset) {
  QList<XmlElement> elements = copiedElements(text);
  QHash<QString, QString> freshIds;
  for (const XmlElement &element : elements) {
    const QString id = readFieldIdentity(element);
    if (!id.trimmed().isEmpty()) freshIds.insert(identityKey(id), getId());
  }
  // First every field with its fresh identity, so that links among the copies find their targets.
  struct Made {
    QelElementField *field;
    QWidget *widget;
    const XmlElement *element;
  };
  QList<Made> made;
  for (XmlElement &element : elements) {
    // The candidate name comes from the element's class name, and names already in use on the
    // panel are skipped.
    const QString name = uniqueComponentName(element.name, [&panel](const QString &n) { return panel.nameInUse(n); });
    QWidget *widget = panel.createControl(element.name, name, &panel);
    auto *field = dynamic_cast<QelElementField *>(TQELDesignPanel::fieldOf(widget));
    // A class that does not yield an element field is destroyed again and dropped, so the result
    // can be shorter than the text.
    if (!field) {
      panel.destroyControl(widget);
      continue;
    }
    // An element without an identity still gets a new identity from getId().
    field->setId(freshIds.value(identityKey(readFieldIdentity(element)), getId()));
    // Links are rewritten before any properties are applied, so the applied values already point
    // at the copies.
    relink(element, freshIds);
    made.append({field, widget, &element});
  }
  QList<QWidget *> widgets;
  for (const Made &m : made) {
    applyProperties(*m.element, *m.field->designObject(), false);
    readBinding(*m.element, *m.field);
    // The offset is added to the geometry the field has after its properties are applied.
    m.field->setGeometry(m.field->geometry().translated(offset));
    emit m.field->changed();
    widgets << m.widget;
  }
  return widgets;
}

bool DesignClipboard::copy(TQELDesignPanel &panel) {
  const QList<QelField *> fields = panel.selectedFields();
  if (fields.isEmpty()) return false;
  // setMimeData hands ownership of the data to the clipboard, so it is not deleted here.
  auto *data = new QMimeData;
  data->setData(QString::fromLatin1(kFieldsMimeType), writeFieldsText(fields).toUtf8());
  QApplication::clipboard()->setMimeData(data);
  return true;
}

QList<QWidget *> DesignClipboard::paste(TQELDesignPanel &panel) {
  const QMimeData *data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(QString::fromLatin1(kFieldsMimeType))) return {};
  const QString text = QString::fromUtf8(data->data(QString::fromLatin1(kFieldsMimeType)));
  // A different text starts the cascade count again.
  if (text != lastText_) pastes_ = 0;
  lastText_ = text;
  // With kStep 8, the first paste of the same text while its originals exist is shifted by (8, 8),
  // the next by (16, 16). When no original is present, the shift is 0 and the count stays.
  const int shift = copiedFieldsPresent(text) ? kStep * ++pastes_ : 0;
  const QList<QWidget *> widgets = pasteFieldsText(panel, text, QPoint(shift, shift));
  // The fields just pasted replace the selection.
  panel.surface().setSelected(widgets);
  return widgets;
}

}  // namespace op

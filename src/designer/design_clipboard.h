#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QMimeData;

namespace op {

class QelField;
class TQELDesignPanel;

// Format of copied fields on the system clipboard: the template document form of the fields.
inline constexpr const char *kFieldsMimeType = "application/x-overprint-fields";

// The document form of `fields` (their properties as a template stores them, in the given order), each
// with its data binding.
QString writeFieldsText(const QList<QelField *> &fields);

// Builds the fields of `text` on the panel's document with their properties and data bindings: each gets a
// fresh identity and keeps its stored name only when no other field has it (otherwise the surface's next
// free name); links to fields that were not copied are dropped, links among the copied fields follow the
// copies. Every field is moved by `offset`. Returns the new fields' widgets; none for a text that is not copied fields.
QList<QWidget *> pasteFieldsText(TQELDesignPanel &panel, const QString &text, QPoint offset);

// True when a field of the live registry has the identity of one of the fields in `text`.
bool copiedFieldsPresent(const QString &text);

// Copying, cutting and pasting selected fields through the system clipboard. Pasting again the same
// copied fields next to their originals moves each paste a step further, so copies never hide each other.
class DesignClipboard {
 public:
  static constexpr int kStep = 8;

  // False when nothing is selected.
  bool copy(TQELDesignPanel &panel);
  // The new fields, selected on the surface; none when the clipboard holds no copied fields.
  QList<QWidget *> paste(TQELDesignPanel &panel);

 private:
  QString lastText_;
  int pastes_ = 0;
};

}  // namespace op

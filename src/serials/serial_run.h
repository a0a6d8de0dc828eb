#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "controls/serial_compose.h"

namespace op {

class BlockDrawStore;
class TCustomProductSerial;
class TEditPanels;
struct PrintEnvironment;

// Composes every product serial of `document` for the screen; the first failure's message, empty when none.
QString composeSerialFields(const TEditPanels &document);

// Numbering during a print run: every copy composes the template's product serials when it is printed, so
// counters that advance on every print give each copy a number of its own. Numbers taken by copies that
// were never printed are counted as skipped and reported by the run.
class SerialRun {
 public:
  // The product serials of `document` (none for nullptr).
  explicit SerialRun(const TEditPanels *document);
  ~SerialRun();

  bool active() const { return !serials_.isEmpty(); }

  // For a run whose copies all go into one document and count only once it is finished: exactly `copies`
  // copies will be composed, so the counters that advance on every print hand out their numbers in blocks
  // (see BlockDrawStore). Numbers taken ahead and never drawn are skipped when the document ends.
  void expectCopies(int copies);

  // Composes every product serial for one copy. False with the reason in `error` (a counter outside its
  // range, a database failure); numbers already taken by this copy are skipped.
  bool composeCopy(QString &error);
  // The copy that composed last was printed (into the open document) or not.
  void copyDone(bool printed);
  // The open document reached the printer: its copies' numbers are used. Or it never did: they are skipped.
  void documentFinished();
  void documentFailed();

  QList<DrawnNumber> used() const { return used_; }
  QList<DrawnNumber> skipped() const { return skipped_; }
  // "已取号但没有打印的流水号: …" listing the skipped numbers by counter; empty when none.
  QString skippedMessage() const;

  // Hooks composeCopy and copyDone into `env`. With `ownDocuments` every printed copy is a finished
  // document of its own; otherwise the caller calls documentFinished or documentFailed. `report` gets the
  // reason a copy could not be composed.
  void attach(PrintEnvironment &env, bool ownDocuments, std::function<void(const QString &)> report);

 private:
  SerialStore *store() const;
  void skipUndrawn();

  QList<TCustomProductSerial *> serials_;
  std::unique_ptr<BlockDrawStore> blocks_;
  QList<DrawnNumber> pending_;     // taken by the copy being printed
  QList<DrawnNumber> inDocument_;  // printed into the open document
  QList<DrawnNumber> used_;
  QList<DrawnNumber> skipped_;
};

}  // namespace op

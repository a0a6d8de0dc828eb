#pragma once

#include <QDate>

#include "controls/edit.h"
#include "controls/serial_compose.h"
#include "controls/serial_interfaces.h"
#include "controls/serial_setting.h"

namespace op {

// Product serial: a read-only text edit whose text is composed from its parts (dates, a dictionary entry,
// an entered integer, counters). Every new text is pushed to the fields that follow it (a barcode).
class TCustomProductSerial : public TPCostomEdit {
  Q_OBJECT

 public:
  explicit TCustomProductSerial(QObject *owner = nullptr);

  QString displayName() const override { return QStringLiteral("产品编号组件"); }

  SerialSetting &setting() { return setting_; }
  const SerialSetting &setting() const { return setting_; }
  // Caption of the run-time settings group; the display name when empty.
  QString serialName;
  // The date the operator picked, for date parts that use one (today at creation).
  QDate userInputDate = QDate::currentDate();

  // Composes the text for the screen (counters show the number the next copy gets). False when the
  // database failed; the message is in lastError() and the text stays as it was.
  bool compose();
  // Composes the text of one copy: counters that advance on every print take their number now. Throws
  // DbError or SerialRangeError; the numbers taken before a failure are in `drawn`.
  void composeForPrint(QList<DrawnNumber> &drawn);
  // The same through `store` instead of the installed one.
  void composeForPrint(QList<DrawnNumber> &drawn, SerialStore &store);
  QString lastError() const { return lastError_; }

  // Part i's run-time value (entered integer, chosen dictionary entry) set from the panels.
  void setRunValue(int index, qint32 value);

 protected:
  std::unique_ptr<TQelBaseDesigned> createDesign() override;

 private:
  SerialComposeContext context(bool forPrint) const;

  SerialSetting setting_;
  QString lastError_;
};

// The registered product serial.
class TProductSerial : public TCustomProductSerial {
  Q_OBJECT

 public:
  using TCustomProductSerial::TCustomProductSerial;
};

// Property object of the product serial: the edit's properties, the parts block and the group caption.
class TProductSerialDesigned : public TPEditDesigned, public IQELSerialDesign, public IQelQueryPrintInfo {
 public:
  explicit TProductSerialDesigned(TCustomProductSerial &serial);

  const PropertyTable &publishedProperties() const override;

  QString ProductSerialSetting() const { return serial_.setting().toText(); }
  void SetProductSerialSetting(const QString &text);
  QString SerialName() const { return serial_.serialName; }
  void SetSerialName(const QString &name) { serial_.serialName = name; }

  // IQELSerialDesign
  void SetSerialCount(int count) override { serial_.setting().setCount(count); }
  int GetSerialCount() const override { return serial_.setting().count(); }
  SerialPart GetSerialItem(int index) const override { return serial_.setting().part(index); }
  void SetSerialItem(int index, const SerialPart &part) override { serial_.setting().setPart(index, part); }
  void ComposeText() override { serial_.compose(); }
  // IQelQueryPrintInfo
  bool QueryPrintInfo(QString &message) override;

 private:
  TCustomProductSerial &serial_;
};

// Operator serial: the operator's print code padded with zeros, followed by the data of a dictionary entry
// the operator chooses at run time.
class TCustomOpSerial : public TPCostomEdit {
  Q_OBJECT

 public:
  explicit TCustomOpSerial(QObject *owner = nullptr);

  QString displayName() const override { return QStringLiteral("操作员编号组件"); }

  int maxOpidLen = 3;
  QString serialName;

  // The text for a chosen entry: the print code left-padded with "0" to maxOpidLen, then `entryData`.
  QString textFor(const QString &printCode, const QString &entryData) const;
  // Chooses an entry: the current operator's code and the entry's data become the text.
  void chooseEntry(const QString &entryData);

 protected:
  std::unique_ptr<TQelBaseDesigned> createDesign() override;
};

class TOpSerial : public TCustomOpSerial {
  Q_OBJECT

 public:
  using TCustomOpSerial::TCustomOpSerial;
};

class TOpSerialDesigned : public TPEditDesigned {
 public:
  explicit TOpSerialDesigned(TCustomOpSerial &serial);

  const PropertyTable &publishedProperties() const override;

  int MaxOpidLen() const { return serial_.maxOpidLen; }
  void SetMaxOpidLen(int length) { serial_.maxOpidLen = length; }
  QString SerialName() const { return serial_.serialName; }
  void SetSerialName(const QString &name) { serial_.serialName = name; }

 private:
  TCustomOpSerial &serial_;
};

// Registers TProductSerial and TOpSerial in the class-name registry.
void registerSerialClasses();

}  // namespace op

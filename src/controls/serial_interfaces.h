#pragma once

#include <QString>

// Capabilities of the serial-number fields, asked for with query<T>() on a field's property object.
namespace op {

class SerialSetting;
struct SerialPart;

// The parts of a product serial, for the designer's serial page and the run-time panels.
class IQELSerialDesign {
 public:
  virtual ~IQELSerialDesign() = default;
  // Resizes the part list; old parts survive up to the new count, new parts are empty.
  virtual void SetSerialCount(int count) = 0;
  virtual int GetSerialCount() const = 0;
  // A copy of part `index` (0 to count - 1).
  virtual SerialPart GetSerialItem(int index) const = 0;
  // Writes part `index`; other indexes change nothing.
  virtual void SetSerialItem(int index, const SerialPart &part) = 0;
  // Composes the text again from the parts.
  virtual void ComposeText() = 0;
};

// The counters' range check before a print.
class IQelQueryPrintInfo {
 public:
  virtual ~IQelQueryPrintInfo() = default;
  // True when every counter with a range is within it; else false with the explanation in `message`.
  virtual bool QueryPrintInfo(QString &message) = 0;
};

}  // namespace op

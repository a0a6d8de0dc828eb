#pragma once

#include <QByteArray>
#include <QString>

// The parts of a product serial as one binary block: a 16-byte head (version, head length, data length,
// part count, each a little-endian 32-bit integer) followed by one 683-byte record per part. Template
// documents carry the block as Base64 text, so the layout is kept byte for byte.
namespace op {

// What a part contributes to the serial.
enum class SerialPartKind : quint8 {
  None = 0,
  ShortDate = 1,       // mmdd
  Date = 2,            // yymmdd
  LongDate = 3,        // yyyymmdd
  Dictionary = 4,      // the data of a dictionary entry
  EnteredInteger = 6,  // a whole number the operator enters
  Counter = 8,         // one of the ten database counters
};

// What a date change does to the counter a date part names (when that counter has no range).
enum class SerialDateAction : quint8 { Nothing = 0, Advance = 1, Restart = 2 };

// One part record, field by field.
struct SerialPart {
  static constexpr int kSize = 683;
  static constexpr int kDirIdCapacity = 72;
  static constexpr int kNameCapacity = 50;

  SerialPartKind kind = SerialPartKind::None;
  qint32 counter = 0;   // counter number 0-9
  QString dictDirId;    // dictionary of a dictionary part
  qint32 runValue = 0;  // chosen dictionary entry ID, or the entered integer
  QString name;         // shown on the run-time controls
  qint32 displayLength = 0;
  qint32 minimum = 0;
  qint32 maximum = 0;
  SerialDateAction dateAction = SerialDateAction::Nothing;
  qint32 resetCounter = 0;  // date and dictionary parts: the counter a change resets
  bool loadLastValue = false;
  qint32 valueSlot = 0;  // storage number of the last entered integer
  bool advanceOnPrint = false;
  bool hasRange = false;
  bool compareDate = false;  // compare with the last stored date and act on a change
  bool pickedDate = false;   // the operator picks the date instead of today
  qint32 dateSlot = 0;       // storage number of the last date
  bool perOperator = false;  // the entered integer is kept per operator
  bool addDays = false;
  qint32 days = 0;

  bool isDate() const {
    return kind == SerialPartKind::ShortDate || kind == SerialPartKind::Date || kind == SerialPartKind::LongDate;
  }

  // Reads the record at `bytes`, which must hold kSize bytes; short strings are clamped to their capacity.
  static SerialPart fromRecord(const char *bytes);
  // The record: every field in place, every other byte zero.
  QByteArray toRecord() const;

  bool operator==(const SerialPart &) const = default;
};

// The whole block. A block whose size does not fit the layout is refused and leaves the serial without parts.
class SerialSetting {
 public:
  static constexpr int kHeadSize = 16;
  static constexpr int kVersion = 1;

  // Takes the block when it holds more than the head and whole part records; false leaves no parts.
  bool setBytes(const QByteArray &block);
  QByteArray bytes() const { return block_; }
  // The block as Base64 text (the published property) and back; text that is not a valid block gives no parts.
  QString toText() const;
  bool setText(const QString &text);

  // The number of parts, counted from the block's length.
  int count() const;
  // Resizes to `count` parts: the old bytes are kept up to the new length, new parts are zero.
  void setCount(int count);
  // A copy of part `index`; a zero part for an index out of range.
  SerialPart part(int index) const;
  // Writes part `index`; other indexes change nothing.
  void setPart(int index, const SerialPart &part);

 private:
  void writeHead();

  QByteArray block_;
};

}  // namespace op

/*
 * Converts serial parts between the SerialPart struct and fixed-offset binary records, and keeps
 * the whole block in SerialSetting. The part count is not kept apart from the block: it follows
 * from the block's length. For that reason setBytes refuses sizes that do not fit, and setCount
 * rewrites the head after every resize. part and setPart read and write one record in place at its
 * offset.
 */
#include "controls/serial_setting.h"

#include "core/base64.h"
#include "core/binaryfields.h"

namespace op {

namespace {

// Offsets within a part record.
enum Offset : int {
  // Each field sits at a fixed byte offset of the 683-byte record. The last field ends at byte
  // 177, so toRecord leaves every byte after it zero.
  kKind = 0,
  kCounter = 1,
  kDirId = 5,
  kRunValue = 78,
  kName = 90,
  kDisplayLength = 141,
  kMinimum = 145,
  kMaximum = 149,
  kDateAction = 153,
  kResetCounter = 154,
  kLoadLast = 158,
  kValueSlot = 159,
  kAdvance = 163,
  kHasRange = 164,
  kCompareDate = 165,
  kPickedDate = 166,
  kDateSlot = 167,
  kPerOperator = 171,
  kAddDays = 172,
  kDays = 173,
};

// Any nonzero byte reads as true; putFlag writes 1 or 0.
bool flag(const char *bytes, int offset) {
  return binary::get<quint8>(bytes, offset) != 0;
}
void putFlag(char *bytes, int offset, bool on) {
  binary::put<quint8>(bytes, offset, on ? 1 : 0);
}

}  // namespace

SerialPart SerialPart::fromRecord(const char *bytes) {
  SerialPart p;
  p.kind = SerialPartKind(binary::get<quint8>(bytes, kKind));
  p.counter = binary::get<qint32>(bytes, kCounter);
  p.dictDirId = binary::getShortString(bytes, kDirId, kDirIdCapacity);
  p.runValue = binary::get<qint32>(bytes, kRunValue);
  p.name = binary::getShortString(bytes, kName, kNameCapacity);
  p.displayLength = binary::get<qint32>(bytes, kDisplayLength);
  p.minimum = binary::get<qint32>(bytes, kMinimum);
  p.maximum = binary::get<qint32>(bytes, kMaximum);
  p.dateAction = SerialDateAction(binary::get<quint8>(bytes, kDateAction));
  p.resetCounter = binary::get<qint32>(bytes, kResetCounter);
  p.loadLastValue = flag(bytes, kLoadLast);
  p.valueSlot = binary::get<qint32>(bytes, kValueSlot);
  p.advanceOnPrint = flag(bytes, kAdvance);
  p.hasRange = flag(bytes, kHasRange);
  p.compareDate = flag(bytes, kCompareDate);
  p.pickedDate = flag(bytes, kPickedDate);
  p.dateSlot = binary::get<qint32>(bytes, kDateSlot);
  p.perOperator = flag(bytes, kPerOperator);
  p.addDays = flag(bytes, kAddDays);
  p.days = binary::get<qint32>(bytes, kDays);
  return p;
}

QByteArray SerialPart::toRecord() const {
  QByteArray record(kSize, '\0');
  char *bytes = record.data();
  binary::put<quint8>(bytes, kKind, quint8(kind));
  binary::put<qint32>(bytes, kCounter, counter);
  binary::putShortString(bytes, kDirId, kDirIdCapacity, dictDirId);
  binary::put<qint32>(bytes, kRunValue, runValue);
  binary::putShortString(bytes, kName, kNameCapacity, name);
  binary::put<qint32>(bytes, kDisplayLength, displayLength);
  binary::put<qint32>(bytes, kMinimum, minimum);
  binary::put<qint32>(bytes, kMaximum, maximum);
  binary::put<quint8>(bytes, kDateAction, quint8(dateAction));
  binary::put<qint32>(bytes, kResetCounter, resetCounter);
  putFlag(bytes, kLoadLast, loadLastValue);
  binary::put<qint32>(bytes, kValueSlot, valueSlot);
  putFlag(bytes, kAdvance, advanceOnPrint);
  putFlag(bytes, kHasRange, hasRange);
  putFlag(bytes, kCompareDate, compareDate);
  putFlag(bytes, kPickedDate, pickedDate);
  binary::put<qint32>(bytes, kDateSlot, dateSlot);
  putFlag(bytes, kPerOperator, perOperator);
  putFlag(bytes, kAddDays, addDays);
  binary::put<qint32>(bytes, kDays, days);
  return record;
}

bool SerialSetting::setBytes(const QByteArray &block) {
  // The block needs more than the 16-byte head plus whole records: 16 bytes is refused, 699 (one
  // part) is accepted, 700 is refused. A refused block is cleared, so count() becomes 0.
  const bool fits = block.size() > kHeadSize && (block.size() - kHeadSize) % SerialPart::kSize == 0;
  block_ = fits ? block : QByteArray();
  return fits;
}

QString SerialSetting::toText() const {
  // Base64 text is ASCII, so Latin-1 converts it without loss.
  return QString::fromLatin1(base64::encode(block_, base64::Slash::Keep));
}

bool SerialSetting::setText(const QString &text) {
  return setBytes(base64::decode(text.toLatin1(), base64::Slash::Keep));
}

int SerialSetting::count() const {
  // Example: 16 + 2 × 683 = 1382 bytes gives 2 parts.
  if (block_.size() <= kHeadSize) return 0;
  return int((block_.size() - kHeadSize) / SerialPart::kSize);
}

void SerialSetting::setCount(int count) {
  // Zero or a negative count drops the head too, leaving an empty block rather than a 16-byte head
  // with no parts.
  if (count <= 0) {
    block_.clear();
    return;
  }
  const qsizetype oldSize = block_.size();
  const qsizetype newSize = kHeadSize + qsizetype(count) * SerialPart::kSize;
  block_.resize(newSize);
  // QByteArray::resize leaves grown bytes unspecified, so this fill is what makes new parts zero
  // records.
  if (newSize > oldSize) std::fill(block_.begin() + oldSize, block_.end(), '\0');
  writeHead();
}

void SerialSetting::writeHead() {
  char *head = block_.data();
  // The version is written only into a zero head: a newly grown block gets kVersion, while a
  // loaded block keeps its own version.
  if (binary::get<qint32>(head, 0) == 0) binary::put<qint32>(head, 0, kVersion);
  binary::put<qint32>(head, 4, kHeadSize);
  // Data length and count follow the current length: 3 parts give 2049 and 3.
  binary::put<qint32>(head, 8, qint32(count()) * SerialPart::kSize);
  binary::put<qint32>(head, 12, qint32(count()));
}

SerialPart SerialSetting::part(int index) const {
  if (index < 0 || index >= count()) return {};
  return SerialPart::fromRecord(block_.constData() + kHeadSize + qsizetype(index) * SerialPart::kSize);
}

void SerialSetting::setPart(int index, const SerialPart &part) {
  if (index < 0 || index >= count()) return;
  const QByteArray record = part.toRecord();
  // Copies all 683 record bytes over the old ones, so fields that toRecord does not set are zeroed
  // in the block as well.
  std::copy(record.begin(), record.end(), block_.begin() + kHeadSize + qsizetype(index) * SerialPart::kSize);
}

}  // namespace op

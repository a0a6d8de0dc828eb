/*
 * Wraps one prepared Firebird statement of a Database. Named parameters in the SQL are translated
 * to markers and values are bound by upper-cased name; each run prepares on demand, builds an
 * input message, then either opens a cursor or executes once. buildInput takes the engine's
 * declared input metadata and retypes each parameter to match its bound QVariant, writing blob
 * parameters that do not fit inline through writeBlob. Results land in row_, which value decodes
 * per column type, and next walks the cursor or hands out the single row of an execute with
 * output. detach drops the engine handles and the database, after which prepare throws.
 */
#include "storage/statement.h"

#include <cmath>
#include <cstring>

#include "storage/blobio.h"
#include "storage/database.h"
#include "storage/fbapi.h"
#include "storage/sqlparameters.h"

namespace op {

using Firebird::IMessageMetadata;
using Firebird::IStatement;

namespace {

// These are engine character set ids: 0 marks raw bytes and 4 UTF-8. Id 3 is decoded as UTF-8 too.
constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetUtf8 = 4;
// The longest text a VARCHAR parameter carries: its length travels in 16 bits and the engine stops at 32765.
constexpr qsizetype kMaxVaryingBytes = Statement::InlineBlobBytes;

// Keys are trimmed, lose one leading colon and are upper-cased, so bind(":title") and
// bind("TITLE") fill the same parameter. markers_ must hold names in this form for buildInput and
// hasParameter to find them.
QString parameterKey(const QString &name) {
  QString key = name.trimmed();
  if (key.startsWith(u':')) key.remove(0, 1);
  return key.toUpper();
}

// memcpy moves the bytes in or out of the message at any offset, with no alignment needed.
template <class T>
void store(QByteArray &buffer, unsigned offset, T value) {
  std::memcpy(buffer.data() + offset, &value, sizeof value);
}

template <class T>
T load(const unsigned char *data, unsigned offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

// Bytes per character of a text column in the given character set, for cutting the padding of CHAR.
int bytesPerCharacter(unsigned charset) {
  switch (charset) {
    case CharsetUtf8:
      return 4;
    case 3:
      return 3;  // UNICODE_FSS
    default:
      return 1;
  }
}

QString decodeText(const char *data, unsigned length, unsigned charset) {
  if (charset == CharsetUtf8 || charset == 3) return QString::fromUtf8(data, length);
  return QString::fromLatin1(data, length);
}

ISC_TIMESTAMP encodeTimestamp(const QDate &date, const QTime &time) {
  ISC_TIMESTAMP stamp;
  stamp.timestamp_date = fb::util()->encodeDate(date.year(), date.month(), date.day());
  // QTime milliseconds become the engine's fractions of a tenth of a millisecond, so 250 ms is
  // stored as 2500; decodeTime divides by 10 again.
  stamp.timestamp_time = fb::util()->encodeTime(time.hour(), time.minute(), time.second(), time.msec() * 10);
  return stamp;
}

QDate decodeDate(ISC_DATE value) {
  unsigned year, month, day;
  fb::util()->decodeDate(value, &year, &month, &day);
  return QDate(int(year), int(month), int(day));
}

QTime decodeTime(ISC_TIME value) {
  unsigned hours, minutes, seconds, fractions;
  fb::util()->decodeTime(value, &hours, &minutes, &seconds, &fractions);
  return QTime(int(hours), int(minutes), int(seconds), int(fractions / 10));
}

// A non-zero scale turns the stored integer into a double: 12345 with scale -2 gives 123.45.
QVariant scaled(qint64 value, int scale, QMetaType::Type plainType) {
  if (scale == 0) return plainType == QMetaType::Int ? QVariant(int(value)) : QVariant(value);
  return double(value) * std::pow(10.0, scale);
}

// A text for a text blob parameter of the database's character set travels in the message as VARCHAR and
// the engine makes the blob from it: the same bytes stored, without the exchanges of creating and closing a
// blob on a server. Longer texts, binary blobs and other character sets are written as blobs.
bool inlineTextBlob(const QVariant &value, Firebird::IMessageMetadata *declared, unsigned index, qsizetype &budget) {
  // budget is shared by all parameters of one message, and each inlined text subtracts its UTF-8
  // size. With a budget of 30000, a first text of 20000 bytes goes inline and a second of 20000 is
  // written as a real blob.
  if (value.typeId() != QMetaType::QString) return false;
  fb::Status status;
  const bool textBlob = fb::guarded(
      [&] { return declared->getSubType(&status, index) == 1 && declared->getCharSet(&status, index) == CharsetUtf8; });
  if (!textBlob) return false;
  const qsizetype bytes = value.toString().toUtf8().size();
  if (bytes > budget) return false;
  budget -= bytes;
  return true;
}

bool isTextValue(const QVariant &value) {
  return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

QByteArray contentBytes(const QVariant &value) {
  return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
}

}  // namespace

// Registers with the database before setSql; nothing is prepared until the first run.
Statement::Statement(Database &database, const QString &sql) : database_(&database) {
  database_->registerStatement(this);
  setSql(sql);
}

Statement::~Statement() {
  releasePrepared();
  if (database_) database_->unregisterStatement(this);
}

// Changing the text drops the prepared statement, every binding and the column names, so values
// must be bound again afterwards.
void Statement::setSql(const QString &sql) {
  releasePrepared();
  sql_ = sql;
  const TranslatedSql translated = translateNamedParameters(sql);
  translated_ = translated.text;
  markers_ = translated.markers;
  bound_.clear();
  fieldNames_.clear();
  fieldIndex_.clear();
  rowsAffected_ = 0;
  rowsAffectedPending_ = false;
}

void Statement::bind(const QString &name, const QVariant &value) {
  bound_.insert(parameterKey(name), BoundValue{value, false});
}

void Statement::bindBlobText(const QString &name, const QString &text) {
  bound_.insert(parameterKey(name), BoundValue{text, true});
}

void Statement::bindValues(const QVariantMap &values) {
  for (auto it = values.begin(); it != values.end(); ++it) bind(it.key(), it.value());
}

bool Statement::hasParameter(const QString &name) const {
  return markers_.contains(parameterKey(name));
}

void Statement::prepare() {
  // Returns at once when already prepared, so later runs reuse the handle and only rebuild the
  // input message.
  if (statement_) return;
  if (!database_) throw DbError(QStringLiteral("数据库连接已关闭"));
  if (translated_.trimmed().isEmpty()) throw DbError(QStringLiteral("SQL 语句为空"));
  fb::Status status;
  const QByteArray text = translated_.toUtf8();
  fb::guarded([&] {
    statement_ =
        database_->attachment()->prepare(&status, database_->transaction(), unsigned(text.size()), text.constData(),
                                         SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    outputMetadata_ = statement_->getOutputMetadata(&status);
  });
  readColumns();
}

// Names come from the column aliases. When two columns share an upper-cased alias, the first keeps
// the name lookup and the later ones can be reached by index only.
void Statement::readColumns() {
  fb::Status status;
  fieldNames_.clear();
  fieldIndex_.clear();
  const unsigned count = fb::guarded([&] { return outputMetadata_->getCount(&status); });
  for (unsigned i = 0; i < count; ++i) {
    const QString name = fb::guarded([&] { return QString::fromUtf8(outputMetadata_->getAlias(&status, i)); });
    fieldNames_ << name;
    if (!fieldIndex_.contains(name.toUpper())) fieldIndex_.insert(name.toUpper(), int(i));
  }
}

// Works in two passes. The first rebuilds the declared input metadata so that each parameter's
// type matches its bound value. The second fills a zeroed buffer at the offsets of that rebuilt
// layout.
QByteArray Statement::buildInput(IMessageMetadata *&metadata) {
  metadata = nullptr;
  if (markers_.isEmpty()) return {};
  fb::Status status;
  fb::Ref<IMessageMetadata> declared(fb::guarded([&] { return statement_->getInputMetadata(&status); }));
  fb::Ref<Firebird::IMetadataBuilder> builder;
  fb::Ref<IMessageMetadata> built;
  {
    const unsigned count = fb::guarded([&] { return declared->getCount(&status); });
    // Engine parameter i takes the value bound under markers_[i], so the counts must agree.
    if (count != unsigned(markers_.size())) throw DbError(QStringLiteral("SQL 参数个数不符: ") + sql_);
    builder.reset(fb::guarded([&] { return declared->getBuilder(&status); }));
    QVector<const BoundValue *> values(count);
    qsizetype inlineBudget = kMaxVaryingBytes;  // the whole message stays well inside the engine's limit
    for (unsigned i = 0; i < count; ++i) {
      const auto found = bound_.constFind(markers_[int(i)]);
      if (found == bound_.constEnd()) throw DbError(QStringLiteral("SQL 参数 :%1 没有赋值").arg(markers_[int(i)]));
      values[int(i)] = &found.value();
      const QVariant &value = found->value;
      // Text values are never taken as NULL, so a null QString binds as an empty string rather
      // than SQL NULL.
      if (value.isNull() && !isTextValue(value)) continue;  // NULL keeps the declared type
      // & ~1u clears the nullable flag bit of the type code.
      const unsigned declaredType = fb::guarded([&] { return declared->getType(&status, i); }) & ~1u;
      // Text for a blob parameter that does not fit inline keeps the blob type and is written with
      // writeBlob in the second pass; inline text falls to the VARCHAR case.
      const bool blobText =
          declaredType == SQL_BLOB && isTextValue(value) && !inlineTextBlob(value, declared.get(), i, inlineBudget);
      fb::guarded([&] {
        if (blobText) return;  // written as a blob below
        switch (value.typeId()) {
          case QMetaType::Bool:
            // A bool keeps a declared BOOLEAN type; for any other declared type it falls through
            // and goes as a 64-bit integer 0 or 1.
            if (declaredType == SQL_BOOLEAN) return;
            [[fallthrough]];
          case QMetaType::Int:
          case QMetaType::UInt:
          case QMetaType::LongLong:
          case QMetaType::ULongLong:
          case QMetaType::Long:
          case QMetaType::Short:
            builder->setType(&status, i, SQL_INT64);
            builder->setLength(&status, i, sizeof(qint64));
            builder->setScale(&status, i, 0);
            return;
          case QMetaType::Double:
          case QMetaType::Float:
            builder->setType(&status, i, SQL_DOUBLE);
            builder->setLength(&status, i, sizeof(double));
            builder->setScale(&status, i, 0);
            return;
          case QMetaType::QDateTime:
            builder->setType(&status, i, SQL_TIMESTAMP);
            builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
            return;
          case QMetaType::QDate:
            builder->setType(&status, i, SQL_TYPE_DATE);
            builder->setLength(&status, i, sizeof(ISC_DATE));
            return;
          case QMetaType::QTime:
            builder->setType(&status, i, SQL_TYPE_TIME);
            builder->setLength(&status, i, sizeof(ISC_TIME));
            return;
          default: {
            const QByteArray bytes = contentBytes(value);
            if (bytes.size() > kMaxVaryingBytes)
              throw DbError(QStringLiteral("SQL 参数 :%1 的文本过长: %2 字节, 最多 %3 字节")
                                .arg(markers_[int(i)])
                                .arg(bytes.size())
                                .arg(kMaxVaryingBytes));
            builder->setType(&status, i, SQL_VARYING);
            // Strings and byte arrays become VARCHAR of their exact byte size, at least 1. Byte
            // arrays carry no character set, strings carry UTF-8.
            builder->setLength(&status, i, unsigned(std::max<qsizetype>(bytes.size(), 1)));
            builder->setCharSet(&status, i, value.typeId() == QMetaType::QByteArray ? CharsetNone : CharsetUtf8);
            return;
          }
        }
      });
    }
    built.reset(fb::guarded([&] { return builder->getMetadata(&status); }));
    builder.reset();
    declared.reset();

    // Offsets and length come from the built metadata, since the types were changed from the
    // declared ones.
    QByteArray buffer(int(fb::guarded([&] { return built->getMessageLength(&status); })), '\0');
    for (unsigned i = 0; i < count; ++i) {
      const QVariant &value = values[int(i)]->value;
      const unsigned offset = fb::guarded([&] { return built->getOffset(&status, i); });
      const unsigned nullOffset = fb::guarded([&] { return built->getNullOffset(&status, i); });
      const bool isNull = value.isNull() && !isTextValue(value);
      // The null indicator is -1 for NULL and 0 otherwise; a NULL's value bytes stay zero.
      store<short>(buffer, nullOffset, isNull ? -1 : 0);
      if (isNull) continue;
      const unsigned type = fb::guarded([&] { return built->getType(&status, i); }) & ~1u;
      switch (type) {
        case SQL_BLOB:
          // The blob is created before the statement runs, and the message carries only its id.
          store<ISC_QUAD>(buffer, offset, writeBlob(*database_, contentBytes(value)));
          break;
        case SQL_BOOLEAN:
          store<unsigned char>(buffer, offset, value.toBool() ? 1 : 0);
          break;
        case SQL_INT64:
          store<qint64>(buffer, offset, value.toLongLong());
          break;
        case SQL_DOUBLE:
          store<double>(buffer, offset, value.toDouble());
          break;
        case SQL_TIMESTAMP: {
          const QDateTime stamp = value.toDateTime();
          store<ISC_TIMESTAMP>(buffer, offset, encodeTimestamp(stamp.date(), stamp.time()));
          break;
        }
        case SQL_TYPE_DATE:
          store<ISC_DATE>(buffer, offset, encodeTimestamp(value.toDate(), QTime(0, 0)).timestamp_date);
          break;
        case SQL_TYPE_TIME:
          store<ISC_TIME>(buffer, offset, encodeTimestamp(QDate(2000, 1, 1), value.toTime()).timestamp_time);
          break;
        default: {
          const QByteArray bytes = contentBytes(value);
          // VARCHAR layout: a 16-bit length followed by the bytes.
          store<unsigned short>(buffer, offset, static_cast<unsigned short>(bytes.size()));
          std::memcpy(buffer.data() + offset + sizeof(unsigned short), bytes.constData(), size_t(bytes.size()));
          break;
        }
      }
    }
    // Ownership of the built metadata passes to the caller; run() holds it in an fb::Ref.
    metadata = built.take();
    return buffer;
  }
}

void Statement::execute() {
  run(false);
}

void Statement::executeSingleton() {
  run(true);
}

// Runs the prepared statement with the bound values. A select opens a cursor, unless it is run as a
// singleton: then its one row comes back with the run, as does the row of an insert … returning.
void Statement::run(bool singleton) {
  // close first ends any cursor of an earlier run, so a reused statement can run again.
  close();
  rowsAffectedPending_ = false;
  prepare();
  IMessageMetadata *inputBuilt = nullptr;
  const QByteArray input = buildInput(inputBuilt);
  const fb::Ref<IMessageMetadata> inputMetadata(inputBuilt);
  char *message = const_cast<char *>(input.constData());
  fb::Status status;
  fb::guarded([&] {
    Firebird::ITransaction *transaction = database_->transaction();
    rowsAffected_ = 0;
    // A cursor is opened only for non-singleton runs of statements flagged as having one. Every
    // other run executes once and writes any output straight into row_.
    if (!singleton && (statement_->getFlags(&status) & IStatement::FLAG_HAS_CURSOR)) {
      cursor_ = statement_->openCursor(&status, transaction, inputMetadata.get(), message, outputMetadata_, 0);
      open_ = true;
      return;
    }
    row_ = QByteArray(int(outputMetadata_->getMessageLength(&status)), '\0');
    statement_->execute(&status, transaction, inputMetadata.get(), message, outputMetadata_, row_.data());
    if (singleton) {
      open_ = hasRow_ = true;
      return;
    }
    // The affected count is read lazily by rowsAffected, and only for plain executes.
    rowsAffectedPending_ = true;
    // A statement with output but no cursor (insert … returning) gives exactly one row.
    if (outputMetadata_->getCount(&status) > 0) open_ = singletonPending_ = true;
  });
}

// Asks the engine at most once per execute and caches the result; after a cursor or singleton run
// it stays 0.
qint64 Statement::rowsAffected() const {
  if (rowsAffectedPending_ && statement_) {
    fb::Status status;
    rowsAffected_ = fb::guarded([&] { return qint64(statement_->getAffectedRecords(&status)); });
  }
  rowsAffectedPending_ = false;
  return rowsAffected_;
}

bool Statement::next() {
  hasRow_ = false;
  // A pending row from execute is handed out once without fetching; after it, or with no cursor,
  // next returns false.
  if (singletonPending_) {
    singletonPending_ = false;
    hasRow_ = true;
    return true;
  }
  if (!cursor_) return false;
  fb::Status status;
  fb::guarded([&] {
    // Each fetch writes into a fresh zeroed buffer of the message length.
    row_ = QByteArray(int(outputMetadata_->getMessageLength(&status)), '\0');
    hasRow_ = cursor_->fetchNext(&status, row_.data()) == Firebird::IStatus::RESULT_OK;
    if (!hasRow_) {
      // The end of the rows: the engine's cursor goes, the result stays open for HasField.
      cursor_->close(&status);
      cursor_ = nullptr;
    }
  });
  return hasRow_;
}

void Statement::close() {
  if (cursor_) {
    fb::Status status;
    // If the engine's close throws an FbException, the cursor is released instead and the
    // exception goes no further; either way the pointer is cleared.
    try {
      cursor_->close(&status);
    } catch (const Firebird::FbException &) {
      cursor_->release();
    }
    cursor_ = nullptr;
  }
  open_ = hasRow_ = singletonPending_ = false;
}

void Statement::releasePrepared() {
  // The cursor is closed before the statement it belongs to is released.
  close();
  if (outputMetadata_) outputMetadata_->release();
  outputMetadata_ = nullptr;
  if (statement_) statement_->release();
  statement_ = nullptr;
}

void Statement::detach() {
  // After detach, prepare throws and the destructor no longer unregisters.
  releasePrepared();
  database_ = nullptr;
}

bool Statement::hasField(const QString &name) const {
  // False before a run and after close, even for a known column.
  return open_ && fieldIndex_.contains(name.trimmed().toUpper());
}

int Statement::columnIndex(const QString &name) const {
  const auto found = fieldIndex_.constFind(name.trimmed().toUpper());
  if (found == fieldIndex_.constEnd()) throw DbError(QStringLiteral("字段不存在: ") + name);
  return found.value();
}

const unsigned char *Statement::currentRow() const {
  // Throws unless next or a singleton run has just produced a row.
  if (!hasRow_) throw DbError(QStringLiteral("没有当前记录"));
  return reinterpret_cast<const unsigned char *>(row_.constData());
}

QVariant Statement::value(int index) const {
  const unsigned char *row = currentRow();
  if (index < 0 || index >= fieldCount()) throw DbError(QStringLiteral("字段序号越界"));
  fb::Status status;
  return fb::guarded([&]() -> QVariant {
    const unsigned i = unsigned(index);
    // A non-zero null indicator gives an empty QVariant before the type is looked at.
    if (load<short>(row, outputMetadata_->getNullOffset(&status, i)) != 0) return QVariant();
    const unsigned offset = outputMetadata_->getOffset(&status, i);
    const unsigned type = outputMetadata_->getType(&status, i) & ~1u;
    const int scale = outputMetadata_->getScale(&status, i);
    const unsigned length = outputMetadata_->getLength(&status, i);
    const unsigned charset = outputMetadata_->getCharSet(&status, i);
    const char *data = reinterpret_cast<const char *>(row + offset);
    switch (type) {
      case SQL_VARYING:
        return decodeText(data + sizeof(unsigned short), load<unsigned short>(row, offset), charset);
      case SQL_TEXT: {
        const QString padded = decodeText(data, length, charset);
        // CHAR comes back padded to its byte length. Dividing by the maximum bytes per character
        // keeps the declared character count, so a UTF-8 CHAR(10) of 40 bytes keeps 10 characters.
        return padded.left(int(length) / bytesPerCharacter(charset));
      }
      case SQL_SHORT:
        return scaled(load<short>(row, offset), scale, QMetaType::Int);
      case SQL_LONG:
        return scaled(load<int>(row, offset), scale, QMetaType::Int);
      case SQL_INT64:
        return scaled(load<qint64>(row, offset), scale, QMetaType::LongLong);
      case SQL_FLOAT:
        return double(load<float>(row, offset));
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        return load<double>(row, offset);
      case SQL_BOOLEAN:
        return load<unsigned char>(row, offset) != 0;
      case SQL_TYPE_DATE:
        return decodeDate(load<ISC_DATE>(row, offset));
      case SQL_TYPE_TIME:
        return decodeTime(load<ISC_TIME>(row, offset));
      case SQL_TIMESTAMP: {
        const auto stamp = load<ISC_TIMESTAMP>(row, offset);
        return QDateTime(decodeDate(stamp.timestamp_date), decodeTime(stamp.timestamp_time));
      }
      case SQL_BLOB: {
        // The whole blob is read with readBlob; sub-type 1 becomes a QString from UTF-8, and
        // others stay a QByteArray.
        const QByteArray bytes = readBlob(*database_, load<ISC_QUAD>(row, offset));
        if (outputMetadata_->getSubType(&status, i) == 1) return QString::fromUtf8(bytes);
        return bytes;
      }
      default:
        throw DbError(QStringLiteral("不支持的字段类型: %1").arg(type));
    }
  });
}

QVariant Statement::value(const QString &name) const {
  return value(columnIndex(name));
}
bool Statement::isNull(const QString &name) const {
  return value(name).isNull();
}
QString Statement::text(const QString &name) const {
  const QVariant v = value(name);
  // Byte arrays decode as UTF-8, so a binary blob holding text reads as text.
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}
int Statement::toInt(const QString &name) const {
  return value(name).toInt();
}
qint64 Statement::toInt64(const QString &name) const {
  return value(name).toLongLong();
}
double Statement::toDouble(const QString &name) const {
  return value(name).toDouble();
}
QDateTime Statement::toDateTime(const QString &name) const {
  return value(name).toDateTime();
}
QByteArray Statement::bytes(const QString &name) const {
  const QVariant v = value(name);
  // The counterpart of text: strings come back as UTF-8 bytes.
  return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

}  // namespace op

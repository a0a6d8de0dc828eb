/*
 * Wraps one Firebird attachment and the single transaction that every Statement on it shares,
 * started only when something needs it. The constructor checks the connection, attaches through
 * the dispatcher, starts the transaction and creates the shared statements. Statements register
 * with the Database, so ending the transaction closes their results first and the destructor can
 * detach those still held by callers. Sequence names are validated before they are formatted into
 * SQL, and each sequence's step statement is cached. Two process-wide atomics count open databases
 * and remember whether any was on a server.
 */
#include "storage/database.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>

#include "storage/fbapi.h"

namespace op {

namespace {

// The name goes into SQL text, so only a letter followed by up to 62 letters, digits or "_" passes
// after trimming and upper-casing: " gen_x " becomes "GEN_X", while "a-b" throws.
QString validatedSequenceName(const QString &name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Z][A-Z0-9_]{0,62}$"));
  const QString upper = name.trimmed().toUpper();
  if (!pattern.match(upper).hasMatch()) throw DbError(QStringLiteral("无效的序列名: ") + name);
  return upper;
}

// A local file must exist as a readable regular file: attaching never creates one, and checking first
// gives a clearer message than the engine's.
void checkLocalFile(const QString &path) {
  if (path.trimmed().isEmpty()) throw DbError(QStringLiteral("数据库文件路径为空"));
  const QFileInfo info(path);
  if (!info.exists()) throw DbError(QStringLiteral("数据库文件不存在: ") + path);
  if (!info.isFile()) throw DbError(QStringLiteral("数据库路径不是文件: ") + path);
  if (!info.isReadable()) throw DbError(QStringLiteral("数据库文件无法读取: ") + path);
}

// Lock timeout, lock conflict, shutdown or an "already opened" message all mean another program
// holds the file.
bool isInUseError(const Firebird::IStatus *status) {
  return fb::hasErrorCode(status, isc_lock_timeout) || fb::hasErrorCode(status, isc_lock_conflict) ||
         fb::hasErrorCode(status, isc_shutdown) ||
         fb::statusText(status).contains(QStringLiteral("already opened"), Qt::CaseInsensitive);
}

// What went wrong when attaching to a server, in plain words, followed by the server's own reason.
DbError serverAttachError(const Firebird::FbException &error, const DatabaseConnection &connection) {
  const Firebird::IStatus *status = error.getStatus();
  const QString address = connection.database;
  // Checked in this order: refused login, network failure, unreadable or damaged database, then
  // any other refusal.
  QString what;
  if (fb::hasErrorCode(status, isc_login))
    what = QStringLiteral("数据库服务器拒绝登录: 用户名 %1 或密码不对").arg(connection.user);
  else if (fb::isNetworkError(status))
    what = QStringLiteral("无法连接数据库服务器 %1: 服务器没有响应或拒绝了连接").arg(address);
  else if (fb::hasErrorCode(status, isc_io_error) || fb::hasErrorCode(status, isc_bad_db_format))
    what = QStringLiteral("数据库服务器上打不开数据库 %1").arg(address);
  else
    what = QStringLiteral("数据库服务器拒绝了连接 %1").arg(address);
  // getErrors is not const; the code is kept only when the first entry is a gds code, otherwise 0.
  const ISC_STATUS *vector = const_cast<Firebird::IStatus *>(status)->getErrors();
  const long code = (vector && vector[0] == isc_arg_gds) ? long(vector[1]) : 0;
  return DbError(what + QStringLiteral("\r\n服务器的回答: ") + fb::statusText(status), code);
}

void checkConnection(const DatabaseConnection &connection) {
  // A local file must exist and be readable; a server address must parse, or its reason is thrown.
  if (!connection.onServer) return checkLocalFile(connection.database);
  if (const QString error = serverAddressError(connection.database); !error.isEmpty()) throw DbError(error);
}

}  // namespace

namespace {

std::atomic<int> openDatabases = 0;
std::atomic<bool> serverUsed = false;

}  // namespace

int Database::openCount() {
  return openDatabases;
}

bool Database::serverAttached() {
  return serverUsed;
}

Database::Database(const DatabaseConnection &connection) : connection_(connection) {
  checkConnection(connection);
  fb::Status status;
  fb::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
  fillAttachParameters(dpb, connection);
  Firebird::IProvider *provider = fb::master()->getDispatcher();
  // A server address goes as trimmed UTF-8, a local path in the file system's encoding through
  // QFile::encodeName.
  const QByteArray nativePath =
      connection.onServer ? connection.database.trimmed().toUtf8() : QFile::encodeName(connection.database);
  try {
    attachment_ = provider->attachDatabase(&status, nativePath.constData(), dpb.length(), dpb.buffer());
  } catch (const Firebird::FbException &error) {
    // The provider is released on both paths: here before rethrowing and below after success.
    provider->release();
    if (connection.onServer) throw serverAttachError(error, connection);
    if (isInUseError(error.getStatus())) throw fb::toDbError(error, QStringLiteral("数据库正被另一个程序使用"));
    throw fb::toDbError(error);
  }
  provider->release();
  try {
    // If the transaction or a shared statement cannot be made, the attachment is released and the
    // error rethrown; the counters below stay untouched.
    transaction();
    for (auto &statement : shared_) statement = std::make_unique<Statement>(*this);
  } catch (...) {
    attachment_->release();
    throw;
  }
  // Counted only once the constructor cannot fail, so each destructor's decrement matches an
  // increment.
  ++openDatabases;
  if (connection.onServer) serverUsed = true;
}

Database::~Database() {
  --openDatabases;
  // Owned statements go first; statements callers still hold are then detached so they do not
  // outlive the attachment.
  sequenceSteps_.clear();
  for (auto &statement : shared_) statement.reset();
  for (Statement *statement : statements_) statement->detach();
  statements_.clear();
  fb::Status status;
  if (transaction_) {
    try {
      // Uncommitted work is rolled back, never committed; if rollback fails, the interface is only
      // released.
      transaction_->rollback(&status);
    } catch (const Firebird::FbException &) {
      transaction_->release();
    }
    transaction_ = nullptr;
  }
  try {
    attachment_->detach(&status);
  } catch (const Firebird::FbException &) {
    attachment_->release();
  }
}

Statement &Database::shared(int index) {
  // Any index outside 0..11 throws instead of reading past the array.
  if (index < 0 || index >= SharedStatementCount) throw DbError(QStringLiteral("共享语句序号越界"));
  return *shared_[size_t(index)];
}

std::unique_ptr<Statement> Database::NewStatement(const QString &sql) {
  return std::make_unique<Statement>(*this, sql);
}

Firebird::ITransaction *Database::transaction() {
  if (transaction_) return transaction_;
  fb::Status status;
  fb::ParameterBlock tpb(Firebird::IXpbBuilder::TPB);
  // No wait makes a locked row fail at once with a lock conflict instead of blocking;
  // CountersRepository::moveDate retries on that.
  tpb.tag(isc_tpb_write).tag(isc_tpb_read_committed).tag(isc_tpb_rec_version).tag(isc_tpb_nowait);
  transaction_ = fb::guarded([&] { return attachment_->startTransaction(&status, tpb.length(), tpb.buffer()); });
  return transaction_;
}

void Database::closeAllResults() {
  for (Statement *statement : statements_) statement->close();
}

void Database::endTransaction(bool commit) {
  if (!transaction_) return;
  // Every open result set is closed before the transaction ends, since their cursors belong to it.
  closeAllResults();
  fb::Status status;
  fb::guarded([&] {
    if (commit) {
      transaction_->commit(&status);
    } else {
      transaction_->rollback(&status);
    }
  });
  transaction_ = nullptr;  // commit and rollback release the interface
}

void Database::commit() {
  endTransaction(true);
}

void Database::rollback() {
  endTransaction(false);
}

void Database::ExecWithText(Statement &statement, const QString &sql, const QString &text, bool commit,
                            const QString &parameterName, const QVariantMap &otherParameters) {
  // Any open result is closed before the SQL is replaced; the other parameters are bound before
  // the blob text.
  statement.close();
  statement.setSql(sql);
  statement.bindValues(otherParameters);
  statement.bindBlobText(parameterName, text);
  if (!statement.hasParameter(parameterName))
    throw DbError(QStringLiteral("SQL 中没有参数 :%1").arg(parameterName.trimmed().remove(u':')));
  try {
    statement.execute();
  } catch (...) {
    statement.close();
    throw;
  }
  // this-> reaches the member, as the parameter `commit` hides it.
  if (commit) this->commit();
}

void Database::execute(const QString &sql, const QVariantMap &parameters) {
  // The statement lives only for this call; nothing is committed.
  Statement statement(*this, sql);
  statement.bindValues(parameters);
  statement.execute();
}

Statement &Database::sequenceStep(const QString &name) {
  // operator[] adds an empty entry the first time a name is seen, and the statement is prepared
  // then.
  std::unique_ptr<Statement> &step = sequenceSteps_[name];
  if (!step)
    step =
        NewStatement(QStringLiteral("select gen_id(%1, cast(:step as bigint)) as newid from rdb$database").arg(name));
  return *step;
}

// gen_id returns the value after adding `step`: sequence at 10, step 3 gives 13; step 0 gives 10.
qint64 Database::nextValue(const QString &sequence, qint64 step) {
  const QString name = validatedSequenceName(sequence);
  Statement &statement = sequenceStep(name);
  statement.bind(QStringLiteral("step"), step);
  // The step gives exactly one row, which comes back with the run itself (one exchange with a server).
  statement.executeSingleton();
  const qint64 value = statement.toInt64(QStringLiteral("newid"));
  statement.close();
  return value;
}

void Database::restartSequence(const QString &sequence, qint64 value) {
  // Moving the sequence by the difference sets it without a DDL statement and without formatting the value
  // into the SQL text; the effect equals "ALTER SEQUENCE … RESTART WITH value".
  const QString name = validatedSequenceName(sequence);
  Statement statement(
      *this,
      QStringLiteral("select gen_id(%1, cast(:value as bigint) - gen_id(%1, 0)) as newid from rdb$database").arg(name));
  statement.bind(QStringLiteral("value"), value);
  statement.execute();
  if (!statement.next() || statement.toInt64(QStringLiteral("newid")) != value)
    throw DbError(QStringLiteral("无法重设序列 ") + name);
}

std::unique_ptr<Database> OpenDatabase(const QString &path) {
  return std::make_unique<Database>(path);
}

std::unique_ptr<Database> OpenDatabase(const DatabaseConnection &connection) {
  return std::make_unique<Database>(connection);
}

void FreeStatement(std::unique_ptr<Statement> &statement) {
  if (statement) statement->close();
  statement.reset();
}

bool HasField(const Statement &statement, const QString &name) {
  return statement.hasField(name);
}

QString appCounterSequence(int n) {
  // Accepts 1 to 11, one more than CountersRepository's ten counters use.
  if (n < 1 || n > 11) throw DbError(QStringLiteral("无效的计数器编号: %1").arg(n));
  return QStringLiteral("GEN_PP_APP_ID_%1").arg(n);
}

int CountRows(Database &db, const QString &table) {
  // The table name is formatted into the SQL text; count(*) yields one row, and 0 is returned if
  // none comes.
  auto statement = db.NewStatement(QStringLiteral("select count(*) as c from %1").arg(table));
  statement->open();
  return statement->next() ? statement->toInt(QStringLiteral("c")) : 0;
}

}  // namespace op

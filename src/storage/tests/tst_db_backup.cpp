// Backup through the engine's backup service while the database is open, and restores that replace the live
// file only after the restored copy opened and carried the right schema version.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "storage/database.h"
#include "storage/db_backup.h"
#include "testsupport/test_database.h"

namespace {

QString firstTitle(const QString &path) {
  auto db = op::OpenDatabase(path);
  auto q = db->NewStatement("select Title from PP_List order by ID");
  q->open();
  return q->next() ? q->text("Title") : QString();
}

void setTitle(op::Database &db, const QString &title) {
  db.execute("update PP_List set Title = :t", {{"t", title}});
  db.commit();
}

QStringList leftovers(const QString &folder) {
  return QDir(folder).entryList({"*.part", "*.restoring", "*.bak"}, QDir::Files);
}

}  // namespace

class TestDbBackup : public QObject {
  Q_OBJECT

 private slots:
  // The program keeps working on the database while the backup runs: the backup holds what was committed.
  void backupWhileOpenThenRestore() {
    TestDatabase t;
    setTitle(*t.db, "备份时");
    t.db->execute("update PP_List set Title = 'uncommitted'");  // open work of the program is not in it
    const QString backup = t.dir.filePath("copy.fbk");
    op::backupDatabase(t.path, backup);
    t.db->rollback();
    QVERIFY(QFileInfo(backup).size() > 0);
    QCOMPARE(leftovers(t.dir.path()), QStringList());

    setTitle(*t.db, "之后");
    t.db.reset();
    const op::RestoreOutcome outcome = op::restoreDatabase(backup, t.path, 1);
    QCOMPARE(outcome.schemaVersion, 1);
    QCOMPARE(outcome.keptPath, t.path + ".bak");
    QCOMPARE(firstTitle(t.path), QString("备份时"));
    QCOMPARE(firstTitle(outcome.keptPath), QString("之后"));
  }

  // A restore into a folder that has no database yet (a fresh installation).
  void restoreIntoFreshFolder() {
    TestDatabase t;
    setTitle(*t.db, "旧电脑");
    const QString backup = t.dir.filePath("copy.fbk");
    op::backupDatabase(t.path, backup);
    QTemporaryDir fresh;
    const QString target = fresh.filePath("db/QEL_DATA3.FDB");
    const op::RestoreOutcome outcome = op::restoreDatabase(backup, target, 1);
    QCOMPARE(outcome.keptPath, QString());
    QCOMPARE(firstTitle(target), QString("旧电脑"));
  }

  // A copy of a database file, as older backups were made, restores too.
  void restoreFromDatabaseCopy() {
    TestDatabase t;
    setTitle(*t.db, "副本");
    t.db.reset();
    const QString copy = t.dir.filePath("copy.FDB");
    QVERIFY(QFile::copy(t.path, copy));
    TestDatabase live;
    live.db.reset();
    op::restoreDatabase(copy, live.path, 1);
    QCOMPARE(firstTitle(live.path), QString("副本"));
  }

  // Nothing is replaced when the backup is junk, of another schema version, or missing.
  void refusedRestoresLeaveTheLiveFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("junk") << "junk"
                          << "既不是备份文件也不是数据库文件";
    QTest::newRow("schema version 2") << "version2"
                                      << "版本是 2";
    QTest::newRow("missing") << "missing"
                             << "文件不存在";
  }
  void refusedRestoresLeaveTheLiveFile() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString source = work.filePath("source.fbk");
    if (kind == "junk") {
      QFile file(source);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(20000, 'x'));
    } else if (kind == "version2") {
      TestDatabase other;
      other.db->execute("insert into PP_Ver (ver) values (2)");
      other.db->commit();
      op::backupDatabase(other.path, source);
    }
    TestDatabase live;
    setTitle(*live.db, "现在的");
    live.db.reset();
    try {
      op::restoreDatabase(source, live.path, 1);
      QFAIL("restore accepted");
    } catch (const op::DbError &error) {
      QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
    QCOMPARE(firstTitle(live.path), QString("现在的"));
    QCOMPARE(leftovers(live.dir.path()), QStringList());
  }

  // While another process holds the live database, a restore is refused before anything is restored.
  void restoreRefusedWhileAnotherProgramHoldsTheDatabase() {
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty()) QSKIP("isql-fb (firebird3.0-utils) is not installed");
    TestDatabase t;
    const QString backup = t.dir.filePath("copy.fbk");
    op::backupDatabase(t.path, backup);
    t.db.reset();
    QProcess holder;
    holder.start(isql, {"-user", "SYSDBA", "-q", t.path});
    QVERIFY(holder.waitForStarted());
    holder.write("select count(*) from PP_List;\n");
    QVERIFY(holder.waitForReadyRead(10000));
    try {
      op::restoreDatabase(backup, t.path, 1);
      QFAIL("restore accepted");
    } catch (const op::DbError &error) {
      QVERIFY(error.message().contains("请先关闭程序"));
    }
    // The backup itself is refused by the engine in a second process, and says why.
    try {
      op::backupDatabase(t.path, t.dir.filePath("second.fbk"));
      QFAIL("backup from a second process accepted");
    } catch (const op::DbError &error) {
      QVERIFY(op::isDatabaseInUse(error));
    }
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(leftovers(t.dir.path()), QStringList());
  }

  void backupRefusals() {
    TestDatabase t;
    QVERIFY_THROWS_EXCEPTION(op::DbError, op::backupDatabase(t.path, t.path));
    QVERIFY_THROWS_EXCEPTION(op::DbError, op::backupDatabase(t.path, ""));
    QVERIFY_THROWS_EXCEPTION(op::DbError, op::backupDatabase(t.path, t.dir.filePath("missing/copy.fbk")));
    QCOMPARE(leftovers(t.dir.path()), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestDbBackup)
#include "tst_db_backup.moc"

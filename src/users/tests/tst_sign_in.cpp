// Sign-in against the user table of a copy of the shipped database: rows with the salted key, rows that
// have only the short digest (and get the key on their first sign-in), the wait after five failures, and
// the column added to a database made before it existed.

#include <QTest>

#include "storage/users_repository.h"
#include "testsupport/test_database.h"
#include "users/password_digest.h"
#include "users/sign_in.h"
#include "users/user_administration.h"

using namespace op::users;
using op::UserRow;
using op::UsersRepository;

namespace {

// A user whose row has only the short digest, as rows written by other programs do.
void addLegacyUser(op::Database &db, const QString &name, const QString &password) {
  db.execute(QStringLiteral("insert into PP_USER (INNERID, SID, USERNAME, USERPASSWORD, GROUPID, USERID, USERSTATUS, "
                            "ISADMIN, USERPRINTID) values (UUID_TO_CHAR(GEN_UUID()), gen_id(GEN_PP_USER_ID, 1), :n, "
                            ":p, -99, gen_id(GEN_PP_USER_USERID, 1), 1, 10, 'P7')"),
             {{"n", name}, {"p", legacyPasswordDigest(password)}});
  db.commit();
}

UserRow rowNamed(op::Database &db, const QString &name) {
  const QVector<UserRow> rows = UsersRepository(db).activeNamed(name);
  return rows.value(0);
}

}  // namespace

class TestSignIn : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> t;
  qint64 now = 1'000'000;

 private slots:
  void init() { t = std::make_unique<TestDatabase>(); }
  void cleanup() { t.reset(); }

  void acceptsTheRightPasswordOnly_data() {
    QTest::addColumn<bool>("legacyRow");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("legacy row, right") << true << "abcdef" << true;
    QTest::newRow("legacy row, wrong first half") << true << "abXdef" << false;
    QTest::newRow("legacy row, empty") << true << "" << false;
    QTest::newRow("keyed row, right") << false << "abcdef" << true;
    QTest::newRow("keyed row, same first half") << false << "abcxyz" << false;
    QTest::newRow("keyed row, wrong") << false << "123456" << false;
  }
  void acceptsTheRightPasswordOnly() {
    QFETCH(bool, legacyRow);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    if (legacyRow)
      addLegacyUser(*t->db, QStringLiteral("张三"), QStringLiteral("abcdef"));
    else
      QVERIFY(UserAdministration(*t->db).addUser(QStringLiteral("张三"), QStringLiteral("abcdef")).done);

    SignIn signIn(*t->db);
    const SignIn::Result result = signIn.attempt(QStringLiteral("张三"), typed);
    QCOMPARE(result.outcome == SignIn::Outcome::Accepted, accepted);
    if (accepted) {
      const UserRow row = rowNamed(*t->db, QStringLiteral("张三"));
      QCOMPARE(result.user.UserID, row.userId);
      QCOMPARE(result.user.UserName, QStringLiteral("张三"));
      QCOMPARE(result.user.IsAdmin, false);
      QVERIFY(!result.mustChangePassword);
    } else {
      QCOMPARE(result.message, QStringLiteral("用户名或密码错误"));
    }
  }

  // The first sign-in of a legacy row stores the key; from then on the short digest no longer opens it.
  void legacyRowIsUpgradedAtItsFirstSignIn() {
    addLegacyUser(*t->db, QStringLiteral("李四"), QStringLiteral("abcdef"));
    QVERIFY(rowNamed(*t->db, QStringLiteral("李四")).passwordKey.isEmpty());
    SignIn signIn(*t->db);
    QCOMPARE(signIn.attempt(QStringLiteral("李四"), QStringLiteral("abcxyz")).outcome, SignIn::Outcome::Accepted);

    t->db.reset();  // the key is committed: a new connection sees it
    t->db = op::OpenDatabase(t->path);
    const UserRow row = rowNamed(*t->db, QStringLiteral("李四"));
    QVERIFY(passwordKeyMatches(row.passwordKey, QStringLiteral("abcxyz")));
    QCOMPARE(row.legacyDigest, legacyPasswordDigest(QStringLiteral("abcdef")));
    QCOMPARE(SignIn(*t->db).attempt(QStringLiteral("李四"), QStringLiteral("abcxyz")).outcome,
             SignIn::Outcome::Accepted);
    QCOMPARE(SignIn(*t->db).attempt(QStringLiteral("李四"), QStringLiteral("abcdef")).outcome,
             SignIn::Outcome::Refused);
  }

  // The shipped administrator is the built-in operator's row and must choose a password first.
  void shippedAdministratorMustChangeItsPassword() {
    const SignIn::Result result = SignIn(*t->db).attempt(QStringLiteral("admin"), kDefaultPassword);
    QCOMPARE(result.outcome, SignIn::Outcome::Accepted);
    QCOMPARE(result.user.UserID, -99);
    QCOMPARE(result.user.IsAdmin, true);
    QVERIFY(result.mustChangePassword);
  }

  void deletedUsersCannotSignIn() {
    QVERIFY(UserAdministration(*t->db).addUser(QStringLiteral("王五"), QStringLiteral("pw")).done);
    QVERIFY(UserAdministration(*t->db).deleteUser(rowNamed(*t->db, QStringLiteral("王五"))).done);
    QCOMPARE(SignIn(*t->db).attempt(QStringLiteral("王五"), QStringLiteral("pw")).outcome, SignIn::Outcome::Refused);
  }

  void fiveFailuresInARowWaitThirtySeconds() {
    QVERIFY(UserAdministration(*t->db).addUser(QStringLiteral("赵六"), QStringLiteral("right")).done);
    SignIn signIn(*t->db, [this] { return now; });
    for (int i = 0; i < 4; ++i)
      QCOMPARE(signIn.attempt(QStringLiteral("赵六"), QStringLiteral("wrong")).outcome, SignIn::Outcome::Refused);
    QCOMPARE(signIn.attempt(QStringLiteral("赵六"), QStringLiteral("right")).outcome, SignIn::Outcome::Accepted);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(signIn.attempt(QStringLiteral("nobody"), QStringLiteral("wrong")).outcome, SignIn::Outcome::Refused);

    const SignIn::Result waiting = signIn.attempt(QStringLiteral("赵六"), QStringLiteral("right"));
    QCOMPARE(waiting.outcome, SignIn::Outcome::Waiting);
    QCOMPARE(waiting.message, QStringLiteral("连续5次登录失败，请30秒后再试"));
    now += 29'500;
    QCOMPARE(signIn.secondsToWait(), 1);
    QCOMPARE(signIn.attempt(QStringLiteral("赵六"), QStringLiteral("right")).outcome, SignIn::Outcome::Waiting);
    now += 500;
    QCOMPARE(signIn.attempt(QStringLiteral("赵六"), QStringLiteral("right")).outcome, SignIn::Outcome::Accepted);
  }

  // A database made before the key column: the column is added once, its rows keep signing in.
  void olderDatabaseGetsTheKeyColumn() {
    t->db->execute(QStringLiteral("alter table PP_USER drop PASSWORDKEY"));
    t->db->commit();
    addLegacyUser(*t->db, QStringLiteral("孙七"), QStringLiteral("secret"));
    QVERIFY(UsersRepository(*t->db).addPasswordKeyColumnIfMissing());
    QVERIFY(!UsersRepository(*t->db).addPasswordKeyColumnIfMissing());
    QCOMPARE(SignIn(*t->db).attempt(QStringLiteral("孙七"), QStringLiteral("secret")).outcome,
             SignIn::Outcome::Accepted);
    QVERIFY(passwordKeyMatches(rowNamed(*t->db, QStringLiteral("孙七")).passwordKey, QStringLiteral("secret")));
  }
};

QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"

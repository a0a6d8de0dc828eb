// overprint-cli users and --user as a script runs them: the real binary on a temporary data folder holding a
// copy of the shipped database, passwords on standard input, the operator read back from the print history.

#include <QProcess>
#include <QTest>

#include "printing/history_store.h"
#include "storage/users_repository.h"
#include "testsupport/cli_process.h"
#include "testsupport/test_database.h"
#include "users/password_digest.h"

// Tests the `users` command group and the `--user` sign-in by running the real CLI on a fresh data
// folder for each test. `run` hands the command to `runCli` with that folder's path. `userNamed`
// and `history` then open the folder's database directly, after the process has exited, to check
// what the CLI stored. The refusal tests compare `users list` output from before and after the
// command, so any partial change would show.
class TestUsersCli : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDataFolder> folder;

  // Runs the command with `input` on standard input (closed right after it) and `password` in
  // OVERPRINT_PASSWORD when given.
  CliResult run(const QStringList &args, const QByteArray &input = {}, const QString &password = {}) {
    // A null `QString` means no password at all, so `nullopt` is passed. The data rows use
    // `QString()` for "none" and a real string for the environment value.
    return runCli(folder->path(), args, input, password.isNull() ? std::nullopt : std::optional<QString>(password),
                  120000);
  }

  QString templateId(const QString &title) { return cliTemplateId(folder->path(), title); }

  // `value(0)` gives the first active match, or a default-constructed row when no active user has
  // this name, so a missing user shows up as empty fields instead of a crash.
  op::UserRow userNamed(const QString &name) {
    auto db = op::OpenDatabase(folder->databasePath());
    return op::UsersRepository(*db).activeNamed(name).value(0);
  }

  QVector<op::HistoryRow> history() {
    auto db = op::OpenDatabase(folder->databasePath());
    return op::PrintHistoryStore(*db).list(nullptr, 0, 100);
  }

 private slots:
  // A new folder per test keeps users and history made by one test out of the next.
  void init() { folder = std::make_unique<TestDataFolder>(); }
  void cleanup() { folder.reset(); }

  void managesUsers() {
    CliResult r = run({"users", "add", "clerk"});
    QCOMPARE(r.exitCode, 0);
    // With nothing on standard input, `add` gives the user the default password and prints it; the
    // next line checks the stored digest against that default.
    QCOMPARE(r.out, QStringLiteral("新建用户密码为[482913]\n不含 []\n"));
    QCOMPARE(userNamed("clerk").legacyDigest, op::users::legacyPasswordDigest(op::users::kDefaultPassword));

    QCOMPARE(run({"users", "passwd", "clerk"}, "abcdef\n").exitCode, 0);
    QCOMPARE(run({"users", "print-code", "clerk", "C-9"}).exitCode, 0);
    QCOMPARE(run({"users", "admin", "clerk", "on"}).exitCode, 0);
    r = run({"users", "list"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("-99\tadmin\t\t管理员\n1\tclerk\tC-9\t管理员\n"));
    const op::UserRow clerk = userNamed("clerk");
    // After `passwd`, both stores change: the legacy digest is compared with a fixed value, and
    // the password key is checked against the new password.
    QCOMPARE(clerk.legacyDigest, QStringLiteral("ce1473cf80c6b3fda8e3dfc006adc315"));
    QVERIFY(op::users::passwordKeyMatches(clerk.passwordKey, "abcdef"));

    // Clerk was made an administrator above, so admin can lose its flag and be deleted;
    // `refusalsChangeNothing` shows both are refused while admin is the only administrator.
    QCOMPARE(run({"users", "admin", "admin", "off"}).exitCode, 0);
    QCOMPARE(run({"users", "delete", "admin"}).exitCode, 0);
    QCOMPARE(run({"users", "list"}).out, QStringLiteral("1\tclerk\tC-9\t管理员\n"));
  }

  void refusalsChangeNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Twenty-one characters is one past the limit of 20 named in the message.
    QTest::newRow("name of 21") << QStringList{"users", "add", QString(21, 'n')} << QByteArray() << 1
                                << "新建用户名，最长20";
    QTest::newRow("blank name") << QStringList{"users", "add", "  "} << QByteArray() << 1 << "新建用户名";
    QTest::newRow("name in use") << QStringList{"users", "add", "admin"} << QByteArray() << 1 << "用户名已存在";
    QTest::newRow("last administrator off") << QStringList{"users", "admin", "admin", "off"} << QByteArray() << 1
                                            << "当前用户是唯一的一个管理员账户，系统应该有一个管理员账户";
    QTest::newRow("last administrator deleted") << QStringList{"users", "delete", "admin"} << QByteArray() << 1
                                                << "当前用户是唯一的一个管理员账户，系统应该有一个管理员账户";
    QTest::newRow("print code of 21") << QStringList{"users", "print-code", "admin", QString(21, '7')} << QByteArray()
                                      << 1 << "用户打印编码，最长20";
    QTest::newRow("unknown user") << QStringList{"users", "passwd", "nobody"} << QByteArray("x\n") << 1
                                  << "没有这个用户: nobody";
    QTest::newRow("no password given") << QStringList{"users", "passwd", "admin"} << QByteArray() << 1
                                       << "没有读到密码";
    // Exit code 2 marks a usage error; the other rows exit with 1, a refused action.
    QTest::newRow("admin maybe") << QStringList{"users", "admin", "admin", "maybe"} << QByteArray() << 2 << "用法";
  }
  void refusalsChangeNothing() {
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString before = run({"users", "list"}).out;
    const CliResult r = run(args, input);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(run({"users", "list"}).out, before);
    // Admin's digest still holding the default shows that no refused row, such as `passwd` without
    // input, touched its password.
    QCOMPARE(userNamed("admin").legacyDigest, op::users::legacyPasswordDigest(op::users::kDefaultPassword));
  }

  // --user signs in first: the history carries that operator; a refused sign-in prints and logs nothing.
  void printAsSignedInUser_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("message");
    QTest::newRow("password on standard input") << "clerk" << QByteArray("s3cret\n") << QString() << "";
    QTest::newRow("password in the environment") << "clerk" << QByteArray() << "s3cret"
                                                 << "";
    // `s3cXYZ` shares its first three characters with `s3cret`; the sign-in must still be refused.
    QTest::newRow("same first half") << "clerk" << QByteArray("s3cXYZ\n") << QString() << "用户名或密码错误";
    QTest::newRow("no password") << "clerk" << QByteArray() << QString() << "--user 需要密码";
    // Admin still has the default password, so signing in as admin is refused until it is changed.
    QTest::newRow("default password") << "admin" << QByteArray("482913\n") << QString() << "首次登录请先修改初始密码";
  }
  void printAsSignedInUser() {
    QFETCH(QString, user);
    QFETCH(QByteArray, input);
    QFETCH(QString, environment);
    QFETCH(QString, message);
    QCOMPARE(run({"users", "add", "clerk"}, "s3cret\n").exitCode, 0);
    QCOMPARE(run({"users", "print-code", "clerk", "C-9"}).exitCode, 0);
    const QString id = templateId(QStringLiteral("送货单"));
    QVERIFY(!id.isEmpty());
    const QString pdf = folder->dir.filePath("out.pdf");

    // `environment` reaches `run` as the password: `QString()` passes none, while `"s3cret"` goes
    // into `OVERPRINT_PASSWORD`.
    const CliResult r = run({"--user", user, "print", "--template", id, "--out", pdf}, input, environment);
    const QVector<op::HistoryRow> rows = history();
    // An empty expected message marks a row where sign-in succeeds.
    if (!message.isEmpty()) {
      QCOMPARE(r.exitCode, 1);
      QVERIFY2(r.err.contains(message), qPrintable(r.err));
      QVERIFY(rows.isEmpty());
      QVERIFY(!QFile::exists(pdf));
      return;
    }
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(rows.size(), 1);
    // Clerk is the first user added to a fresh folder, so its id is 1, as `users list` shows in
    // `managesUsers`.
    QCOMPARE(rows.first().opId, 1);
    QCOMPARE(rows.first().opName, QStringLiteral("clerk"));
  }

  // Without --user the print is the built-in operator's.
  void printWithoutUserIsTheBuiltInOperators() {
    const QString id = templateId(QStringLiteral("送货单"));
    QCOMPARE(run({"print", "--template", id, "--out", folder->dir.filePath("out.pdf")}).exitCode, 0);
    const QVector<op::HistoryRow> rows = history();
    QCOMPARE(rows.size(), 1);
    // -99 is the built-in admin's id, the same one `users list` prints.
    QCOMPARE(rows.first().opId, -99);
    QCOMPARE(rows.first().opName, QStringLiteral("admin"));
  }
};

QTEST_GUILESS_MAIN(TestUsersCli)
#include "tst_users_cli.moc"

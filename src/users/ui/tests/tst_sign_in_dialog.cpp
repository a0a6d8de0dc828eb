// The "登录" dialog driven through its boxes and buttons: who it lets in, what it says to everybody else,
// the wait after five failures, and the shipped administrator's first sign-in that sets a new password.

#include <QTest>

#include "storage/users_repository.h"
#include "testsupport/test_database.h"
#include "userwindowtest.h"
#include "users/password_digest.h"
#include "users/ui/frmlogin.h"
#include "users/ui/frmusechgpwd.h"
#include "users/user_administration.h"

using namespace op::users;

class TestSignInDialog : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> t;
  std::unique_ptr<RecordingSink> sink;
  // Milliseconds returned by the injected clock; 30'000 of them make the 30 seconds of the lockout
  // message.
  qint64 now = 5'000'000;

  void typeAndSignIn(TFrmLogin &dialog, const QString &name, const QString &password) {
    // Only the name box is cleared, so repeated calls do not append a second name to the first.
    dialog.nameBox()->clear();
    QTest::keyClicks(dialog.nameBox(), name);
    QTest::keyClicks(dialog.passwordBox(), password);
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
  }

 private slots:
  void init() {
    t = std::make_unique<TestDatabase>();
    sink = std::make_unique<RecordingSink>();
    sink->answer = true;
    // Resets to the default operator. The refused cases expect its values, "admin" with number -99
    // and no administrator flag, so a refusal reads as nobody signed in.
    op::setCurrentOperator(op::CurrentOperator{});
    UserAdministration users(*t->db);
    QVERIFY(users.addUser(QStringLiteral("clerk"), QStringLiteral("abcdef")).done);
    // Relies on clerk, the newest user, being listed last by activeUsers.
    QVERIFY(users.setPrintCode(users.activeUsers().last(), QStringLiteral("C9")).done);
  }
  void cleanup() {
    sink.reset();
    t.reset();
    op::setCurrentOperator(op::CurrentOperator{});
  }

  void acceptsTheRightPasswordOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "clerk"
                           << "abcdef" << true;
    // A password sharing only its start with the right one is still refused.
    QTest::newRow("same first half") << "clerk"
                                     << "abcxyz" << false;
    // An unknown name gets the same message as a wrong password.
    QTest::newRow("unknown name") << "clark"
                                  << "abcdef" << false;
  }
  void acceptsTheRightPasswordOnly() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    TFrmLogin dialog(*t->db);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("登录"));
    QTest::keyClicks(dialog.nameBox(), name);
    QTest::keyClicks(dialog.passwordBox(), password);
    screenshot(dialog, "users-sign-in.png");
    QTest::mouseClick(dialog.signInButton(), Qt::LeftButton);
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(sink->lines(), accepted ? QStringList() : QStringList{"错误|用户名或密码错误"});
    const op::CurrentOperator &signedIn = op::currentOperator();
    QCOMPARE(signedIn.UserName, accepted ? QStringLiteral("clerk") : QStringLiteral("admin"));
    QCOMPARE(signedIn.PrintCode, accepted ? QStringLiteral("C9") : QString());
    // clerk is the first added user and gets number 1 on this database.
    QCOMPARE(signedIn.UserID, accepted ? 1 : -99);
    QVERIFY(!signedIn.IsAdmin);
  }

  void fiveFailuresWaitThirtySeconds() {
    TFrmLogin dialog(*t->db, [this] { return now; });
    dialog.show();
    // Five refused attempts at the same clock time; the sixth, with the right password, is turned
    // away with the wait message and the dialog stays open.
    for (int i = 0; i < 5; ++i) typeAndSignIn(dialog, "clerk", "wrong");
    typeAndSignIn(dialog, "clerk", "abcdef");
    QCOMPARE(sink->lines().last(), QStringLiteral("错误|连续5次登录失败，请30秒后再试"));
    QVERIFY(dialog.isVisible());
    // Exactly 30 seconds later the same password is accepted.
    now += 30'000;
    typeAndSignIn(dialog, "clerk", "abcdef");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  // The shipped administrator signs in with the default password and must set a new one first.
  void firstSignInSetsANewPassword() {
    TFrmLogin dialog(*t->db);
    dialog.show();
    QStringList firstAnswers;
    // Registered before the click, since the new-password window opens while the sign-in click is
    // being handled.
    whenShown<TFrmUseChgPwd>([&](TFrmUseChgPwd *change) {
      QTest::keyClicks(change->passwordBox(), kDefaultPassword);  // the default password is not a new one
      QTest::keyClicks(change->confirmBox(), kDefaultPassword);
      QTest::mouseClick(change->changeButton(), Qt::LeftButton);
      // Copied between the two attempts, so only the first attempt's messages are kept.
      firstAnswers = sink->lines();
      change->passwordBox()->clear();
      change->confirmBox()->clear();
      QTest::keyClicks(change->passwordBox(), "n3w-Secret");
      QTest::keyClicks(change->confirmBox(), "n3w-Secret");
      QTest::mouseClick(change->changeButton(), Qt::LeftButton);
    });
    typeAndSignIn(dialog, "admin", kDefaultPassword);
    QCOMPARE(firstAnswers, QStringList{"错误|首次登录请设置新密码，新密码不能为空，也不能是初始密码"});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Only after the new password is stored does the built-in administrator become the current
    // operator.
    QCOMPARE(op::currentOperator().UserID, -99);
    QVERIFY(op::currentOperator().IsAdmin);
    const op::UserRow admin = op::UsersRepository(*t->db).byUserId(-99).value();
    // Both the key and the legacy digest are rewritten from the new password.
    QVERIFY(passwordKeyMatches(admin.passwordKey, "n3w-Secret"));
    QCOMPARE(admin.legacyDigest, legacyPasswordDigest("n3w-Secret"));
  }

  // Closing the new-password window leaves nobody signed in and the dialog open.
  void firstSignInWithoutNewPasswordIsNotASignIn() {
    TFrmLogin dialog(*t->db);
    dialog.show();
    whenShown<TFrmUseChgPwd>([](TFrmUseChgPwd *change) { QTest::mouseClick(change->closeButton(), Qt::LeftButton); });
    typeAndSignIn(dialog, "admin", kDefaultPassword);
    QVERIFY(dialog.isVisible());
    QCOMPARE(op::currentOperator().UserID, -99);
    // The default operator also has number -99, so the missing administrator flag is what shows
    // that nobody signed in.
    QVERIFY(!op::currentOperator().IsAdmin);
  }
};

QTEST_MAIN(TestSignInDialog)
#include "tst_sign_in_dialog.moc"

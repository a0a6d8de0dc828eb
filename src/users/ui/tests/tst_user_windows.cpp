// The two "用户管理" windows driven through their buttons, boxes and input boxes on a copy of the shipped
// database: what each refuses with which message, and what each stores in PP_USER.

#include <QTest>

#include "storage/users_repository.h"
#include "testsupport/test_database.h"
#include "userwindowtest.h"
#include "users/password_digest.h"
#include "users/ui/frmlogin.h"
#include "users/ui/frmuser.h"
#include "users/ui/frmusechgpwd.h"
#include "users/user_administration.h"

using namespace op::users;
using op::UserRow;
using op::UsersRepository;

namespace {

// The legacy digest stored with the default password, which every new user row gets.
const QString kDefaultDigest = QStringLiteral("64ddd995811099ae812e463bc21c5ad5");

QStringList gridColumn(const QTableWidget *grid, int column) {
  QStringList texts;
  // Assumes every cell holds an item; listUsers sets all three columns of each row.
  for (int row = 0; row < grid->rowCount(); ++row) texts << grid->item(row, column)->text();
  return texts;
}

// A check box is clicked on its tick box, a button in its middle.
void click(QAbstractButton *button) {
  // A disabled button would ignore the click; QVERIFY records that as a failure and returns from
  // this helper only.
  QVERIFY(button->isEnabled());
  if (qobject_cast<QCheckBox *>(button))
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  else
    QTest::mouseClick(button, Qt::LeftButton);
}

void selectUser(TFrmUser &window, const QString &name) {
  const int row = int(gridColumn(window.grid(), 1).indexOf(name));
  QVERIFY(row >= 0);
  QTableWidget *grid = window.grid();
  // Clicks the centre of the name cell inside the viewport, as a user would, so currentCellChanged
  // fires.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
  QCOMPARE(grid->currentRow(), row);
}

}  // namespace

class TestUserWindows : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDatabase> t;
  std::unique_ptr<RecordingSink> sink;

  UserRow userNamed(const QString &name) {
    const QVector<UserRow> rows = UsersRepository(*t->db).activeNamed(name);
    // value(0) yields a default UserRow when no active user has the name.
    return rows.value(0);
  }
  std::unique_ptr<TFrmUser> openUserWindow() {
    auto window = std::make_unique<TFrmUser>(*t->db);
    window->show();
    // A window that is not exposed only produces a warning; the test goes on.
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
  }
  void addUser(TFrmUser &window, const QString &name) {
    // The answer is set up before the click, since the input box is modal and opens inside the
    // click handler.
    answerInputBox(name);
    click(window.newUserButton());
  }

 private slots:
  void init() {
    t = std::make_unique<TestDatabase>();
    sink = std::make_unique<RecordingSink>();
    sink->answer = true;
    op::setCurrentOperator(op::CurrentOperator{});
  }
  void cleanup() {
    sink.reset();
    t.reset();
  }

  void listsActiveUsersWithCaptions() {
    auto window = openUserWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("用户管理"));
    QCOMPARE(window->grid()->horizontalHeaderItem(0)->text(), QStringLiteral("用户编号"));
    QCOMPARE(window->grid()->horizontalHeaderItem(1)->text(), QStringLiteral("用户名"));
    QCOMPARE(window->grid()->horizontalHeaderItem(2)->text(), QStringLiteral("用户打印编码"));
    // The shipped database holds a single active user, admin with number -99, who is an
    // administrator.
    QCOMPARE(gridColumn(window->grid(), 0), QStringList{"-99"});
    QCOMPARE(gridColumn(window->grid(), 1), QStringList{"admin"});
    QVERIFY(window->adminBox()->isChecked());
    for (QLineEdit *box : {window->passwordBox(), window->confirmBox()}) {
      QVERIFY(!box->isEnabled());
      QCOMPARE(box->echoMode(), QLineEdit::Password);
      QCOMPARE(box->maxLength(), 32);
    }
    QCOMPARE(window->passwordBox()->toolTip(), QStringLiteral("请输入密码"));
    QCOMPARE(window->confirmBox()->toolTip(), QStringLiteral("请再次输入密码"));
    QVERIFY(!window->saveButton()->isEnabled());
    addUser(*window, "clerk");
    // Waits for the new-user notice before selecting the new row.
    QTRY_COMPARE(sink->lines().size(), 1);
    selectUser(*window, "clerk");
    click(window->changePasswordButton());
    QTest::keyClicks(window->passwordBox(), "abc");
    screenshot(*window, "users-management.png");
  }

  void newUserNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stored");
    // 20 characters is the longest accepted name; one more is refused.
    QTest::newRow("20 characters") << "abcdefghijabcdefghij"
                                   << "提示|新建用户密码为[482913]\r\n不含 []" << true;
    QTest::newRow("21 characters") << "abcdefghijabcdefghijk"
                                   << "错误|新建用户名，最长20" << false;
    // Blanks around a name are kept: the stored name equals the text as typed.
    QTest::newRow("blanks around stay") << "  bob  "
                                        << "提示|新建用户密码为[482913]\r\n不含 []" << true;
    QTest::newRow("Chinese, quote") << "王'小二"
                                    << "提示|新建用户密码为[482913]\r\n不含 []" << true;
    // A name of blanks only is refused with the same message as an empty one.
    QTest::newRow("blanks only") << "   "
                                 << "错误|新建用户名" << false;
    QTest::newRow("empty") << ""
                           << "错误|新建用户名" << false;
    QTest::newRow("name already used") << "admin"
                                       << "错误|用户名已存在" << false;
  }
  void newUserNames() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, stored);
    auto window = openUserWindow();
    addUser(*window, typed);
    QTRY_COMPARE(sink->lines(), QStringList{message});
    const QStringList names = gridColumn(window->grid(), 1);
    // admin is listed even when refused, because the shipped row is already there.
    QCOMPARE(names.contains(typed), stored || typed == "admin");
    QCOMPARE(UsersRepository(*t->db).active().size(), stored ? 2 : 1);
    if (!stored) return;
    const UserRow row = userNamed(typed);
    QCOMPARE(row.name, typed);
    // A new user starts with the default password in both forms, administrator flag 0 and status
    // 1, which deletion turns into 2.
    QCOMPARE(row.legacyDigest, kDefaultDigest);
    QVERIFY(passwordKeyMatches(row.passwordKey, kDefaultPassword));
    QCOMPARE(row.isAdmin, 0);
    QCOMPARE(row.status, 1);
    QCOMPARE(sink->messages.first().icon, op::MessageIcon::Information);
  }

  void printCodes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");
    // A 20-character code is stored with no notice at all; 21 characters are refused.
    QTest::newRow("20 characters") << "A-0123456789-012345X"
                                   << ""
                                   << "A-0123456789-012345X";
    QTest::newRow("21 characters") << "A-0123456789-012345XY"
                                   << "错误|用户打印编码，最长20"
                                   << "";
    // Blanks only are refused; the empty stored value means admin keeps no print code.
    QTest::newRow("blanks only") << "  "
                                 << "错误|用户打印编码"
                                 << "";
  }
  void printCodes() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    auto window = openUserWindow();
    answerInputBox(typed);
    click(window->printCodeButton());
    QTRY_COMPARE(sink->lines(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(userNamed("admin").printCode, stored);
    QCOMPARE(gridColumn(window->grid(), 2), QStringList{stored});
  }

  void passwordOfListedUser_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("digest");
    QTest::newRow("same twice") << "abcdef"
                                << "abcdef"
                                << ""
                                << "ce1473cf80c6b3fda8e3dfc006adc315";
    QTest::newRow("different") << "abcdef"
                               << "abcdeg"
                               << "错误|两次输入的密码不相同" << kDefaultDigest;
    // Two empty boxes are accepted here and store a digest. On the first sign-in, by contrast, an
    // empty password is refused.
    QTest::newRow("both empty") << ""
                                << ""
                                << ""
                                << "d41d8cd98f00b204e9800998ecf8427e";
  }
  void passwordOfListedUser() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    QFETCH(QString, digest);
    auto window = openUserWindow();
    addUser(*window, "bob");
    QTRY_COMPARE(sink->lines().size(), 1);
    sink->clear();
    selectUser(*window, "bob");

    click(window->changePasswordButton());
    QVERIFY(window->passwordBox()->isEnabled() && window->confirmBox()->isEnabled());
    QVERIFY(!window->changePasswordButton()->isEnabled());
    QTest::keyClicks(window->passwordBox(), password);
    QTest::keyClicks(window->confirmBox(), confirmation);
    // Saving turns editing off again whether or not the change was stored.
    click(window->saveButton());
    QVERIFY(!window->passwordBox()->isEnabled() && !window->saveButton()->isEnabled());
    QVERIFY(window->changePasswordButton()->isEnabled());

    QCOMPARE(sink->lines(), message.isEmpty() ? QStringList() : QStringList{message});
    const UserRow bob = userNamed("bob");
    QCOMPARE(bob.legacyDigest, digest);
    // The key matches the typed password only in the cases that store without a message.
    QCOMPARE(passwordKeyMatches(bob.passwordKey, password), message.isEmpty());
    QCOMPARE(userNamed("admin").legacyDigest, kDefaultDigest);  // only the selected row changes
  }

  // Only active administrators count: a deleted administrator does not keep the last one removable.
  void lastActiveAdministratorStays() {
    auto window = openUserWindow();
    // On the shipped database admin is the only administrator, so removing the flag is refused
    // with an error icon and the box is ticked again.
    click(window->adminBox());
    QCOMPARE(sink->lines(), QStringList{"提示|当前用户是唯一的一个管理员账户，系统应该有一个管理员账户"});
    QCOMPARE(sink->messages.first().icon, op::MessageIcon::Error);
    QVERIFY(window->adminBox()->isChecked());
    // The stored flag keeps its administrator value, 11.
    QCOMPARE(userNamed("admin").isAdmin, 11);

    sink->clear();
    addUser(*window, "bob");
    QTRY_COMPARE(sink->lines().size(), 1);
    selectUser(*window, "bob");
    QVERIFY(!window->adminBox()->isChecked());
    click(window->adminBox());
    // bob's flag becomes the administrator value 11, and bob's row stays current after the reload.
    QCOMPARE(userNamed("bob").isAdmin, 11);
    QCOMPARE(gridColumn(window->grid(), 1).at(window->grid()->currentRow()), QStringLiteral("bob"));

    click(window->deleteButton());  // bob, an administrator, goes; admin stays the only active one
    QVERIFY(gridColumn(window->grid(), 1) == QStringList{"admin"});
    sink->clear();
    selectUser(*window, "admin");
    // bob's row still carries the flag after deletion but, no longer active, does not count, so
    // the refusal comes back.
    click(window->adminBox());
    QCOMPARE(sink->lines(), QStringList{"提示|当前用户是唯一的一个管理员账户，系统应该有一个管理员账户"});
    QCOMPARE(userNamed("admin").isAdmin, 11);
  }

  void secondAdministratorCanBeRemoved() {
    auto window = openUserWindow();
    addUser(*window, "bob");
    QTRY_COMPARE(sink->lines().size(), 1);
    selectUser(*window, "bob");
    // With bob an administrator there are two, so admin's flag can be removed.
    click(window->adminBox());
    selectUser(*window, "admin");
    click(window->adminBox());
    // The one line is bob's new-user notice: neither flag change shows a message.
    QCOMPARE(sink->lines().size(), 1);
    // 10 is the stored value once the flag is removed.
    QCOMPARE(userNamed("admin").isAdmin, 10);
    QVERIFY(!window->adminBox()->isChecked());
    QCOMPARE(window->grid()->currentRow(), 0);  // back on the remembered row
  }

  void deleteKeepsTheRow_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
  }
  void deleteKeepsTheRow() {
    QFETCH(bool, answer);
    auto window = openUserWindow();
    addUser(*window, "bob");
    QTRY_COMPARE(sink->lines().size(), 1);
    const int bobId = userNamed("bob").userId;
    selectUser(*window, "bob");
    // The answer decides the "确定要删除用户?" question asked through the sink.
    sink->answer = answer;
    click(window->deleteButton());
    QCOMPARE(sink->lines().last(), QStringLiteral("提示|确定要删除用户?"));
    QCOMPARE(gridColumn(window->grid(), 1).contains("bob"), !answer);
    // Deletion keeps the row in PP_USER and sets its status from 1 to 2; a "no" leaves it at 1 and
    // listed.
    const std::optional<UserRow> row = UsersRepository(*t->db).byUserId(bobId);
    QVERIFY(row);
    QCOMPARE(row->status, answer ? 2 : 1);
  }

  void deletingTheOnlyAdministratorIsRefused() {
    auto window = openUserWindow();
    // The question is asked and answered yes first, and the refusal follows, which is why the last
    // line is checked.
    click(window->deleteButton());
    QCOMPARE(sink->lines().last(), QStringLiteral("提示|当前用户是唯一的一个管理员账户，系统应该有一个管理员账户"));
    QCOMPARE(userNamed("admin").status, 1);
  }

  void changeOwnPassword_data() {
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("digest");
    // The built-in operator's own row is changed and the success notice is shown.
    QTest::newRow("built-in operator") << -99 << "Ab1!xyz9" << QStringList{"修改密码|执行完毕!"}
                                       << "f9ecfdfc4a0ef1066ec85ac79aeb4a2b";
    QTest::newRow("different") << -99 << "Ab1!xyz8" << QStringList{"错误|两次输入的密码不相同"} << kDefaultDigest;
    // A user number with no row gets the not-found message and nothing changes.
    QTest::newRow("number without a row") << 4711 << "Ab1!xyz9"
                                          << QStringList{"错误|用户不存在或已删除，没有修改"} << kDefaultDigest;
  }
  void changeOwnPassword() {
    QFETCH(int, userId);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, messages);
    QFETCH(QString, digest);
    op::CurrentOperator user;
    // Only the number is set; the name stays the default "admin", which is why the label reads
    // "当前用户:admin" even for 4711.
    user.UserID = userId;
    TFrmUseChgPwd window(*t->db, user);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("用户管理"));
    QCOMPARE(window.userLabel()->text(), QStringLiteral("当前用户:admin"));
    // No close button in the title bar, so "关闭" is the way to leave.
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(window.passwordBox()->maxLength(), 32);
    QTest::keyClicks(window.passwordBox(), "Ab1!xyz9");
    QTest::keyClicks(window.confirmBox(), confirmation);
    screenshot(window, "users-change-password.png");
    click(window.changeButton());
    QCOMPARE(sink->lines(), messages);
    QCOMPARE(userNamed("admin").legacyDigest, digest);
    // Closing works after a success too; outside the first sign-in the window does not close
    // itself.
    click(window.closeButton());
    QVERIFY(!window.isVisible());
  }

  // The tool bar's button: the management window for an administrator, the change of password otherwise.
  void toolBarButtonPicksTheWindow_data() {
    QTest::addColumn<bool>("isAdmin");
    QTest::newRow("built-in operator") << false;
    QTest::newRow("administrator") << true;
  }
  void toolBarButtonPicksTheWindow() {
    QFETCH(bool, isAdmin);
    op::CurrentOperator user;
    // openUserAdministration chooses the window by the current operator's IsAdmin alone.
    user.IsAdmin = isAdmin;
    op::setCurrentOperator(user);
    QString opened;
    whenShown<QDialog>([&opened](QDialog *dialog) {
      opened = QString::fromLatin1(dialog->metaObject()->className());
      // Rejecting the dialog lets openUserAdministration return so the class name can be compared.
      dialog->reject();
    });
    openUserAdministration(*t->db);
    // className includes the namespace because the classes are declared inside op::users.
    QCOMPARE(opened, isAdmin ? QStringLiteral("op::users::TFrmUser") : QStringLiteral("op::users::TFrmUseChgPwd"));
  }
};

QTEST_MAIN(TestUserWindows)
#include "tst_user_windows.moc"

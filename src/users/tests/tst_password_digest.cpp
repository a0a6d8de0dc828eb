// The two password digests: the short one stored rows depend on, and the salted key sign-in checks.

#include <QTest>

#include "users/password_digest.h"

using namespace op::users;

class TestPasswordDigest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a password with the digest that stored rows carry for it; the expected values
  // are fixed.
  void legacyDigest_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("digest");
    QTest::newRow("default password") << "482913"
                                      << "64ddd995811099ae812e463bc21c5ad5";
    // An empty password hashes zero bytes.
    QTest::newRow("empty: digest of no bytes") << ""
                                               << "d41d8cd98f00b204e9800998ecf8427e";
    // One character gives 2 bytes, and left(1) keeps only the low byte of 'a'.
    QTest::newRow("one character: its low byte") << "a"
                                                 << "0cc175b9c0f1b6a831c399e269772661";
    // Ten bytes, of which five are kept (a,0,b,0,c), so only "abc" affects the digest.
    QTest::newRow("odd length") << "abcde"
                                << "ed4b9e8bfe6c7571a700dc6a0b0d01cb";
    QTest::newRow("abcdef") << "abcdef"
                            << "ce1473cf80c6b3fda8e3dfc006adc315";
    // The first six bytes (a,0,b,0,c,0) are the same as for "abcdef", so the digest is the same.
    QTest::newRow("abcxyz shares the first half") << "abcxyz"
                                                  << "ce1473cf80c6b3fda8e3dfc006adc315";
    // Five characters give ten bytes; the five kept are both bytes of each Chinese character and
    // the low byte of '1'.
    QTest::newRow("Chinese and digits") << "密码123"
                                        << "484ef8fca795e9be97cfe01de12f43a6";
  }
  void legacyDigest() {
    QFETCH(QString, password);
    QFETCH(QString, digest);
    QCOMPARE(legacyPasswordDigest(password), digest);
  }

  // The key tells apart what the short digest cannot, and a salt of its own makes each key different.
  void passwordKeyChecksTheWholePassword() {
    const QString key = makePasswordKey(QStringLiteral("abcdef"));
    QVERIFY(key.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // With 60000 iterations the key has 13 + 1 + 5 + 1 + 24 + 1 + 44 = 89 characters, well under
    // this bound.
    QVERIFY(key.size() <= 200);
    QVERIFY(passwordKeyMatches(key, QStringLiteral("abcdef")));
    QVERIFY(!passwordKeyMatches(key, QStringLiteral("abcxyz")));
    // One changed letter case in the last character is enough to refuse.
    QVERIFY(!passwordKeyMatches(key, QStringLiteral("abcdeF")));
    // An empty password is still derived and compared, and it does not match.
    QVERIFY(!passwordKeyMatches(key, QString()));
    // Each call draws a fresh salt, so two keys for the same password differ.
    QVERIFY(makePasswordKey(QStringLiteral("abcdef")) != key);
  }

  // A known vector: PBKDF2-HMAC-SHA256("password", "salt", 1 iteration).
  void passwordKeyOfKnownVector() {
    // The salt field is the Base64 of the four bytes given, and the key field is the Base64 of the
    // 32-byte expected value below.
    QCOMPARE(makePasswordKey(QStringLiteral("password"), QByteArray("salt"), 1),
             QStringLiteral("pbkdf2-sha256$1$c2FsdA==$") +
                 QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")
                                         .toBase64()));
  }

  void malformedKeysMatchNothing_data() {
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    // A hex digest has no '$', so it splits into one part.
    QTest::newRow("legacy digest") << "64ddd995811099ae812e463bc21c5ad5";
    QTest::newRow("other scheme") << "md5$1$c2FsdA==$AAAA";
    // An empty iteration field fails toInt.
    QTest::newRow("no iterations") << "pbkdf2-sha256$$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
    // This is above the ten-million cap, so it is refused without deriving, and the test stays
    // fast.
    QTest::newRow("absurd iterations") << "pbkdf2-sha256$2000000000$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
    // "Eg+2" decodes to 3 bytes, not 32.
    QTest::newRow("short key") << "pbkdf2-sha256$1$c2FsdA==$Eg+2";
  }
  void malformedKeysMatchNothing() {
    QFETCH(QString, key);
    QVERIFY(!passwordKeyMatches(key, QStringLiteral("password")));
  }
};

// This runs under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestPasswordDigest)
#include "tst_password_digest.moc"

/*
 * Tests the DataFolder helpers on temporary directories: seeding a target from a defaults folder,
 * choosing the data folder from an explicit path, the OVERPRINT_DATA_DIR variable or the
 * executable's location, telling installations from portable layouts, preparing a folder, and
 * normalising stored relative paths. Each test builds its files with writeFile, calls DataFolder,
 * and reads the results back with readFile. Tests that change OVERPRINT_DATA_DIR unset it again,
 * and tests that rely on the executable's location unset it first, so the order in which tests run
 * does not matter.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "storage/datafolder.h"

namespace {

// Parent folders are created first so nested paths such as "video/a/b.mp4" can be written; a
// failed open records a test failure and returns from this helper only.
void writeFile(const QString &path, const QByteArray &content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// A file that cannot be opened reads as an empty array, so it never equals any non-empty expected
// content.
QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestDataFolder : public QObject {
  Q_OBJECT

 private slots:
  // Missing files come from the defaults, recursively; files already there are never overwritten.
  void seedCopiesOnlyMissingFiles() {
    QTemporaryDir defaults, target;
    writeFile(defaults.filePath("db/QEL_DATA3.FDB"), "shipped database");
    writeFile(defaults.filePath("qel.xml"), "<skeleton/>");
    writeFile(defaults.filePath("video/a/b.mp4"), "video");
    writeFile(target.filePath("db/QEL_DATA3.FDB"), "user's own data");

    // db/QEL_DATA3.FDB already exists in the target, so only two of the three default files are
    // copied; the result is sorted so the order in which folders are walked does not matter.
    QStringList copied = op::DataFolder::seed(defaults.path(), target.path());
    copied.sort();
    QCOMPARE(copied, (QStringList{"qel.xml", "video/a/b.mp4"}));
    QCOMPARE(readFile(target.filePath("db/QEL_DATA3.FDB")), QByteArray("user's own data"));
    QCOMPARE(readFile(target.filePath("video/a/b.mp4")), QByteArray("video"));
    // No leftover qel.xml.part may remain beside the copied file.
    QVERIFY(!QFile::exists(target.filePath("qel.xml.part")));

    writeFile(target.filePath("qel.xml"), "edited");
    // A second seed finds every file already present, copies nothing and keeps the edited content.
    QVERIFY(op::DataFolder::seed(defaults.path(), target.path()).isEmpty());
    QCOMPARE(readFile(target.filePath("qel.xml")), QByteArray("edited"));
  }

  void seedWithoutDefaultsCopiesNothing() {
    QTemporaryDir target;
    // A defaults folder that does not exist gives an empty list, not an error.
    QVERIFY(op::DataFolder::seed(target.filePath("no-such-folder"), target.path()).isEmpty());
  }

  void resolveOrder() {
    QTemporaryDir dir;
    // An explicit argument wins over the environment variable, the variable wins when no argument
    // is given, and with neither a non-empty folder is still returned.
    qputenv("OVERPRINT_DATA_DIR", QFile::encodeName(dir.filePath("from-env")));
    QCOMPARE(op::DataFolder::resolve(dir.filePath("explicit")), dir.filePath("explicit"));
    QCOMPARE(op::DataFolder::resolve(), dir.filePath("from-env"));
    qunsetenv("OVERPRINT_DATA_DIR");
    QVERIFY(!op::DataFolder::resolve().isEmpty());
  }

  // Where the data folder and the shipped files are for a build tree, an unpacked copy and an installation
  // under a prefix; an installation's folder is never the data folder, even when it is writable.
  void installedAndPortableLayouts_data() {
    // The "executable" column is the folder holding the executable; "defaults" is where the
    // shipped files are expected. In the third row, a default folder next to bin wins over
    // share/overprint/default.
    QTest::addColumn<QStringList>("files");  // below the temporary root
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("defaults");
    QTest::newRow("build tree") << QStringList{"build/bin/default/qel.xml"} << "build/bin" << false
                                << "build/bin/default";
    QTest::newRow("installed") << QStringList{"usr/share/overprint/default/qel.xml", "usr/bin/overprint"} << "usr/bin"
                               << true << "usr/share/overprint/default";
    QTest::newRow("unpacked beside a share folder")
        << QStringList{"opt/bin/default/qel.xml", "opt/share/overprint/default/qel.xml"} << "opt/bin" << false
        << "opt/bin/default";
  }
  void installedAndPortableLayouts() {
    QFETCH(QStringList, files);
    QFETCH(QString, executable);
    QFETCH(bool, installed);
    QFETCH(QString, defaults);
    QTemporaryDir root;
    for (const QString &file : files) writeFile(root.filePath(file), "x");
    const QString exe = root.filePath(executable);
    QCOMPARE(op::DataFolder::isInstallation(exe), installed);
    QCOMPARE(op::DataFolder::defaultsFolderFor(exe), root.filePath(defaults));
    qunsetenv("OVERPRINT_DATA_DIR");
    const QString data = op::DataFolder::resolveFor({}, exe);
    // The executable's folder is writable in every row, so the installed row shows that the
    // installation check, not writability, sends data to AppDataLocation.
    QVERIFY(QFileInfo(exe).isWritable());
    if (installed)
      QCOMPARE(data, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    else
      QCOMPARE(data, exe);
    QCOMPARE(op::DataFolder::resolveFor(root.filePath("mine"), exe), root.filePath("mine"));
  }

  void prepareCreatesAndSeedsTheShippedDatabase() {
    QTemporaryDir dir;
    const QString root = dir.filePath("new/data");
    // OP_STAGE_DIR is a build-time macro, and string-literal concatenation turns it into the
    // staged defaults folder.
    const QString defaults = OP_STAGE_DIR "/default";
    const op::DataFolder folder = op::DataFolder::prepare(root, defaults);
    // prepare creates the missing nested folders "new/data".
    QVERIFY(QFileInfo(root).isDir());
    QCOMPARE(folder.databasePath(), root + "/db/QEL_DATA3.FDB");
    QCOMPARE(folder.configIniPath(), root + "/Config.ini");
    QCOMPARE(readFile(folder.databasePath()), readFile(defaults + "/db/QEL_DATA3.FDB"));
    QVERIFY(QFileInfo(folder.databasePath()).isWritable());
  }

  // The shipped database seeds only a folder never used; one that lost its database stays without it,
  // while the other shipped files are still filled in.
  void databaseSeedsOnlyANewFolder_data() {
    // Entries ending in "/" are created as empty folders, and all others as files containing "x".
    QTest::addColumn<QStringList>("existing");  // files (or "dir/" folders) present before the start
    QTest::addColumn<bool>("seeded");
    QTest::newRow("empty folder") << QStringList{} << true;
    // Unrelated files and folders do not count as use, while Config.ini or any db folder, even an
    // empty one, does.
    QTest::newRow("only unrelated files") << QStringList{"notes.txt", "video/"} << true;
    QTest::newRow("Config.ini, no db") << QStringList{"Config.ini"} << false;
    QTest::newRow("empty db folder") << QStringList{"db/"} << false;
    QTest::newRow("db folder with a backup only") << QStringList{"db/old.fbk"} << false;
    QTest::newRow("Config.ini and empty db") << QStringList{"Config.ini", "db/"} << false;
  }
  void databaseSeedsOnlyANewFolder() {
    QFETCH(QStringList, existing);
    QFETCH(bool, seeded);
    QTemporaryDir dir, defaults;
    writeFile(defaults.filePath("db/QEL_DATA3.FDB"), "shipped");
    writeFile(defaults.filePath("qel.xml"), "skeleton");
    for (const QString &entry : existing) {
      if (entry.endsWith('/'))
        QDir().mkpath(dir.filePath(entry));
      else
        writeFile(dir.filePath(entry), "x");
    }
    const op::DataFolder folder = op::DataFolder::prepare(dir.path(), defaults.path());
    // The database exists only in the seeded rows, yet the document skeleton is filled in for
    // every row.
    QCOMPARE(QFileInfo::exists(folder.databasePath()), seeded);
    QCOMPARE(readFile(folder.documentSkeletonPath()), QByteArray("skeleton"));
    // Once used, the folder is no longer new: losing the database later does not bring a fresh one.
    if (seeded) {
      // After a seeding prepare, Config.ini exists and marks the folder as used, so removing db
      // and preparing again must not bring back the database.
      QVERIFY(QFileInfo::exists(folder.configIniPath()));
      QVERIFY(QDir(folder.path("db")).removeRecursively());
      op::DataFolder::prepare(dir.path(), defaults.path());
      QVERIFY(!QFileInfo::exists(folder.databasePath()));
    }
  }

  void storedPathsAreNormalised_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows") << "db\\QEL_DATA3.FDB"
                             << "/root/db/QEL_DATA3.FDB";
    QTest::newRow("nested") << "help\\help.chm"
                            << "/root/help/help.chm";
    QTest::newRow("leading") << "\\Config.ini"
                             << "/root/Config.ini";
    QTest::newRow("plain") << "video/a.mp4"
                           << "/root/video/a.mp4";
  }

  void storedPathsAreNormalised() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Backslashes become slashes and a leading separator is dropped, so "\\Config.ini" gives
    // "/root/Config.ini".
    QCOMPARE(op::DataFolder("/root").path(stored), expected);
  }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"

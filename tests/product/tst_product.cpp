/*
 * Tests the product-information helpers: where the data folder is resolved from, how the major
 * version is cut from a version string, how TEPInfoExe reads an executable's version block, and
 * how a folder given as typed is made absolute. dataDir is table-driven. Each row builds a
 * temporary tree of shared, system and executable folders and hands resolve_data_dir a
 * DataDirSources whose system lookup records whether it was called. The version-block tests read
 * the built application at SKYLOOM_APP_PATH, a copy of it beside the test program, and the test
 * program itself, which carries no block.
 */
#include "common/testsupport.h"

#include "product/productinfo.h"
#include "product/verinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

class TestProduct : public QObject
{
    Q_OBJECT

private slots:
    void dataDir_data();
    void dataDir();
    void versionMajor_data();
    void versionMajor();
    void versionBlockOfTheApp();
    void bareNameIsLookedUpBesideTheProgram();
    void noVersionBlock();
    void chosenDataFolderIsMadeAbsolute();
};

void TestProduct::dataDir_data()
{
    QTest::addColumn<bool>("shared");         // the platform reports a shared data folder
    QTest::addColumn<bool>("sharedSubdirs");  // Brightwell/Skyloom exists under it
    QTest::addColumn<QString>("systemValue"); // "" none, "dir" an existing folder, "gone"
    QTest::addColumn<QString>("expected");    // "shared", "system" or "exe"
    // Whether resolve_data_dir called the system-value callback at all.
    QTest::addColumn<bool>("systemRead");
    // The rows fix the precedence. A shared folder wins only when both sub-folders exist under it,
    // and then the system value is never read. A shared folder without them goes straight to the
    // executable's folder, also without reading the system value. Only with no shared folder is
    // the system value consulted, and the executable's folder is the last resort.
    QTest::newRow("shared folder with sub-folders") << true << true << "dir"
                                                    << "shared" << false;
    QTest::newRow("shared folder without them") << true << false << "dir"
                                                << "exe" << false;
    QTest::newRow("no shared folder: system value") << false << false << "dir"
                                                    << "system" << true;
    QTest::newRow("system value without sub-folders") << false << false << "gone"
                                                      << "exe" << true;
    QTest::newRow("no shared folder, no value") << false << false << ""
                                                << "exe" << true;
}

void TestProduct::dataDir()
{
    QFETCH(bool, shared);
    QFETCH(bool, sharedSubdirs);
    QFETCH(QString, systemValue);
    QFETCH(QString, expected);
    QFETCH(bool, systemRead);
    QTemporaryDir root;
    const QString sharedDir = root.filePath("share"), systemDir = root.filePath("system"),
                  exeDir = root.filePath("bin");
    QVERIFY(QDir().mkpath(exeDir));
    QVERIFY(QDir().mkpath(sharedDir));
    // The system folder always gets the sub-folders; the "gone" row points elsewhere, at a folder
    // that is never made.
    QVERIFY(QDir().mkpath(systemDir + "/Brightwell/Skyloom"));
    if (sharedSubdirs)
        QVERIFY(QDir().mkpath(sharedDir + "/Brightwell/Skyloom"));

    bool read = false;
    DataDirSources sources;
    sources.sharedDataLocation = shared ? sharedDir : QString();
    // Captures by reference so the test can see whether the system value was consulted. "dir"
    // yields the prepared folder, "gone" a path that does not exist, and anything else an empty
    // string.
    sources.readSystemValue = [&] {
        read = true;
        return systemValue == "dir"    ? systemDir
               : systemValue == "gone" ? root.filePath("gone")
                                       : QString();
    };
    sources.executableFolder = exeDir;
    const QString result =
        resolve_data_dir("Brightwell Software", "Skyloom", "Brightwell", sources);

    // Every result ends in one separator; for a "shared" row that is
    // <root>/share/Brightwell/Skyloom/.
    const QString want = expected == "shared"   ? sharedDir + "/Brightwell/Skyloom/"
                         : expected == "system" ? systemDir + "/Brightwell/Skyloom/"
                                                : exeDir + "/";
    QCOMPARE(result, want);
    QCOMPARE(read, systemRead);
    // Looked up, never created.
    QCOMPARE(QDir(root.filePath("gone")).exists(), false);
    if (!sharedSubdirs)
        QCOMPARE(QDir(sharedDir + "/Brightwell").exists(), false);
}

void TestProduct::versionMajor_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("major");
    QTest::newRow("1.0.7.0") << "1.0.7.0"
                             << "1.0";
    QTest::newRow("7") << "7"
                       << "7";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProduct::versionMajor()
{
    QFETCH(QString, version);
    QFETCH(QString, major);
    QCOMPARE(version_major(version), major);
}

void TestProduct::versionBlockOfTheApp()
{
    TEPInfoExe info;
    // A new reader defaults to language id 0409, the one the built application's block is read
    // under.
    QCOMPARE(info.FLangId, QStringLiteral("0409"));
    info.FExeName = QStringLiteral(SKYLOOM_APP_PATH);
    info.Execute();
    QCOMPARE(info.FFileVersion, QStringLiteral("1.0.7.0"));
    QCOMPARE(info.FCompanyName, QStringLiteral("Brightwell Software"));
    QCOMPARE(info.FProductName, QStringLiteral("Skyloom"));
    // The same value is also readable as a Qt property named after the key.
    QCOMPARE(info.property("FileVersion").toString(), QStringLiteral("1.0.7.0"));
    // Keys the block lacks stay empty, never the previous key's value.
    QCOMPARE(info.FLegalTradeMarks, QString());
    QCOMPARE(info.FComments, QString());
    QCOMPARE(info.FOriginalFilename, QString());
    QCOMPARE(info.FProductVersion, QString());
    // Another language reads nothing.
    TEPInfoExe german;
    // Any other language id finds no block, so every field stays empty.
    german.FLangId = QStringLiteral("0407");
    german.FExeName = QStringLiteral(SKYLOOM_APP_PATH);
    german.Execute();
    QCOMPARE(german.FFileVersion, QString());
}

void TestProduct::bareNameIsLookedUpBesideTheProgram()
{
    const QString copy =
        QCoreApplication::applicationDirPath() + QStringLiteral("/skyloom-versioned");
    // Removed first because QFile::copy fails when the destination already exists, for example a
    // copy left by an earlier run.
    QFile::remove(copy);
    QVERIFY(QFile::copy(QStringLiteral(SKYLOOM_APP_PATH), copy));
    TEPInfoExe info;
    // A bare name with no folder: only the copy beside the test program can supply the version.
    info.FExeName = QStringLiteral("skyloom-versioned");
    info.Execute();
    // Removed before the comparison, because a failing QCOMPARE returns from the test and would
    // leave the copy behind.
    QFile::remove(copy);
    QCOMPARE(info.FFileVersion, QStringLiteral("1.0.7.0"));
}

void TestProduct::noVersionBlock()
{
    // This test program carries no block: load_product_info reads its own executable.
    const ProductInfo product = load_product_info();
    QCOMPARE(product.fileVersion, QString());
    QCOMPARE(product.versionMajor, QString());
    // The build date is still filled in although both version fields are empty.
    QCOMPARE(product.buildDate, QStringLiteral("9/22/2023"));
    // The data folder keeps its trailing separator even when no block was found.
    QVERIFY(product.dataDir.endsWith(QLatin1Char('/')));
    TEPInfoExe missing;
    // A name that matches no file leaves the fields empty rather than raising an error.
    missing.FExeName = QStringLiteral("no-such-program");
    missing.Execute();
    QCOMPARE(missing.FFileVersion, QString());
}

// --data-dir as typed: a relative folder is taken from the working folder, made when
// missing, and comes back with one trailing separator.
void TestProduct::chosenDataFolderIsMadeAbsolute()
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // data_folder resolves a relative path against the process's working folder, so the test
    // switches it and restores it right after the call, before any check can return early.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString folder = data_folder(QStringLiteral("maps/here/"), QStringLiteral("1.0"));
    QDir::setCurrent(before);
    // The typed trailing slash is not doubled: "maps/here/" comes back as <dir>/maps/here/ with
    // exactly one separator.
    QCOMPARE(folder, QDir(dir.path()).absoluteFilePath(QStringLiteral("maps/here")) + '/');
    // Both nested folders were created, not only named.
    QVERIFY(QFileInfo(folder).isDir());
}

SKYLOOM_TEST_MAIN(TestProduct)
#include "tst_product.moc"

/*
 * Tests MapCache against a temporary folder and a FixedClock set to TestNow. Each test builds its
 * own cache on a folder path that ends in a slash, so the clock and the file times are compared
 * against one known instant. Files reach the cache either through MapCache::save with encoded PNG
 * bytes, or directly through QImage::save and QFile, and are then read back through load, exists,
 * fileTime and cache_is_fresh. The tests cover freshness around its limits, missing and damaged
 * files, saving and reloading, failed saves that must leave the existing file intact, and the file
 * name each view maps to.
 */
#include "common/servedmaps.h"
#include "common/testsupport.h"

#include "maps/mapcache.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

class TestCache : public QObject
{
    Q_OBJECT

private slots:
    void freshness_data();
    void freshness();
    void missingFile();
    void damagedFileIsDeleted();
    void roundTrip();
    void unwritableDataFolder();
    void readOnlyFolderKeepsTheGoodMap();
    void cacheNames();
};

namespace {
// The texture is 1112 by 667, the size the download tests expect. It is opaque except for one
// half-transparent pixel at (3, 4), so a round trip that dropped alpha or moved pixels would not
// compare equal.
QImage sample_texture()
{
    QImage t(1112, 667, QImage::Format_ARGB32);
    t.fill(0xFF00A0A0);
    t.setPixel(3, 4, 0x80102030);
    return t;
}
} // namespace

// The rows bracket both limits. A file aged 359 minutes is fresh and one aged 360 is not, so the
// window ends before six hours. A future time of up to 60 seconds still counts as fresh, and 61
// seconds does not.
void TestCache::freshness_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("fresh");
    QTest::newRow("359 minutes") << 359 * 60 << true;
    QTest::newRow("360 minutes") << 360 * 60 << false;
    QTest::newRow("a day") << 24 * 3600 << false;
    QTest::newRow("just written") << 0 << true;
    // A file from the future: a clock set back, or a copy from another machine.
    QTest::newRow("a minute ahead") << -60 << true;
    QTest::newRow("61 seconds ahead") << -61 << false;
    QTest::newRow("a day ahead") << -24 * 3600 << false;
}

void TestCache::freshness()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, fresh);
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    const MapCache cache(dir.path() + QLatin1Char('/'), clock);
    // Before any file is written the view is not fresh, so a missing file never counts as fresh.
    QVERIFY(!cache.cache_is_fresh(View::Temperature));
    QVERIFY(sample_texture().save(cache.cache_file_name(View::Temperature)));
    // The file's modification time is set to TestNow minus the age. A negative age puts it in the
    // future: -60 gives TestNow plus one minute.
    set_file_time(cache.cache_file_name(View::Temperature), TestNow.addSecs(-ageSeconds));
    QCOMPARE(cache.cache_is_fresh(View::Temperature), fresh);
    // The cache reports the file time that was set. It is compared in UTC so the local time zone
    // cannot affect the result.
    QCOMPARE(cache.fileTime(View::Temperature).toUTC(), TestNow.addSecs(-ageSeconds));
}

void TestCache::missingFile()
{
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    const MapCache cache(dir.path() + QLatin1Char('/'), clock);
    QVERIFY(!cache.exists(View::ClimateChange));
    QVERIFY(cache.load(View::ClimateChange).isNull());
    QVERIFY(!cache.fileTime(View::ClimateChange).isValid());
}

// A file that starts like a PNG but holds no image is removed when loading fails, so exists turns
// false afterwards.
void TestCache::damagedFileIsDeleted()
{
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    const MapCache cache(dir.path() + QLatin1Char('/'), clock);
    QFile file(cache.cache_file_name(View::Wind));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG garbage");
    file.close();
    QVERIFY(cache.load(View::Wind).isNull());
    QVERIFY(!cache.exists(View::Wind));
}

void TestCache::roundTrip()
{
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    const MapCache cache(dir.path() + QLatin1Char('/'), clock);
    const QImage texture = sample_texture();
    // save returns an empty string on success and an error text otherwise.
    QCOMPARE(cache.save(View::RainSnow, encode_map_png(texture)), QString());
    // RainSnow is stored as rain.png directly inside the cache folder.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("rain.png"))));
    // Dated by the cache's clock, so it is fresh by that clock.
    QCOMPARE(cache.fileTime(View::RainSnow).toUTC(), TestNow);
    QVERIFY(cache.cache_is_fresh(View::RainSnow));
    const QImage loaded = cache.load(View::RainSnow);
    // The reloaded image keeps ARGB32 and equals the sample exactly, including the
    // half-transparent pixel.
    QCOMPARE(loaded.format(), QImage::Format_ARGB32);
    QCOMPARE(loaded, texture);
    // A later save replaces the file whole.
    QImage other = texture;
    other.fill(0xFF112233);
    QCOMPARE(cache.save(View::RainSnow, encode_map_png(other)), QString());
    QCOMPARE(cache.load(View::RainSnow), other);
    // Nothing to write is a failure, and the good file stays.
    QVERIFY(!cache.save(View::RainSnow, QByteArray()).isEmpty());
    QCOMPARE(cache.load(View::RainSnow), other);
}

void TestCache::unwritableDataFolder()
{
    QTemporaryDir dir;
    // A data folder inside a regular file cannot be written, even by root.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FixedClock clock(TestNow);
    // The cache folder is a path beneath a regular file, so creating or writing anything there
    // fails whatever the permissions.
    const MapCache cache(blocker.fileName() + QLatin1Char('/'), clock);
    // The error names the folder without the trailing slash the cache was given.
    QCOMPARE(cache.save(View::Temperature, encode_map_png(sample_texture())),
             QStringLiteral("Map shown, but it could not be saved in ") + blocker.fileName());
}

// A folder that takes no new files: the save fails, said, and the good map stays as it was.
void TestCache::readOnlyFolderKeepsTheGoodMap()
{
    // Folder permissions do not stop root, so this check runs only for an unprivileged user.
    if (geteuid() == 0)
        QSKIP("Folder permissions do not stop the superuser; the unprivileged run checks this");
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    const MapCache cache(dir.path() + QLatin1Char('/'), clock);
    QImage good = sample_texture();
    QCOMPARE(cache.save(View::Temperature, encode_map_png(good)), QString());
    // The bytes of the good file are kept here, to prove later that the failed save did not touch
    // them.
    const QByteArray before = [&] {
        QFile file(cache.cache_file_name(View::Temperature));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Owner read and execute only: files in the folder can still be read, but no new file can be
    // created there.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QImage other = good;
    other.fill(0xFF112233);
    const QString error = cache.save(View::Temperature, encode_map_png(other));
    // Write permission is restored before any check, so that a failing QVERIFY, which returns
    // early, still leaves the temporary folder removable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(error.startsWith(QStringLiteral("Map shown, but it could not be saved")));
    QFile file(cache.cache_file_name(View::Temperature));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

// Names are plain concatenations of the folder given and a base name per kind, with kinds 0 to 4
// in the order listed. Kind 5 and kind -1 both produce an empty base name.
void TestCache::cacheNames()
{
    FixedClock clock(TestNow);
    const MapCache cache(QStringLiteral("/data/"), clock);
    const QStringList names{"/data/temps.png",   "/data/rain.png",     "/data/wind.png",
                            "/data/anomoly.png", "/data/pressure.png", "/data/.png"};
    for (int kind = 0; kind <= 5; ++kind)
        QCOMPARE(cache.cache_file_name(kind), names.at(kind));
    QCOMPARE(cache.cache_file_name(-1), QStringLiteral("/data/.png"));
}

SKYLOOM_TEST_MAIN(TestCache)
#include "tst_cache.moc"

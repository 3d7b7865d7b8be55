#include "common/mapserver.h"
#include "common/selfsigned.h"
#include "common/servedmaps.h"
#include "common/testsupport.h"

#include "maps/mapdownloader.h"
#include "maps/mapservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTemporaryDir>

using Answer = TestMapServer::Answer;

namespace {
constexpr QRgb Cached = 0xFF00A0A0;
constexpr QRgb Served = 0xFF3050F0;

// A map service on a folder of its own, a local server and a fixed clock, with every
// outcome it reported; no window.
struct ServiceFixture
{
    explicit ServiceFixture(const QString &dataDir = QString())
        : service(clock, dataDir.isEmpty() ? dir.path() + QLatin1Char('/') : dataDir,
                  server.baseUrl())
    {
        QObject::connect(&service, &MapService::mapReady,
                         [this](const MapOutcome &o) { outcomes << o; });
    }
    QString file(ViewKind kind) const { return service.cache().cache_file_name(kind); }
    void putCache(ViewKind kind, QRgb colour, int ageSeconds)
    {
        QImage map(1112, 667, QImage::Format_ARGB32);
        map.fill(colour);
        QVERIFY(map.save(file(kind)));
        set_file_time(file(kind), clock.nowUtc().addSecs(-ageSeconds));
    }
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return service.isIdle(); }, 20000);
    }

    QTemporaryDir dir;
    FixedClock clock{TestNow};
    TestMapServer server;
    MapService service;
    QList<MapOutcome> outcomes;
};
} // namespace

class TestMapService : public QObject
{
    Q_OBJECT

private slots:
    void freshFileAnswersAtOnce();
    void failedDownload_data();
    void failedDownload();
    void mapForAViewLeftIsOnlySaved();
    void quietRefreshAndItsRetry();
    void tooLargeForTheDisplay();
    void mapTheFolderCouldNotKeepStaysFresh();
    void prefetchedMapIsUsedOnce();
    void savesOnThePoolLandInOrder();
    void serverAnswers_data();
    void serverAnswers();
};

// A fresh cache file is the answer, decoded on the pool, with its file date; nothing is
// asked of the server.
void TestMapService::freshFileAnswersAtOnce()
{
    ServiceFixture f;
    f.putCache(View::Temperature, Cached, 60);
    f.service.show(View::Temperature);
    // The file is read on the pool, never before show() returns.
    QVERIFY(f.outcomes.isEmpty());
    QVERIFY(f.service.isBusy());
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 1);
    const MapOutcome &o = f.outcomes.first();
    QCOMPARE(o.kind, View::Temperature);
    QCOMPARE(o.image.pixel(10, 10), Cached);
    QCOMPARE(o.source, Source::Cache);
    QCOMPARE(o.fileTime, TestNow.addSecs(-60));
    QCOMPARE(o.error, QString());
    QVERIFY(!o.networkError);
    QVERIFY(!o.quiet);
    QVERIFY(!f.service.isBusy());
    QVERIFY(f.server.requests().isEmpty());
}

void TestMapService::failedDownload_data()
{
    QTest::addColumn<int>("fileAgeSeconds"); // -1: no file, -2: a damaged file
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("stale file, 500") << 7 * 3600 << 500 << true << QStringLiteral("500");
    QTest::newRow("stale file, 404")
        << 7 * 3600 << 404 << true << QStringLiteral("Internet File Not Found");
    QTest::newRow("no file") << -1 << 404 << false << QStringLiteral("Cannot Open File");
    QTest::newRow("damaged file") << -2 << 404 << false
                                  << QStringLiteral("Internet File Not Found");
}

// A download that the user asked for fails: the view's older file stands in, with the
// reason; without a usable file the globe keeps what it shows.
void TestMapService::failedDownload()
{
    QFETCH(int, fileAgeSeconds);
    QFETCH(int, status);
    QFETCH(bool, shown);
    QFETCH(QString, error);
    ServiceFixture f;
    if (fileAgeSeconds >= 0) {
        f.putCache(View::Temperature, Cached, fileAgeSeconds);
    } else if (fileAgeSeconds == -2) {
        QFile damaged(f.file(View::Temperature));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a png");
    }
    f.server.answerEverything(Answer{status});
    f.service.show(View::Temperature);
    QVERIFY(f.service.isBusy());
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 1);
    const MapOutcome &o = f.outcomes.first();
    QCOMPARE(o.error, error);
    QVERIFY(o.networkError.has_value());
    QCOMPARE(!o.image.isNull(), shown);
    if (shown) {
        QCOMPARE(o.image.pixel(10, 10), Cached);
        QCOMPARE(o.source, Source::Cache);
        QCOMPARE(o.fileTime, TestNow.addSecs(-fileAgeSeconds));
    }
    // A damaged file is gone, so that the next choice downloads again.
    QCOMPARE(QFile::exists(f.file(View::Temperature)), fileAgeSeconds >= 0);
}

void TestMapService::mapForAViewLeftIsOnlySaved()
{
    ServiceFixture f;
    f.server.answerEverything(Answer{200, map_png(Served), 300});
    f.service.show(View::RainSnow);
    f.service.show(View::DayNight);
    QVERIFY(f.waitIdle());
    QVERIFY(f.outcomes.isEmpty());
    QVERIFY(f.service.cache().cache_is_fresh(View::RainSnow));
    // Chosen again: from the file, with no new request.
    f.service.show(View::RainSnow);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes.first().image, expected_texture(map_png(Served)));
    QCOMPARE(f.server.requests().size(), 1);
}

// The shown map turns stale: fetched again quietly; a failure says so only in the outcome's
// quiet error, and the next try waits 15 minutes.
void TestMapService::quietRefreshAndItsRetry()
{
    ServiceFixture f;
    f.putCache(View::Temperature, Cached, 60);
    f.service.show(View::Temperature);
    f.service.setShownView(View::Temperature);
    // The map is on the globe (its file read on the pool) before it turns stale.
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 1);
    QVERIFY(!f.service.check_map_freshness());
    f.server.answerEverything(Answer{500});
    f.clock.set(TestNow.addSecs(361 * 60));
    QVERIFY(f.service.check_map_freshness());
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 2);
    const MapOutcome &o = f.outcomes.last();
    QVERIFY(o.quiet);
    QCOMPARE(o.error, QStringLiteral("500"));
    QVERIFY(o.image.isNull());
    f.clock.set(TestNow.addSecs((361 + 14) * 60));
    QVERIFY(!f.service.check_map_freshness());
    f.clock.set(TestNow.addSecs((361 + 15) * 60));
    f.server.answerEverything(Answer{200, map_png(Served)});
    QVERIFY(f.service.check_map_freshness());
    QVERIFY(f.waitIdle());
    QVERIFY(f.outcomes.last().quiet);
    QCOMPARE(f.outcomes.last().error, QString());
    QCOMPARE(f.outcomes.last().image, expected_texture(map_png(Served)));
    // Day/Night on screen: no map to look after.
    f.service.show(View::DayNight);
    f.service.setShownView(View::DayNight);
    f.clock.set(TestNow.addDays(2));
    QVERIFY(!f.service.check_map_freshness());
}

// The display's limit is handed in: a map larger than it is no map, and is not saved.
void TestMapService::tooLargeForTheDisplay()
{
    ServiceFixture f;
    f.service.setTextureFits([](QSize size) { return size.width() <= 512; });
    f.server.answerEverything(Answer{200, map_png(Served)});
    f.service.show(View::Temperature);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes.first().error, QStringLiteral("Image Error"));
    QVERIFY(f.outcomes.first().image.isNull());
    QVERIFY(!QFile::exists(f.file(View::Temperature)));
}

void TestMapService::mapTheFolderCouldNotKeepStaysFresh()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Below a plain file: nothing can be written there, not even by root.
    ServiceFixture f(blocker.fileName() + QStringLiteral("/Skyloom/"));
    f.server.answerEverything(Answer{200, map_png(Served)});
    f.service.show(View::Temperature);
    QVERIFY(f.waitIdle());
    // The map at once, then, once the save on the pool failed, the reason alone.
    QCOMPARE(f.outcomes.size(), 2);
    QVERIFY(!f.outcomes.first().image.isNull());
    QCOMPARE(f.outcomes.first().error, QString());
    QVERIFY(f.outcomes.last().image.isNull());
    QVERIFY(f.outcomes.last().error.startsWith(
        QStringLiteral("Map shown, but it could not be saved")));
    f.service.setShownView(View::Temperature);
    f.clock.set(TestNow.addSecs(359 * 60));
    QVERIFY(!f.service.check_map_freshness());
    f.clock.set(TestNow.addSecs(360 * 60));
    QVERIFY(f.service.check_map_freshness());
    QVERIFY(f.waitIdle());
}

// The start view's fresh file is decoded on the pool; the first load of it takes that
// image instead of reading the file again, and only once.
void TestMapService::prefetchedMapIsUsedOnce()
{
    ServiceFixture f;
    f.putCache(View::Temperature, Cached, 60);
    QSignalSpy decoded(&f.service, &MapService::startMapDecoded);
    f.service.prefetch(View::Temperature);
    QVERIFY(f.service.hasPrefetch());
    QVERIFY(decoded.wait(20000));
    const QImage early = decoded.first().first().value<QImage>();
    QCOMPARE(early.pixel(0, 0), Cached);
    QVERIFY(!f.service.prefetching());
    f.service.load_cached_map(View::Temperature);
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes.last().image.cacheKey(), early.cacheKey());
    f.service.load_cached_map(View::Temperature);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.outcomes.size(), 2);
    QCOMPARE(f.outcomes.last().image.pixel(0, 0), Cached);
    QVERIFY(f.outcomes.last().image.cacheKey() != early.cacheKey());
    // A stale file is not decoded ahead.
    f.putCache(View::RainSnow, Cached, 360 * 60);
    f.service.prefetch(View::RainSnow);
    QVERIFY(!f.service.hasPrefetch());
}

// Maps are saved on the pool. Two maps of one view in quick succession land in the order
// they came, and the view chosen again meanwhile is answered from memory, not downloaded.
void TestMapService::savesOnThePoolLandInOrder()
{
    ServiceFixture f;
    f.service.show(View::DayNight);
    auto fetched = [](QRgb colour) {
        MapDownloadResult result;
        result.kind = View::RainSnow;
        result.fetched = true;
        result.texture = expected_texture(map_png(colour));
        result.png = encode_map_png(result.texture);
        return result;
    };
    const MapDownloadResult first = fetched(Cached), second = fetched(Served);
    f.service.download_completed(first);
    f.service.download_completed(second);
    QVERIFY(!f.service.isIdle());
    f.service.show(View::RainSnow);
    QCOMPARE(f.outcomes.size(), 1);
    QCOMPARE(f.outcomes.first().image, second.texture);
    QCOMPARE(f.outcomes.first().source, Source::Cache);
    QVERIFY(f.waitIdle());
    QVERIFY(f.server.requests().isEmpty());
    QCOMPARE(read_map_file(f.file(View::RainSnow)), second.texture);
    QVERIFY(f.service.cache().cache_is_fresh(View::RainSnow));
    QCOMPARE(f.outcomes.size(), 1);
}

enum class Reply {
    RedirectSameHost,
    RedirectLoop,
    RedirectWithoutLocation,
    NoContent,
    NotModified,
    CutShort
};
Q_DECLARE_METATYPE(Reply)

void TestMapService::serverAnswers_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error"); // empty: the served map is shown and kept
    QTest::newRow("https to https on the same host") << Reply::RedirectSameHost << QString();
    QTest::newRow("redirect loop")
        << Reply::RedirectLoop << QStringLiteral("Cannot Connect to Internet");
    // The network layer refuses a redirect it cannot follow; its words go to the tool tip.
    QTest::newRow("3xx without Location")
        << Reply::RedirectWithoutLocation << QStringLiteral("Cannot Connect to Internet");
    QTest::newRow("204") << Reply::NoContent << QStringLiteral("204");
    QTest::newRow("304") << Reply::NotModified << QStringLiteral("304");
    QTest::newRow("200 cut short by a closed connection")
        << Reply::CutShort << QStringLiteral("Cannot Connect to Internet");
}

// Odd answers of a real HTTPS server: each ends in a status text within the attempts' time,
// with the view's older map standing in and its file untouched; only a good map replaces it.
void TestMapService::serverAnswers()
{
    QFETCH(Reply, reply);
    QFETCH(QString, error);
    QTemporaryDir keys;
    const QString cert = keys.filePath(QStringLiteral("cert.pem"));
    const QString key = keys.filePath(QStringLiteral("key.pem"));
    QVERIFY(write_self_signed_certificate(cert, key));
    TestMapServer server(cert, key);
    QTemporaryDir dir;
    FixedClock clock(TestNow);
    MapService service(clock, dir.path() + QLatin1Char('/'), server.baseUrl());
    service.downloader().addCaCertificates(QSslCertificate::fromPath(cert));
    QList<MapOutcome> outcomes;
    connect(&service, &MapService::mapReady, [&](const MapOutcome &o) { outcomes << o; });

    const QString file = service.cache().cache_file_name(View::Temperature);
    QImage stale(1112, 667, QImage::Format_ARGB32);
    stale.fill(Cached);
    QVERIFY(stale.save(file));
    set_file_time(file, TestNow.addSecs(-7 * 3600));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    Answer answer;
    switch (reply) {
    case Reply::RedirectSameHost:
        answer = Answer{301};
        answer.location = (server.baseUrl() + QStringLiteral("/moved.png")).toUtf8();
        server.answer(QStringLiteral("/moved.png"), Answer{200, map_png(Served)});
        break;
    case Reply::RedirectLoop:
        answer = Answer{302};
        answer.location = (server.baseUrl() + QStringLiteral("/loop.png")).toUtf8();
        break;
    case Reply::RedirectWithoutLocation:
        answer = Answer{302};
        break;
    case Reply::NoContent:
        answer = Answer{204};
        break;
    case Reply::NotModified:
        answer = Answer{304};
        break;
    case Reply::CutShort:
        answer = Answer{200, map_png(Served)};
        answer.cutShort = true;
        break;
    }
    server.answerEverything(answer);
    if (reply == Reply::RedirectSameHost)
        server.answer(QStringLiteral("/moved.png"), Answer{200, map_png(Served)});

    service.show(View::Temperature);
    QVERIFY(QTest::qWaitFor([&] { return service.isIdle(); }, 60000));
    QCOMPARE(outcomes.size(), 1);
    const MapOutcome &o = outcomes.first();
    QCOMPARE(o.error, error);
    if (error.isEmpty()) {
        QCOMPARE(o.image, expected_texture(map_png(Served)));
        QVERIFY(service.cache().cache_is_fresh(View::Temperature));
        QCOMPARE(server.requestedPaths().first(), Paths::TempsToday);
        QVERIFY(server.requestedPaths().contains(QStringLiteral("/moved.png")));
        return;
    }
    QCOMPARE(o.image.pixel(10, 10), Cached);
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    QCOMPARE(QFileInfo(file).lastModified().toUTC(), TestNow.addSecs(-7 * 3600));
}

SKYLOOM_TEST_MAIN(TestMapService)
#include "tst_mapservice.moc"

/*
 * Tests MapDownloader against a local TestMapServer, mostly through DownloadFixture, which holds
 * the server, the downloader and the results collected from it, with next() yielding the following
 * result. Each test sets an answer per path (status, body, delay, hang or trickle), starts
 * load_from_internet for a view, then checks which paths were requested and in what order. It also
 * checks the source the result names, its error text, and the decoded texture and PNG bytes. The
 * cases cover the chain from today's frame to yesterday's to the static map, real time-outs and
 * the per-attempt deadline, bodies that are not images or are too large, one download per view,
 * views running side by side, and the downloader being destroyed mid-download.
 */
#include "common/testsupport.h"
#include "maps/downloadfixture.h"

#include "imaging/mapimage.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThreadPool>

#include <latch>
#include <memory>

using Answer = TestMapServer::Answer;

class TestDownload : public QObject
{
    Q_OBJECT

private slots:
    void fallbackChain_data();
    void fallbackChain();
    void textureIsTheStretchedMapArea();
    void stampOfEachFrameComputation();
    void refusedConnection();
    void serverThatNeverAnswers();
    void serverThatTrickles();
    void bodyThatIsNoImage_data();
    void bodyThatIsNoImage();
    void oversizedBody();
    void oneDownloadPerView();
    void overlappingViewsReportTheirOwn();
    void destroyedWhileDownloading();
    void serverWithTrailingSlashes();
};

// A status of 0 leaves that path unanswered, and in those rows the path is never requested. A 404
// gives "Internet File Not Found", and other codes give the number as text. The error always comes
// from the last attempt, and the source names the last step tried, even on failure.
void TestDownload::fallbackChain_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("todayStatus");
    QTest::addColumn<int>("yesterdayStatus");
    QTest::addColumn<int>("staticStatus");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("error");
    using namespace Paths;
    const QStringList all{TempsToday, TempsYesterday, TempsStatic};
    QTest::newRow("today's frame")
        << 0 << 200 << 0 << 0 << QStringList{TempsToday} << int(Source::TodayFrame) << QString();
    QTest::newRow("yesterday's frame")
        << 0 << 404 << 200 << 0 << QStringList{TempsToday, TempsYesterday}
        << int(Source::PreviousFrame) << QString();
    QTest::newRow("static map") << 0 << 404 << 404 << 200 << all << int(Source::StaticMap)
                                << QString();
    QTest::newRow("pressure asks for its static map only")
        << 4 << 0 << 0 << 200 << QStringList{PressureStatic} << int(Source::StaticMap) << QString();
    QTest::newRow("404 everywhere") << 0 << 404 << 404 << 404 << all << int(Source::StaticMap)
                                    << QStringLiteral("Internet File Not Found");
    QTest::newRow("the last attempt's text")
        << 0 << 500 << 500 << 404 << all << int(Source::StaticMap)
        << QStringLiteral("Internet File Not Found");
    // Qt files these under other error codes than 404 and 500; they are answers all the same.
    for (int code : {400, 407, 418, 500})
        QTest::addRow("%d", code) << 0 << 404 << 404 << code << all << int(Source::StaticMap)
                                  << QString::number(code);
}

void TestDownload::fallbackChain()
{
    QFETCH(int, kind);
    QFETCH(int, todayStatus);
    QFETCH(int, yesterdayStatus);
    QFETCH(int, staticStatus);
    QFETCH(QStringList, paths);
    QFETCH(int, source);
    QFETCH(QString, error);

    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    const QByteArray served = map_png(0xFF3060C0);
    // Only a 200 answer carries the map PNG. Any other status returns a short body that is not an
    // image.
    auto reply = [&](int code) { return Answer{code, code == 200 ? served : QByteArray("gone")}; };
    f.server->answer(Paths::TempsToday, reply(todayStatus));
    f.server->answer(Paths::TempsYesterday, reply(yesterdayStatus));
    f.server->answer(Paths::TempsStatic, reply(staticStatus));
    // The static status drives both static paths, so the Pressure row and the Temperature rows
    // share one column.
    f.server->answer(Paths::PressureStatic, reply(staticStatus));

    // load_from_internet returns true when a download starts, and isBusy stays true until its
    // result has been delivered.
    QVERIFY(f.downloader->load_from_internet(kind));
    QVERIFY(f.downloader->isBusy());
    const MapDownloadResult r = f.next();
    QVERIFY(!f.downloader->isBusy());
    QCOMPARE(r.kind, kind);
    QCOMPARE(f.server->requestedPaths(), paths);
    for (const auto &request : f.server->requests())
        QCOMPARE(request.userAgent, QString::fromLatin1(MapUserAgent));
    QCOMPARE(r.source, source);
    QCOMPARE(r.error, error);
    // In these rows fetched is true exactly when there is no error; bodyThatIsNoImage shows that
    // fetched can also be true alongside an error.
    QCOMPARE(r.fetched, error.isEmpty());
    if (error.isEmpty()) {
        // The texture is always 1112 by 667. Both ends of middle row 333 carry the served colour,
        // so the map was stretched to the full width.
        QCOMPARE(r.texture.size(), QSize(1112, 667));
        QCOMPARE(r.texture.pixel(0, 333), 0xFF3060C0);
        QCOMPARE(r.texture.pixel(1111, 333), 0xFF3060C0);
        // The PNG bytes in the result decode back to the same texture.
        QVERIFY(QImage::fromData(r.png, "PNG") == r.texture);
    } else {
        QVERIFY(r.texture.isNull());
        QVERIFY(r.png.isEmpty());
    }
}

void TestDownload::textureIsTheStretchedMapArea()
{
    // Each served row has its own colour: texture row y must be image row y + 60, and every
    // row must reach both edges however narrow it was on the server.
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    f.server->answer(Paths::TempsToday, Answer{200, map_png(0)});
    f.downloader->load_from_internet(View::Temperature);
    const QImage t = f.next().texture;
    QCOMPARE(t.size(), QSize(1112, 667));
    // The rows sampled include the first and the last, so both ends of the 60-row offset are
    // checked: texture row 0 comes from image row 60, and row 666 from image row 726. Column 556
    // checks the middle of each row.
    for (int y : {0, 1, 200, 333, 600, 666}) {
        QCOMPARE(t.pixel(0, y), row_colour(y + 60));
        QCOMPARE(t.pixel(556, y), row_colour(y + 60));
        QCOMPARE(t.pixel(1111, y), row_colour(y + 60));
    }
}

void TestDownload::stampOfEachFrameComputation()
{
    // SteppingClock counts its readings and returns a later time on each one, so the test can tell
    // which reading became the stamp.
    SteppingClock clock(TestNow);
    DownloadFixture f(clock);
    f.server->answer(Paths::RainYesterday, Answer{200, map_png(0xFF3060C0)});
    f.downloader->load_from_internet(View::RainSnow);
    const MapDownloadResult r = f.next();
    QCOMPARE(r.source, Source::PreviousFrame);
    // Read at the start and again for the previous day's frame: the stamp is the second.
    QCOMPARE(clock.readings(), 2);
    // utcStamp is expressed in days. Converted back, it equals TestNow plus 60 seconds, which is
    // the second reading.
    QCOMPARE(from_days(r.utcStamp), TestNow.addSecs(60));
    QCOMPARE(f.server->requestedPaths(), (QStringList{Paths::RainToday, Paths::RainYesterday}));
}

void TestDownload::refusedConnection()
{
    FixedClock clock(TestNow);
    // The URL points at a port that refuses connections, so every attempt fails before any HTTP
    // answer arrives.
    MapDownloader downloader(clock, refused_server_url());
    QSignalSpy spy(&downloader, &MapDownloader::finished);
    MapDownloadResult r;
    connect(&downloader, &MapDownloader::finished, this,
            [&](const MapDownloadResult &x) { r = x; });
    downloader.load_from_internet(View::Wind);
    QVERIFY(spy.wait(20000));
    QCOMPARE(r.error, QStringLiteral("Cannot Connect to Internet"));
    // networkError keeps the underlying network text, while error holds the user-facing message.
    QVERIFY(!r.networkError.isEmpty());
    // The chain still runs to its end, so the source names the static map even though nothing was
    // fetched.
    QCOMPARE(r.source, Source::StaticMap);
    QVERIFY(!r.fetched);
}

void TestDownload::serverThatNeverAnswers()
{
    // The real time-outs, on the one attempt the Pressure view makes.
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    Answer hang;
    hang.hang = true;
    f.server->answer(Paths::PressureStatic, hang);
    QElapsedTimer timer;
    timer.start();
    f.downloader->load_from_internet(View::Pressure);
    const MapDownloadResult r = f.next(20000);
    // At least 5.5 seconds must pass, which shows the real time-outs ran rather than being cut
    // short. The single requested path shows the attempt was not retried.
    QVERIFY(timer.elapsed() >= 5500);
    QCOMPARE(f.server->requestedPaths(), QStringList{Paths::PressureStatic});
    QCOMPARE(r.error, QStringLiteral("Cannot Connect to Internet"));
}

void TestDownload::serverThatTrickles()
{
    // A byte every half second never trips the transfer time-out; the attempt's deadline
    // ends it, and the chain goes on as after a time-out.
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    // The deadline is 1500 ms per attempt. With a byte every 500 ms the transfer never stalls long
    // enough to time out on its own, so only the deadline ends it.
    f.downloader->setAttemptDeadline(1500);
    Answer trickle{200, {}};
    trickle.trickleMs = 500;
    f.server->answer(Paths::TempsToday, trickle);
    f.server->answer(Paths::TempsYesterday, trickle);
    f.server->answer(Paths::TempsStatic, Answer{200, map_png(0xFF3060C0)});
    f.downloader->load_from_internet(View::Temperature);
    const MapDownloadResult r = f.next(20000);
    QCOMPARE(f.server->requestedPaths(),
             (QStringList{Paths::TempsToday, Paths::TempsYesterday, Paths::TempsStatic}));
    QCOMPARE(r.source, Source::StaticMap);
    QVERIFY(r.fetched);
    QCOMPARE(r.error, QString());

    // With no good answer left, the deadline's outcome is what the user reads.
    f.server->answer(Paths::TempsStatic, trickle);
    f.downloader->load_from_internet(View::Temperature);
    QCOMPARE(f.next(20000).error, QStringLiteral("Cannot Connect to Internet"));
}

void TestDownload::bodyThatIsNoImage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("html") << QByteArray("<html>maintenance</html>");
    QTest::newRow("empty") << QByteArray();
    // The first 300 bytes of a valid map PNG: the body starts correctly but cannot be decoded.
    QTest::newRow("truncated png") << map_png(0xFF102030).left(300);
}

void TestDownload::bodyThatIsNoImage()
{
    QFETCH(QByteArray, body);
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    f.server->answer(Paths::TempsToday, Answer{200, body});
    f.downloader->load_from_internet(View::Temperature);
    const MapDownloadResult r = f.next();
    // The server did answer, so fetched is true, but decoding failed. The single requested path
    // shows that an undecodable body ends the chain without any fallback.
    QVERIFY(r.fetched);
    QCOMPARE(r.error, QStringLiteral("Image Error"));
    QVERIFY(r.texture.isNull());
    QVERIFY(r.png.isEmpty());
    QCOMPARE(f.server->requestedPaths(), QStringList{Paths::TempsToday});
}

void TestDownload::oversizedBody()
{
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    const QByteArray served = map_png(0xFF3060C0);
    // The limit is one byte below the body's size, so this body exceeds it by exactly one byte.
    f.downloader->setMaxBodySize(served.size() - 1);
    f.server->answer(Paths::PressureStatic, Answer{200, served});
    f.downloader->load_from_internet(View::Pressure);
    const MapDownloadResult r = f.next();
    QCOMPARE(r.error, QStringLiteral("Internet File Too Large"));
    QVERIFY(r.texture.isNull());

    // One byte more is enough.
    f.downloader->setMaxBodySize(served.size());
    f.downloader->load_from_internet(View::Pressure);
    QVERIFY(!f.next().texture.isNull());
}

void TestDownload::oneDownloadPerView()
{
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    // The third field delays the answer, so the first download is still running when the next
    // calls are made.
    f.server->answer(Paths::TempsToday, Answer{200, map_png(0xFF3060C0), 300});
    QVERIFY(f.downloader->load_from_internet(View::Temperature));
    // A second call for the same view is refused while the first runs. A call for DayNight is
    // refused as well at this point.
    QVERIFY(!f.downloader->load_from_internet(View::Temperature));
    QVERIFY(!f.downloader->load_from_internet(View::DayNight));
    QVERIFY(f.downloader->isRunning(View::Temperature));
    QVERIFY(f.next().fetched);
    QCOMPARE(f.server->requestedPaths(), QStringList{Paths::TempsToday});
    // The short wait gives any stray signal time to arrive; only one result shows that refused
    // calls report nothing.
    QTest::qWait(50);
    QCOMPARE(f.results.size(), 1);
    // Done, so the view may be fetched again.
    QVERIFY(f.downloader->load_from_internet(View::Temperature));
    QVERIFY(f.next().fetched);
}

void TestDownload::overlappingViewsReportTheirOwn()
{
    // A slow good map and a fast failing chain at the same time: each result carries its
    // own view, source, error and texture.
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    // Temperature is delayed 1500 ms, while RainSnow has no answers and fails at once, so the
    // later-started view reports first.
    f.server->answer(Paths::TempsToday, Answer{200, map_png(0xFFC03020), 1500});
    f.downloader->load_from_internet(View::Temperature);
    f.downloader->load_from_internet(View::RainSnow);
    const MapDownloadResult first = f.next();
    const MapDownloadResult second = f.next();
    QCOMPARE(first.kind, View::RainSnow);
    QCOMPARE(first.source, Source::StaticMap);
    QCOMPARE(first.error, QStringLiteral("Internet File Not Found"));
    QVERIFY(first.texture.isNull());
    QCOMPARE(second.kind, View::Temperature);
    QCOMPARE(second.source, Source::TodayFrame);
    QCOMPARE(second.error, QString());
    QCOMPARE(second.texture.pixel(10, 300), 0xFFC03020);
}

void TestDownload::destroyedWhileDownloading()
{
    FixedClock clock(TestNow);
    DownloadFixture f(clock);
    Answer hang;
    hang.hang = true;
    // Temperature hangs, which keeps a network request open when the downloader is destroyed.
    f.server->answer(Paths::TempsToday, hang);
    // This one gets its body and waits on the pool when the downloader goes: every pool
    // thread is held by a latch until then, so its decode can only run afterwards.
    f.server->answer(Paths::WindToday, Answer{200, map_png(0xFF3060C0)});
    QThreadPool *pool = QThreadPool::globalInstance();
    auto hold = std::make_shared<std::latch>(1);
    // The held latch counts every pool thread, so waiting on it proves all of them are occupied
    // before the downloads start.
    auto held = std::make_shared<std::latch>(pool->maxThreadCount());
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([hold, held] {
            held->count_down();
            hold->wait();
        });
    held->wait();
    f.downloader->load_from_internet(View::Temperature);
    f.downloader->load_from_internet(View::Wind);
    // Both requests must reach the server before the wait, so that Wind's body is actually in
    // hand.
    QTRY_COMPARE(f.server->requests().size(), 2);
    // The small body is read within this; its decode then queues behind the held threads.
    QTest::qWait(300);
    // Results that arrived before destruction are counted here, so the final check covers only
    // what came afterwards.
    const qsizetype before = f.results.size();
    f.downloader.reset();
    // The pool is released only after the downloader is gone, so Wind's decode runs with no
    // downloader left to receive it.
    hold->count_down();
    QVERIFY(pool->waitForDone(20000));
    // Posted events are flushed so that any queued result would be delivered before the count is
    // compared.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Nothing reported after the downloader is gone.
    QCOMPARE(f.results.size(), before);
}

void TestDownload::serverWithTrailingSlashes()
{
    FixedClock clock(TestNow);
    TestMapServer server;
    // Every path gets the same good answer, so the requested path alone shows how the URL was
    // built.
    server.answerEverything(Answer{200, map_png(0xFF3060C0)});
    MapDownloader downloader(clock, server.baseUrl() + QStringLiteral("//"));
    QSignalSpy finished(&downloader, &MapDownloader::finished);
    downloader.load_from_internet(View::Temperature);
    QVERIFY(finished.wait(20000));
    // Even with two extra trailing slashes on the base URL, the request path is exactly the
    // Temperature frame path.
    QCOMPARE(server.requestedPaths(), QStringList{Paths::TempsToday});
}

SKYLOOM_TEST_MAIN(TestDownload)
#include "tst_download.moc"

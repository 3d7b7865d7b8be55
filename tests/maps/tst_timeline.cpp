#include "common/mapserver.h"
#include "common/servedmaps.h"
#include "common/testsupport.h"

#include "maps/forecast.h"
#include "maps/mapdownloader.h"
#include "maps/timeline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Answer = TestMapServer::Answer;
using FrameState = ForecastTimeline::FrameState;

namespace {
const QString TempsRun = QStringLiteral("/wx_frames/gfs/world-wt/t2/2023-09-22-00z/");

QString frame_path(int frame, const QString &run = TempsRun)
{
    return run + QStringLiteral("%1.png").arg(frame, 2, 10, QLatin1Char('0'));
}

// A colour per frame, so the globe's picture says which frame it is.
QRgb frame_colour(int frame) { return qRgb(20 + 3 * frame, 200 - 2 * frame, 90); }

// A timeline over a local server and a data folder of its own, showing the Temperature map
// of today's 00z run at 14:30 UTC: frame 02 is "Now".
struct TimelineFixture
{
    explicit TimelineFixture(const QString &server = QString(), const QString &dataDir = QString())
        : downloader(clock, server.isEmpty() ? this->server.baseUrl() : server)
        , timeline(clock, downloader,
                   (dataDir.isEmpty() ? dir.path() : dataDir) + QLatin1Char('/'))
    {
        QObject::connect(&timeline, &ForecastTimeline::frameShown,
                         [this](const QImage &image, int frame) {
                             shown << frame;
                             colours << image.pixel(0, 0);
                         });
    }
    // Frames 00..last of the run answer with their colour; the next one 404.
    void serveFrames(int last, int delayMs = 0)
    {
        for (int frame = 0; frame <= last; ++frame)
            server.answer(frame_path(frame), Answer{200, map_png(frame_colour(frame)), delayMs});
    }
    void showNow()
    {
        timeline.setNowMap(View::Temperature, Source::TodayFrame, TestNow,
                           expected_texture(map_png(frame_colour(2))));
    }
    bool waitIdle(int ms = 20000)
    {
        return QTest::qWaitFor([this] { return !timeline.isBusy(); }, ms);
    }

    QTemporaryDir dir;
    FixedClock clock{TestNow};
    TestMapServer server;
    MapDownloader downloader;
    ForecastTimeline timeline;
    QList<int> shown;
    QList<QRgb> colours;
};
} // namespace

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    void runsAndValidTimes_data();
    void runsAndValidTimes();
    void offsets_data();
    void offsets();
    void stepsDiscoverTheRunLazily();
    void failedFrameIsMarkedAndTriedAgain();
    void previousDayRun();
    void keptFramesPlayOfflineAfterARestart();
    void newerRunReplacesTheOlder();
    void playbackLoopsAndSkipsFailures();
    void gapsBeforeNowAndFailuresDoNotStopPlayback();
    void slowServerBuffersVisibly();
    void memoryStaysBounded();
    void anotherViewKeepsTheValidTime();
    void destroyedWhileAFrameDecodes();
};

void TestTimeline::runsAndValidTimes_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<QString>("run");
    QTest::addColumn<int>("now");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QDateTime>("valid");
    const auto utc = [](int y, int m, int d, int h) {
        return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
    };
    QTest::newRow("today, afternoon") << Source::TodayFrame << TestNow << "2023-09-22-00z" << 2
                                      << 6 << utc(2023, 9, 23, 12);
    QTest::newRow("today, across the month end")
        << Source::TodayFrame << utc(2023, 9, 30, 20) << "2023-09-30-00z" << 3 << 5
        << utc(2023, 10, 1, 6);
    QTest::newRow("previous day's 18z, across the year end")
        << Source::PreviousFrame << utc(2024, 1, 1, 3) << "2023-12-31-18z" << 0 << 2
        << utc(2024, 1, 1, 6);
    QTest::newRow("last frame, sixteen days on")
        << Source::TodayFrame << utc(2023, 12, 20, 1) << "2023-12-20-00z" << 0 << 63
        << utc(2024, 1, 4, 18);
}

// The run and "Now" frame follow the dates the downloader asks for; a frame is valid six
// hours after the one before, across month and year ends.
void TestTimeline::runsAndValidTimes()
{
    QFETCH(int, source);
    QFETCH(QDateTime, stamp);
    QFETCH(QString, run);
    QFETCH(int, now);
    QFETCH(int, frame);
    QFETCH(QDateTime, valid);
    const RunFrame r = run_frame_of(source, stamp);
    QCOMPARE(r.run.name(), run);
    QCOMPARE(r.frame, now);
    QCOMPARE(r.run.validTime(frame), valid);
    QCOMPARE(r.run.frameAt(valid), frame);
    QCOMPARE(r.run.frameAt(valid.addSecs(2 * 3600)), frame);
    QVERIFY(!run_frame_of(Source::StaticMap, stamp).run.isValid());
}

void TestTimeline::offsets_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("ahead") << 30 * 3600 << "+30 h";
    QTest::newRow("behind") << -6 * 3600 << QString(QChar(0x2212)) + "6 h";
    QTest::newRow("now") << 20 * 60 << "0 h";
    QTest::newRow("rounded") << 5 * 3600 + 40 * 60 << "+6 h";
}

void TestTimeline::offsets()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(forecast_offset_text(TestNow.addSecs(seconds), TestNow), text);
}

// Nothing is asked at start; each step asks for its frame only, and the first 404 ends the
// run there, with the globe keeping the last frame.
void TestTimeline::stepsDiscoverTheRunLazily()
{
    TimelineFixture f;
    f.serveFrames(4);
    f.showNow();
    QVERIFY(f.timeline.isAvailable());
    QCOMPARE(f.timeline.current(), 2);
    QCOMPARE(f.timeline.frameCount(), MaxForecastFrames);
    QTest::qWait(50);
    QVERIFY(f.server.requests().isEmpty());

    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.shown, (QList<int>{3, 4}));
    QCOMPARE(f.colours.last(), expected_texture(map_png(frame_colour(4))).pixel(0, 0));
    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.timeline.frameCount(), 5);
    QCOMPARE(f.timeline.current(), 4);
    QCOMPARE(f.shown.size(), 2);
    QCOMPARE(f.server.requestedPaths(), (QStringList{frame_path(3), frame_path(4), frame_path(5)}));
    // Back to an earlier frame of the run, and "Now" without a request.
    f.timeline.goTo(0);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.timeline.current(), 0);
    f.timeline.goToNow();
    QCOMPARE(f.timeline.current(), 2);
    QCOMPARE(f.server.requests().size(), 4);
    // Each fetched frame is kept as its own file.
    QTRY_VERIFY(QFile::exists(f.timeline.frameFile(4)));
    QVERIFY(!QFile::exists(f.timeline.frameFile(5)));
}

// A frame that fails with anything but 404 is marked with its reason, the globe keeps its
// frame, no file is written, and the next step asks again.
void TestTimeline::failedFrameIsMarkedAndTriedAgain()
{
    TimelineFixture f;
    f.serveFrames(4);
    f.server.answer(frame_path(3), Answer{500});
    f.showNow();
    QSignalSpy failed(&f.timeline, &ForecastTimeline::frameFailed);
    f.timeline.step(1);
    QVERIFY(failed.wait(20000));
    QCOMPARE(failed.first().at(0).toInt(), 3);
    QCOMPARE(failed.first().at(1).toString(), QStringLiteral("500"));
    QCOMPARE(f.timeline.state(3), FrameState::Failed);
    QCOMPARE(f.timeline.failure(3), QStringLiteral("500"));
    QCOMPARE(f.timeline.current(), 2);
    QVERIFY(f.shown.isEmpty());
    QCOMPARE(f.timeline.frameCount(), MaxForecastFrames);
    QVERIFY(!QFile::exists(f.timeline.frameFile(3)));

    f.server.answer(frame_path(3), Answer{200, map_png(frame_colour(3))});
    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.shown, QList<int>{3});
    QCOMPARE(f.timeline.state(3), FrameState::Loaded);
}

void TestTimeline::previousDayRun()
{
    TimelineFixture f;
    const QString run = QStringLiteral("/wx_frames/gfs/world-wt/t2/2023-09-21-18z/");
    f.server.answer(frame_path(3, run), Answer{200, map_png(frame_colour(3))});
    f.timeline.setNowMap(View::Temperature, Source::PreviousFrame, TestNow,
                         expected_texture(map_png(frame_colour(2))));
    QCOMPARE(f.timeline.run().name(), QStringLiteral("2023-09-21-18z"));
    QCOMPARE(f.timeline.validTime(3), QDateTime(QDate(2023, 9, 22), QTime(12, 0), Qt::UTC));
    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.shown, QList<int>{3});
    QCOMPARE(f.server.requestedPaths(), QStringList{frame_path(3, run)});
    // The static map has no timeline.
    f.timeline.setNowMap(View::Temperature, Source::StaticMap, TestNow,
                         expected_texture(map_png(frame_colour(2))));
    QVERIFY(!f.timeline.isAvailable());
}

// Frames fetched once play again at the next start with no server at all.
void TestTimeline::keptFramesPlayOfflineAfterARestart()
{
    QTemporaryDir dir;
    {
        TimelineFixture first(QString(), dir.path());
        first.serveFrames(5);
        first.showNow();
        for (int i = 0; i < 3; ++i) {
            first.timeline.step(1);
            QVERIFY(first.waitIdle());
        }
        QTRY_VERIFY(QFile::exists(first.timeline.frameFile(5)));
    }
    TimelineFixture next(refused_server_url(), dir.path());
    next.showNow();
    for (int frame : {3, 4, 5})
        QVERIFY(next.timeline.isKept(frame));
    QVERIFY(!next.timeline.isKept(1));
    next.timeline.goTo(5);
    QVERIFY(next.waitIdle());
    QCOMPARE(next.shown, QList<int>{5});
    QCOMPARE(next.colours.last(), expected_texture(map_png(frame_colour(5))).pixel(0, 0));
}

// A newer run replaces the older one on disk; the four cache files are not touched.
void TestTimeline::newerRunReplacesTheOlder()
{
    TimelineFixture f;
    f.serveFrames(3);
    f.showNow();
    f.timeline.step(1);
    QVERIFY(f.waitIdle());
    const QString oldFrame = f.timeline.frameFile(3);
    QTRY_VERIFY(QFile::exists(oldFrame));
    f.timeline.setNowMap(View::Temperature, Source::TodayFrame, TestNow.addDays(1),
                         expected_texture(map_png(frame_colour(2))));
    QCOMPARE(f.timeline.run().name(), QStringLiteral("2023-09-23-00z"));
    QTRY_VERIFY(!QFile::exists(oldFrame));
    QTRY_VERIFY(!QDir(QFileInfo(oldFrame).path()).exists());
    QVERIFY(QDir(f.dir.filePath(QStringLiteral("frames/temperature"))).exists());
}

// Playback steps through the run, skips a frame that failed, pauses at the last frame and
// starts again from the first.
void TestTimeline::playbackLoopsAndSkipsFailures()
{
    TimelineFixture f;
    f.serveFrames(5);
    f.server.answer(frame_path(4), Answer{500});
    f.showNow();
    // Nothing known ahead: playback finds the failure and the run's end (404 at 06) itself.
    f.timeline.setFramesPerSecond(8);
    f.timeline.play();
    QVERIFY(f.timeline.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.size() >= 6, 20000);
    f.timeline.pause();
    // 03, (04 failed: skipped once known), 05, then after the loop pause 00, 01, ...
    QCOMPARE(f.shown.first(), 3);
    QVERIFY(f.shown.contains(5));
    QVERIFY(f.shown.contains(0));
    QVERIFY(f.shown.indexOf(0) > f.shown.indexOf(5));
    QCOMPARE(f.timeline.state(4), FrameState::Failed);
    QCOMPARE(f.timeline.frameCount(), 6);
    QVERIFY(!f.shown.contains(4));
}

// A run that lacks its first frames (as when a cached map's run is guessed), a failure and
// the run's end: playback goes on through all of them, keeps the frames after "Now", and
// tries the failed frame again on the next loop. A step to a missing frame leaves nothing
// loading. The pressure view has no frames at all.
void TestTimeline::gapsBeforeNowAndFailuresDoNotStopPlayback()
{
    TimelineFixture f;
    // 00 and 01 are not served (404); 02 is "Now"; 05 ends the run.
    f.server.answer(frame_path(3), Answer{500});
    f.server.answer(frame_path(4), Answer{200, map_png(frame_colour(4))});
    f.showNow();
    f.timeline.goTo(0);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.timeline.target(), f.timeline.current());
    QCOMPARE(f.timeline.frameCount(), MaxForecastFrames);

    f.timeline.setFramesPerSecond(8);
    f.timeline.play();
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.count(4) >= 2, 20000);
    QCOMPARE(f.timeline.frameCount(), 5);
    QVERIFY(!f.shown.contains(3));
    f.server.answer(frame_path(3), Answer{200, map_png(frame_colour(3))});
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.contains(3), 20000);
    f.timeline.pause();

    f.timeline.setNowMap(View::Pressure, Source::TodayFrame, TestNow,
                         expected_texture(map_png(frame_colour(2))));
    QVERIFY(!f.timeline.isAvailable());
}

// Frames that come slowly: playback waits for them with the loading mark, and once they
// are kept it never waits again.
void TestTimeline::slowServerBuffersVisibly()
{
    TimelineFixture f;
    f.serveFrames(5, 600);
    f.showNow();
    f.timeline.goTo(5);
    f.timeline.goToNow();
    f.timeline.setFramesPerSecond(8);
    bool sawBuffering = false;
    QObject::connect(&f.timeline, &ForecastTimeline::changed,
                     [&] { sawBuffering = sawBuffering || f.timeline.isBuffering(); });
    f.timeline.play();
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.contains(1), 30000);
    QVERIFY(sawBuffering);
    // Every frame is kept now: a whole loop without waiting.
    QVERIFY(f.waitIdle());
    sawBuffering = false;
    const int before = f.shown.size();
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.size() >= before + 8, 20000);
    QVERIFY(!sawBuffering);
    f.timeline.pause();
}

// A long run played through keeps at most 16 frames in memory; the rest come from disk.
void TestTimeline::memoryStaysBounded()
{
    TimelineFixture f;
    f.serveFrames(39);
    f.showNow();
    int most = 0;
    QObject::connect(&f.timeline, &ForecastTimeline::changed,
                     [&] { most = std::max(most, f.timeline.framesInMemory()); });
    f.timeline.setFramesPerSecond(8);
    f.timeline.play();
    QTRY_VERIFY_WITH_TIMEOUT(f.shown.contains(39), 60000);
    f.timeline.pause();
    QVERIFY(most <= ForecastTimeline::MemoryFrames);
    QVERIFY(most >= 8);
    // Played from disk once more, in order.
    f.shown.clear();
    f.timeline.goTo(0);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.shown, QList<int>{0});
}

// Another view's map keeps the frame the user stepped to, at the same valid time.
void TestTimeline::anotherViewKeepsTheValidTime()
{
    TimelineFixture f;
    f.serveFrames(6);
    const QString rainRun = QStringLiteral("/wx_frames/gfs/world-wt/prcp-tcld-topo/2023-09-22-00z/");
    f.server.answer(frame_path(6, rainRun), Answer{200, map_png(frame_colour(40))});
    f.showNow();
    f.timeline.goTo(6);
    QVERIFY(f.waitIdle());
    f.timeline.setNowMap(View::RainSnow, Source::TodayFrame, TestNow,
                         expected_texture(map_png(frame_colour(30))));
    QCOMPARE(f.timeline.view(), View::RainSnow);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.timeline.current(), 6);
    QCOMPARE(f.colours.last(), expected_texture(map_png(frame_colour(40))).pixel(0, 0));
    QVERIFY(f.server.requestedPaths().contains(frame_path(6, rainRun)));
}

// The timeline goes while a kept frame is being read on the pool: the frame's file is a
// named pipe, so the read is held until the test writes it, after the timeline is gone.
// Nothing comes back to the dead timeline.
void TestTimeline::destroyedWhileAFrameDecodes()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/frames/temperature/2023-09-22-00z");
    QVERIFY(QDir().mkpath(folder));
    const QString pipe = folder + QStringLiteral("/03.png");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    bool written = false;
    // Should the test stop early, the held read is let go, so the suite cannot hang.
    const auto unblock = qScopeGuard([&] {
        if (written)
            return;
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    // Made before the read starts: a held reader keeps Qt's lock on the image plugins, so
    // no image may be encoded on this thread until it is let go.
    const QByteArray png = map_png(frame_colour(3));
    int shown = 0;
    {
        TimelineFixture f(refused_server_url(), dir.path());
        f.showNow();
        QVERIFY(f.timeline.isKept(3));
        QObject::connect(&f.timeline, &ForecastTimeline::frameShown, [&shown] { ++shown; });
        f.timeline.goTo(3);
        QVERIFY(f.timeline.isBusy());
    }
    QFile writer(pipe);
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.write(png);
    writer.close();
    written = true;
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown, 0);
}

SKYLOOM_TEST_MAIN(TestTimeline)
#include "tst_timeline.moc"

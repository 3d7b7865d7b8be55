/*
 * Tests when the window fetches a newer map and what it shows while and after it does. Each test
 * builds a fixture with a settable clock and a test map server, shows a cached temperature map a
 * minute old, then moves the clock and either calls check_map_freshness, as the freshness timer
 * would, or acts as the user (F5, Refresh, the globe menu), and waits with waitIdle for the
 * downloader. Checked rules: a map is stale from 360 minutes, a running download blocks another
 * request, a failed refresh waits 15 minutes before the next, only a requested download reports
 * failure in the status line, and a map the folder could not keep counts as fresh from its
 * arrival.
 */
#include "common/testsupport.h"

#include "app/windowfixture.h"

#include "globe/globeviewport.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {
// Two distinct colours, so one pixel of the texture tells whether the cached or the served map is
// on the globe.
constexpr QRgb Cached = 0xFF00A0A0;
constexpr QRgb Served = 0xFF3050F0;

// Temperature on the globe from a cache file a minute old, the server ready with a newer map.
void show_cached_temperature(WindowFixture &f, int answerDelayMs = 0)
{
    // The cache file is 60 seconds old, so choosing the view reads it and starts no download.
    f.putCache(View::Temperature, Cached, 60);
    // Every request gets 200 and a Served map, after answerDelayMs.
    f.server->answerEverything(TestMapServer::Answer{200, map_png(Served), answerDelayMs});
    f.choose(View::Temperature);
    QCOMPARE(f.form->shownView(), View::Temperature);
    QVERIFY(!f.form->maps().downloader().isBusy());
}
} // namespace

class TestRefresh : public QObject
{
    Q_OBJECT

private slots:
    void staleMapIsFetchedAgain_data();
    void staleMapIsFetchedAgain();
    void noRequestWhileOneRuns();
    void failedRefreshWaitsBeforeTheNext();
    void f5FetchesNow();
    void globeMenu();
    void failedRefreshStaysQuiet_data();
    void failedRefreshStaysQuiet();
    void mapTheFolderCouldNotKeepStaysFresh();
};

void TestRefresh::staleMapIsFetchedAgain_data()
{
    QTest::addColumn<int>("fileAgeMinutes");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("fetched");
    // 359 minutes is not fetched and 360 is, so the file is stale from 360 minutes on.
    QTest::newRow("359 minutes") << 359 << View::Temperature << false;
    QTest::newRow("360 minutes") << 360 << View::Temperature << true;
    QTest::newRow("a day") << 24 * 60 << View::Temperature << true;
    QTest::newRow("day/night has no map") << 24 * 60 << View::DayNight << false;
}

void TestRefresh::staleMapIsFetchedAgain()
{
    QFETCH(int, fileAgeMinutes);
    QFETCH(int, view);
    QFETCH(bool, fetched);
    WindowFixture f;
    show_cached_temperature(f);
    // Day/Night has no map, so even a day-old temperature file is not fetched while it is shown.
    if (view == View::DayNight)
        f.choose(View::DayNight);
    const QString status = f.status();
    // The file was written a minute before the clock.
    f.clock.set(TestNow.addSecs((fileAgeMinutes - 1) * 60));
    // check_map_freshness returns whether it started a download.
    QCOMPARE(f.form->check_map_freshness(), fetched);
    QCOMPARE(f.form->maps().downloader().isRunning(View::Temperature), fetched);
    // The old map and its status line stay until the answer.
    QCOMPARE(f.status(), status);
    QCOMPARE(f.texture().pixel(500, 300), Cached);
    QVERIFY(f.waitIdle());
    // No request reached the server exactly when no download was started.
    QCOMPARE(f.server->requests().isEmpty(), !fetched);
    if (fetched) {
        QCOMPARE(f.texture(), expected_texture(map_png(Served)));
        QCOMPARE(f.form->statusError(), QString());
        QVERIFY(f.status() != status);
    }
    // The freshness timer keeps running, checking every 60 000 ms, whether or not it fetched.
    QVERIFY(f.form->maps().freshnessTimer().isActive());
    QCOMPARE(f.form->maps().freshnessTimer().interval(), 60 * 1000);
}

void TestRefresh::noRequestWhileOneRuns()
{
    WindowFixture f;
    // The 1500 ms answer delay keeps the download running while the clock is moved below.
    show_cached_temperature(f, 1500);
    // TestNow + 361 min makes the file 362 minutes old, past the 360-minute limit.
    f.clock.set(TestNow.addSecs(361 * 60));
    QVERIFY(f.form->check_map_freshness());
    QTRY_COMPARE(f.server->requests().size(), 1);
    // Long after the retry pause, and still running.
    f.clock.set(TestNow.addSecs(400 * 60));
    QVERIFY(f.form->maps().downloader().isRunning(View::Temperature));
    // Neither the timer check nor RefreshClick adds a request while one runs; the server still
    // sees one.
    QVERIFY(!f.form->check_map_freshness());
    f.form->RefreshClick();
    QVERIFY(f.waitIdle());
    QCOMPARE(f.server->requests().size(), 1);
}

void TestRefresh::failedRefreshWaitsBeforeTheNext()
{
    WindowFixture f;
    show_cached_temperature(f);
    // From here every request fails with 404.
    f.server->answerEverything(TestMapServer::Answer{404});
    f.clock.set(TestNow.addSecs(361 * 60));
    QVERIFY(f.form->check_map_freshness());
    QVERIFY(f.waitIdle());
    // The old map stays on the globe.
    QCOMPARE(f.texture().pixel(500, 300), Cached);
    const qsizetype asked = f.server->requests().size();
    // One minute after the failed attempt the next check still refuses; at 361 + 15 minutes it
    // fetches again.
    f.clock.set(TestNow.addSecs(362 * 60));
    QVERIFY(!f.form->check_map_freshness());
    f.clock.set(TestNow.addSecs((361 + 15) * 60));
    QVERIFY(f.form->check_map_freshness());
    QVERIFY(f.waitIdle());
    QVERIFY(f.server->requests().size() > asked);
}

void TestRefresh::f5FetchesNow()
{
    WindowFixture f;
    // The 300 ms delay keeps the F5 download running long enough to be seen running.
    show_cached_temperature(f, 300);
    TMainForm &form = *f.form;
    form.show();
    form.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 20000);
    QVERIFY(f.waitIdle()); // the activation's own start, from the fresh file
    const qsizetype asked = f.server->requests().size();
    const QString status = f.status();
    // F5 fetches although the file is fresh; the status line keeps its text until the answer.
    QTest::keyClick(&form, Qt::Key_F5);
    QVERIFY(form.maps().downloader().isRunning(View::Temperature));
    QCOMPARE(f.status(), status);
    QVERIFY(f.waitIdle());
    // Exactly one more request than before the key.
    QCOMPARE(f.server->requests().size(), asked + 1);
    QCOMPARE(f.texture(), expected_texture(map_png(Served)));
}

void TestRefresh::globeMenu()
{
    WindowFixture f;
    show_cached_temperature(f);
    TMainForm &form = *f.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Emitting the signal directly opens the menu as a right-click at (100, 100) would.
    emit form.viewport()->customContextMenuRequested(QPoint(100, 100));
    QMenu *menu = form.globeMenu();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    // The empty text is the separator between the view actions and the rest.
    QCOMPARE(texts, (QStringList{"Refresh", "Reset view", "Save picture...", "",
                                 "Realistic day and night", "Playback speed"}));
    QVERIFY(menu->actions().at(0)->isEnabled());
    // "Reset view" brings the yaw back to 0 from 40.
    form.scene().CameraY.setRotationY(40);
    menu->actions().at(1)->trigger();
    QCOMPARE(form.scene().CameraY.rotationY(), 0.f);
    // The "Refresh" entry starts a download.
    menu->actions().at(0)->trigger();
    QVERIFY(form.maps().downloader().isRunning(View::Temperature));
    menu->close();
    QVERIFY(f.waitIdle());
}

void TestRefresh::failedRefreshStaysQuiet_data()
{
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("status");
    // asked false means the check is the timer's; a 200 answer carries the non-image body "no map
    // here".
    QTest::newRow("six-hour refresh, 500") << false << 500;
    QTest::newRow("six-hour refresh, 404") << false << 404;
    QTest::newRow("six-hour refresh, not an image") << false << 200;
    QTest::newRow("F5, 500") << true << 500;
    QTest::newRow("F5, not an image") << true << 200;
}

// Only a download the user asked for speaks in the status line; a failed background
// refresh leaves the title, the map's date and its marker, and says why elsewhere.
void TestRefresh::failedRefreshStaysQuiet()
{
    QFETCH(bool, asked);
    QFETCH(int, status);
    WindowFixture f;
    show_cached_temperature(f);
    TMainForm &form = *f.form;
    const QString shown = f.status();
    const QString description = form.viewport()->accessibleDescription();
    f.server->answerEverything(TestMapServer::Answer{status, "no map here"});
    f.clock.set(TestNow.addSecs(361 * 60));
    if (asked)
        form.RefreshClick();
    else
        QVERIFY(form.check_map_freshness());
    QVERIFY(f.waitIdle());
    // The expected reason: 200 gives "Image Error", 404 "Internet File Not Found", any other the
    // bare status, such as "500".
    const QString error = status == 200   ? QStringLiteral("Image Error")
                          : status == 404 ? QStringLiteral("Internet File Not Found")
                                          : QString::number(status);
    QCOMPARE(f.texture().pixel(500, 300), Cached);
    if (asked) {
        QCOMPARE(form.statusError(), error);
        QCOMPARE(f.status(), error);
        return;
    }
    // A background failure keeps the status text, sets no status error and keeps the cached
    // source; the reason goes only to the tool tip and the accessible description.
    QCOMPARE(f.status(), shown);
    QCOMPARE(form.statusError(), QString());
    QCOMPARE(form.mapSource(), Source::Cache);
    QVERIFY2(form.statusLabel()->toolTip().contains(error),
             qPrintable(form.statusLabel()->toolTip()));
    const QString said = form.viewport()->accessibleDescription();
    QVERIFY(said.startsWith(description));
    QVERIFY2(said.contains(QStringLiteral("refresh failed: ") + error), qPrintable(said));
    // The next choice of a view starts afresh.
    f.choose(View::Temperature);
    QVERIFY(f.waitIdle());
    QCOMPARE(form.viewport()->accessibleDescription().contains(QStringLiteral("failed")), false);
}

// A data folder that keeps nothing: the downloaded map still counts as fresh for 360
// minutes from its arrival, instead of being fetched again a minute later.
void TestRefresh::mapTheFolderCouldNotKeepStaysFresh()
{
    WindowFixture f;
    // An empty plain file; the data folder is set beneath it.
    QFile blocker(f.dir.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Below a plain file, so nothing can be written there, not even by root.
    f.dataDir = blocker.fileName() + QStringLiteral("/Skyloom");
    // dataDir is set before start, which uses it.
    f.start();
    f.server->answerEverything(TestMapServer::Answer{200, map_png(Served)});
    f.choose(View::Temperature);
    QVERIFY(f.waitIdle());
    QCOMPARE(f.texture(), expected_texture(map_png(Served)));
    QVERIFY(!f.form->statusError().isEmpty()); // asked for: the failed save is said
    const qsizetype asked = f.server->requests().size();
    // Minutes after arrival at TestNow: 1, 15, 16 and 359 are all refused, so neither the failed
    // save nor the retry pause triggers a refetch.
    for (int minutes : {1, 15, 16, 359}) {
        f.clock.set(TestNow.addSecs(minutes * 60));
        QVERIFY2(!f.form->check_map_freshness(), qPrintable(QString::number(minutes)));
    }
    QCOMPARE(f.server->requests().size(), asked);
    // 360 minutes after arrival the map is stale and is fetched.
    f.clock.set(TestNow.addSecs(360 * 60));
    QVERIFY(f.form->check_map_freshness());
    QVERIFY(f.waitIdle());
}

SKYLOOM_TEST_MAIN(TestRefresh)
#include "tst_refresh.moc"

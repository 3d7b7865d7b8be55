#include "common/testsupport.h"

#include "app/screenframes.h"
#include "app/windowfixture.h"

#include "globe/globeviewport.h"

using Answer = TestMapServer::Answer;

namespace {
constexpr QRgb Cached = 0xFF00A0A0;
constexpr QRgb Served = 0xFF3050F0;
constexpr QRgb Black = 0xFF000000;

// How a picture comes to the globe while the user does nothing.
enum class Arrival {
    FirstDownload,        // first start, no cached map, the server answers
    F5,                   // F5 over a fresh cached map, the server sends a new one
    SixHourRefresh,       // the cached map turns stale while on screen
    StaleFallback,        // the download fails, the view's older map stands in
    StartMap,             // the start view's fresh map decoded on the pool
    DayNightImagesLate,   // Day/Night shown before its earth and lights were decoded
    MapOfAViewLeft,       // a map for a view the user has left
    DayNightImagesOverMap // Day/Night's images arriving while a map is on screen
};
} // namespace
Q_DECLARE_METATYPE(Arrival)

class TestOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void arrivalReachesTheScreen_data();
    void arrivalReachesTheScreen();
};

void TestOnScreen::arrivalReachesTheScreen_data()
{
    QTest::addColumn<Arrival>("arrival");
    QTest::addColumn<QRgb>("centre"); // what the middle of the globe shows after; 0: none
    QTest::addColumn<bool>("drawn");  // whether a frame is drawn for it
    QTest::newRow("first download, no cache") << Arrival::FirstDownload << Served << true;
    QTest::newRow("F5 over a fresh cached map") << Arrival::F5 << Served << true;
    QTest::newRow("six-hour refresh") << Arrival::SixHourRefresh << Served << true;
    QTest::newRow("failed download, stale file stands in")
        << Arrival::StaleFallback << Cached << true;
    QTest::newRow("start map decoded on the pool") << Arrival::StartMap << Cached << true;
    QTest::newRow("Day/Night's earth and lights come late")
        << Arrival::DayNightImagesLate << QRgb(0) << true;
    QTest::newRow("not on screen: map of a view the user left")
        << Arrival::MapOfAViewLeft << Cached << false;
    QTest::newRow("not on screen: Day/Night's images over a map")
        << Arrival::DayNightImagesOverMap << Cached << false;
}

// Each row changes what the globe shows without any input and reads the screen after the
// next frame: the change must have asked for that frame itself. Rows that change nothing on
// screen must draw nothing.
void TestOnScreen::arrivalReachesTheScreen()
{
    QFETCH(Arrival, arrival);
    QFETCH(QRgb, centre);
    QFETCH(bool, drawn);
    WindowFixture f;
    const auto isCached = [](QRgb c) { return near_colour(c, Cached); };
    switch (arrival) {
    case Arrival::FirstDownload:
        // Slow enough to come after the first frame.
        f.server->answerEverything(Answer{200, map_png(Served), 1000});
        break;
    case Arrival::StaleFallback:
        f.putCache(View::Temperature, Cached, 7 * 3600);
        f.server->answerEverything(Answer{500, QByteArray(), 1000});
        break;
    default:
        f.putCache(View::Temperature, Cached, 60);
        break;
    }
    // Started afresh so that the start map is decoded while the window comes up.
    f.start(arrival != Arrival::StartMap);
    TMainForm &form = *f.form;
    ScreenFrames screen(form.viewport());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (form.firstActivation())
        form.FormActivate();
    if (arrival != Arrival::FirstDownload && arrival != Arrival::StaleFallback &&
        arrival != Arrival::StartMap)
        QVERIFY(screen.waitUntilCentre(isCached));
    // The start map may come before the first frame or after it: either frame counts.
    const int before = arrival == Arrival::StartMap ? 0 : screen.drawn();

    switch (arrival) {
    case Arrival::FirstDownload:
    case Arrival::StaleFallback:
        QVERIFY(f.waitIdle());
        QCOMPARE(form.statusError().isEmpty(), arrival == Arrival::FirstDownload);
        break;
    case Arrival::F5:
    case Arrival::SixHourRefresh:
        QCOMPARE(form.mapSource(), Source::Cache);
        f.server->answerEverything(Answer{200, map_png(Served), 300});
        if (arrival == Arrival::F5) {
            form.RefreshClick();
        } else {
            f.clock.set(TestNow.addSecs(6 * 3600));
            QVERIFY(form.check_map_freshness());
        }
        QVERIFY(f.waitIdle());
        break;
    case Arrival::StartMap:
        QTRY_VERIFY_WITH_TIMEOUT(!form.loadingImages(), 20000);
        break;
    case Arrival::DayNightImagesLate:
        // A fresh start map made the earth and the lights wait for Day/Night.
        QVERIFY(form.scene().earthTexture.image().isNull());
        form.DayNightButtonClick();
        QVERIFY(form.loadingImages());
        QTRY_VERIFY_WITH_TIMEOUT(!form.loadingImages(), 20000);
        break;
    case Arrival::MapOfAViewLeft:
    case Arrival::DayNightImagesOverMap: {
        if (arrival == Arrival::MapOfAViewLeft) {
            f.server->answerEverything(Answer{200, map_png(Served), 500});
            f.choose(View::RainSnow);
        } else {
            f.choose(View::DayNight);
            QVERIFY(form.loadingImages());
        }
        // Back before the answer or the images came; from here on the screen stays.
        f.choose(View::Temperature);
        QVERIFY(screen.waitUntilCentre(isCached));
        // Past the rest after a quick change, which may draw the globe once more in full.
        QTest::qWait(GlobeViewport::RestMs + 150);
        const int settled = screen.drawn();
        QVERIFY(f.waitIdle());
        QTRY_VERIFY_WITH_TIMEOUT(!form.loadingImages(), 20000);
        QTest::qWait(300);
        QCOMPARE(screen.drawn(), settled);
        QVERIFY(near_colour(screen.centre(), centre));
        return;
    }
    }

    QVERIFY(drawn);
    const auto expected = [centre](QRgb c) {
        // Day/Night shows the lit earth, which is no single colour but never the black
        // around the globe.
        return centre ? near_colour(c, centre) : !near_colour(c, Black, 16);
    };
    const bool shown = screen.waitForCentre(before, expected);
    QVERIFY2(shown, qPrintable(QStringLiteral("no frame with the change; the middle of the globe "
                                              "shows #%1")
                                   .arg(screen.centre(), 8, 16, QLatin1Char('0'))));
}

SKYLOOM_TEST_MAIN(TestOnScreen)
#include "tst_onscreen.moc"

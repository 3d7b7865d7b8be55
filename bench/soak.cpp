// A long run of the real main window, as a day of use compressed into a few minutes: view
// switches, F5 against a server that fails or dawdles now and then, resizes, Day/Night and
// its realistic option. It prints what a leak or a stall would show and whether each goal
// was met: memory growth after warm-up, GL textures alive, the longest time the UI thread
// was held, and whether every cached map is still a map. Run by `make soak`.
#include "app/mainform.h"
#include "bench/rss.h"
#include "common/mapserver.h"
#include "common/servedmaps.h"
#include "globe/globerenderer.h"
#include "globe/globeviewport.h"
#include "maps/mapcache.h"
#include "maps/mapservice.h"
#include "maps/timeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
// Times every event the UI thread handles, so the longest stall has a name: the receiver's
// class and the event's type (a queued call is a MetaCall).
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const int type = event->type();
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        const qint64 ms = timer.elapsed();
        if (ms > longest) {
            longest = ms;
            what = QStringLiteral("%1, event type %2")
                       .arg(QString::fromLatin1(receiver->metaObject()->className()))
                       .arg(type);
        }
        return result;
    }

    qint64 longest = 0;
    QString what;
};

int count_arg(const QStringList &args, const QString &name, int fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}
} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(globe_surface_format());
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int switches = count_arg(args, QStringLiteral("--switches"), 2000);
    const int refreshes = count_arg(args, QStringLiteral("--refreshes"), 500);
    const int resizes = count_arg(args, QStringLiteral("--resizes"), 200);
    QRandomGenerator random(1);

    QTemporaryDir dir;
    TestMapServer server;
    const QByteArray map = map_png(0xFF3050F0);
    server.answerEverything(TestMapServer::Answer{200, map});
    MainFormSetup setup;
    setup.mapServer = server.baseUrl();
    setup.dataDir = dir.path();
    TMainForm form(setup);
    form.resize(900, 600);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    form.FormActivate();

    // The longest time the event loop was held, from a timer that should fire every 10 ms.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    bool measuring = false;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (measuring)
            longestStall = std::max(longestStall, sinceTick.elapsed());
        sinceTick.restart();
    });
    sinceTick.start();
    ticker.start();

    const ViewKind views[] = {View::Temperature, View::RainSnow, View::Wind, View::ClimateChange,
                              View::DayNight};
    const auto choose = [&form](ViewKind kind) {
        if (kind == View::DayNight)
            form.DayNightButtonClick();
        else
            form.TempsButtonClick(form.buttonForView(kind));
    };
    const auto waitIdle = [&form] {
        if (!QTest::qWaitFor([&form] { return form.maps().isIdle() && !form.loadingImages(); },
                             20000))
            std::printf("still busy after 20 s\n");
    };
    int resized = 0;
    int toggles = 0;
    int steps = 0, plays = 0;
    const auto step = [&](int i) {
        choose(views[i % 5]);
        QTest::qWait(5);
        if (i % 10 == 0 && resized < resizes) {
            form.resize(600 + int(random.bounded(700)), 400 + int(random.bounded(500)));
            ++resized;
        }
        if (i % 25 == 0) {
            form.setRealisticDayNight(!form.realisticDayNight());
            ++toggles;
        }
        // The forecast timeline: a step now and then, and a moment of playback, once the
        // chosen map view's map is there.
        ForecastTimeline &timeline = form.maps().timeline();
        if (i % 7 == 3 || i % 50 == 10)
            (void)QTest::qWaitFor([&] { return timeline.isAvailable() || views[i % 5] == View::DayNight; },
                            2000);
        if (i % 7 == 3 && timeline.isAvailable()) {
            timeline.step(i % 14 == 3 ? 1 : -1);
            ++steps;
        }
        if (i % 50 == 10 && timeline.isAvailable()) {
            timeline.play();
            QTest::qWait(600);
            timeline.pause();
            ++plays;
        }
        if (i % 5 == 4)
            waitIdle();
    };

    // Warm-up: every view downloaded once and shown, the caches and GL filled.
    for (int i = 0; i < 100; ++i)
        step(i);
    waitIdle();
    QTest::qWait(500);
    const long warm = rss_kib();
    const int warmTextures = form.viewport()->textureCount();
    std::printf("warm-up done: RSS %.1f MiB, %d GL textures\n", warm / 1024.0, warmTextures);
    std::fflush(stdout);

    measuring = true;
    app.longest = 0;
    sinceTick.restart();
    for (int i = 0; i < switches; ++i)
        step(i);
    waitIdle();
    std::printf("%d view switches, %d resizes, %d realistic toggles, %d timeline steps, %d plays\n",
                switches, resized, toggles, steps, plays);
    std::fflush(stdout);

    choose(View::Temperature);
    waitIdle();
    int failed = 0, slow = 0;
    for (int i = 0; i < refreshes; ++i) {
        const quint32 roll = random.bounded(100);
        TestMapServer::Answer answer{200, map};
        if (roll < 10) {
            answer = TestMapServer::Answer{500};
            ++failed;
        } else if (roll < 20) {
            answer.delayMs = 2000 + int(random.bounded(3000));
            ++slow;
        }
        server.answerEverything(answer);
        form.RefreshClick();
        waitIdle();
    }
    std::printf("%d F5 refreshes (%d failed, %d slow)\n", refreshes, failed, slow);
    measuring = false;
    QTest::qWait(500);
    const long end = rss_kib();
    const int endTextures = form.viewport()->textureCount();

    int badFiles = 0;
    for (ViewKind kind : {View::Temperature, View::RainSnow, View::Wind, View::ClimateChange}) {
        const QString file = form.maps().cache().cache_file_name(kind);
        if (QFile::exists(file) && read_map_file(file).isNull())
            ++badFiles;
    }

    const double growth = (end - warm) / 1024.0;
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\n%-34s %10s %10s %8s\n", "figure", "value", "goal", "");
    std::printf("%-34s %8.1f MiB %6s MiB %8s\n", "RSS after warm-up", warm / 1024.0, "", "");
    std::printf("%-34s %8.1f MiB %6s MiB %8s\n", "RSS at the end", end / 1024.0, "", "");
    std::printf("%-34s %8.1f MiB %6.1f MiB %8s\n", "RSS growth after warm-up", growth, 5.0,
                verdict(growth <= 5));
    std::printf("%-34s %6d -> %d %10s %8s\n", "GL textures alive", warmTextures, endTextures,
                "no more", verdict(endTextures <= warmTextures));
    std::printf("%-34s %7lld ms %7d ms %8s\n", "longest UI stall", longestStall, 100,
                verdict(longestStall <= 100));
    std::printf("%-34s %s (%lld ms)\n", "longest single event", qPrintable(app.what),
                app.longest);
    std::printf("%-34s %10d %10d %8s\n", "cached files that are no map", badFiles, 0,
                verdict(badFiles == 0));
    return growth <= 5 && endTextures <= warmTextures && longestStall <= 100 && badFiles == 0 ? 0
                                                                                              : 1;
}

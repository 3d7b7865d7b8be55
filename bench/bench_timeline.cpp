// The forecast timeline on the real window at 1280 x 800: a step to a kept neighbouring
// frame, from the key press (here: the step call) until the frame is on screen, with the
// frame in memory and with it read from the disk; then 64 kept frames played at 4 frames a
// second, with how late the latest frame came and the memory it took over the idle window.

#include "app/mainform.h"
#include "bench/benchmaps.h"
#include "bench/pairreport.h"
#include "bench/rss.h"
#include "bench/sharedwindow.h"
#include "globe/globerenderer.h"
#include "globe/globeviewport.h"
#include "maps/forecast.h"
#include "maps/mapcache.h"
#include "maps/mapdownloader.h"
#include "maps/mapservice.h"
#include "maps/timeline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {
// The window on a data folder with a fresh Temperature map and all 64 frames of its run.
struct Window
{
    Window()
    {
        const PreparedMap map = prepare_map(bench::map_png(bench::Robinson));
        const QString data = dir.path() + QLatin1Char('/');
        const RunFrame now = run_frame_of(Source::TodayFrame, QDateTime::currentDateTimeUtc());
        const QString frames = data + QStringLiteral("frames/temperature/") + now.run.name();
        QDir().mkpath(frames);
        for (int frame = 0; frame < MaxForecastFrames; ++frame) {
            QFile file(frames + QStringLiteral("/%1.png").arg(frame, 2, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly) || file.write(map.png) != map.png.size())
                qFatal("cannot write the frames");
        }
        QFile temps(data + QStringLiteral("temps.png"));
        if (!temps.open(QIODevice::WriteOnly) || temps.write(map.png) != map.png.size())
            qFatal("cannot write the map");
        temps.close();
        MainFormSetup setup;
        setup.mapServer = QStringLiteral("http://127.0.0.1:1");
        setup.dataDir = dir.path();
        form = std::make_unique<TMainForm>(setup);
        form->resize(1280, 800);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the main window was never exposed");
        form->FormActivate();
        if (!QTest::qWaitFor([this] { return timeline().isAvailable(); }, 20000))
            qFatal("no timeline");
        QTest::qWait(300);
    }
    ForecastTimeline &timeline() const { return form->maps().timeline(); }
    // Steps, then waits until a frame drawn after it has been swapped to the screen.
    void stepAndWaitForScreen(int frame)
    {
        bool swapped = false;
        bool shown = false;
        auto shownConnection = QObject::connect(&timeline(), &ForecastTimeline::frameShown,
                                                [&] { shown = true; });
        auto swapConnection = QObject::connect(form->viewport(), &GlobeViewport::frameShown,
                                               [&] { swapped = shown; });
        timeline().goTo(frame);
        if (!QTest::qWaitFor([&] { return swapped; }, 5000))
            qFatal("the frame never reached the screen");
        QObject::disconnect(shownConnection);
        QObject::disconnect(swapConnection);
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
};

Window &window() { return shared_window<Window>(); }

// The floor: one frame of the window with nothing changed, from update() to the swap.
void BM_RedrawOnly(benchmark::State &state)
{
    Window &w = window();
    for (auto _ : state) {
        bool swapped = false;
        auto connection = QObject::connect(w.form->viewport(), &GlobeViewport::frameShown,
                                           [&] { swapped = true; });
        w.form->viewport()->update();
        if (!QTest::qWaitFor([&] { return swapped; }, 5000))
            qFatal("no frame");
        QObject::disconnect(connection);
    }
}
BENCHMARK(BM_RedrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Back and forth between two frames: both stay decoded in memory.
void BM_StepToFrameInMemory(benchmark::State &state)
{
    Window &w = window();
    int frame = 10;
    w.stepAndWaitForScreen(11);
    for (auto _ : state) {
        w.stepAndWaitForScreen(frame);
        frame = frame == 10 ? 11 : 10;
    }
}
BENCHMARK(BM_StepToFrameInMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The next frame, a moment after the last step: the timeline has read the neighbours of the
// shown frame from their files meanwhile, as it does after every step.
void BM_StepToNeighbour(benchmark::State &state)
{
    Window &w = window();
    int frame = 20;
    w.stepAndWaitForScreen(frame);
    for (auto _ : state) {
        state.PauseTiming();
        if (!QTest::qWaitFor([&w] { return !w.timeline().isBusy(); }, 5000))
            qFatal("the neighbours were never read");
        frame = frame == 62 ? 20 : frame + 1;
        state.ResumeTiming();
        w.stepAndWaitForScreen(frame);
    }
}
BENCHMARK(BM_StepToNeighbour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A jump seven frames on: the frame is read from its file on the pool first, as after a
// restart or once more than 16 frames were seen.
void BM_JumpToFrameOnDisk(benchmark::State &state)
{
    Window &w = window();
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 7) % MaxForecastFrames;
        w.stepAndWaitForScreen(frame);
    }
}
BENCHMARK(BM_JumpToFrameOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// 64 kept frames at 4 a second, once round: the latest frame against its period, and the
// memory over the idle window.
void report_playback()
{
    Window &w = window();
    ForecastTimeline &t = w.timeline();
    t.goToNow();
    QTest::qWait(500);
    const long idle = rss_kib();
    long peak = idle;
    QElapsedTimer sinceLast;
    qint64 latest = 0;
    int frames = 0;
    int last = t.current();
    auto connection = QObject::connect(&t, &ForecastTimeline::frameShown, [&](const QImage &, int frame) {
        const qint64 ms = sinceLast.restart();
        // The loop's own pause at the last frame is no lateness.
        const qint64 period = frame < last ? ForecastTimeline::LoopPauseMs : 250;
        latest = std::max(latest, ms - period);
        last = frame;
        ++frames;
        peak = std::max(peak, rss_kib());
    });
    t.setFramesPerSecond(4);
    sinceLast.start();
    t.play();
    QTest::qWaitFor([&] { return frames >= MaxForecastFrames + 2; }, 60000);
    t.pause();
    QObject::disconnect(connection);
    const double growth = (peak - idle) / 1024.0;
    std::printf("\n%-44s %12s %12s %8s\n", "playback, 64 kept frames at 4 a second", "measured",
                "target", "");
    std::printf("%-44s %9lld ms %9d ms %8s\n", "latest frame beyond its period", latest, 250,
                latest <= 250 ? "met" : "MISSED");
    std::printf("%-44s %8.1f MiB %8d MiB %8s\n", "peak RSS over the idle window", growth, 80,
                growth <= 80 ? "met" : "MISSED");
    std::printf("%-44s %12d\n", "frames shown", frames);
}
} // namespace

int main(int argc, char *argv[])
{
    QSurfaceFormat::setDefaultFormat(globe_surface_format());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PairReport report({
        {"step to a frame in memory, on screen", "BM_StepToFrameInMemory/iterations:20/real_time",
         "", 50},
        {"step in memory vs a frame with no change", "BM_StepToFrameInMemory/iterations:20/real_time",
         "BM_RedrawOnly/iterations:20/real_time", 1.3},
        {"step to the next kept frame, on screen", "BM_StepToNeighbour/iterations:20/real_time",
         "", 50},
        {"jump to a frame only on disk, on screen",
         "BM_JumpToFrameOnDisk/iterations:20/real_time", "", 100},
    });
    benchmark::RunSpecifiedBenchmarks(&report);
    report_playback();
    shared_window_holder<Window>().reset();
    benchmark::Shutdown();
    return 0;
}

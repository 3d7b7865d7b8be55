// The whole frame while the globe is dragged (a turn of the camera until the frame with it
// is on the screen) for both renderers, at 1280 x 800 and 1920 x 1080, for a map view and
// for Day/Night with the band and with the true sun; beside them the floor, a raster window
// that only puts a prepared image of that size on the screen. Also prints how far the CPU
// renderer's pixels are from the GL's for the same scenes.

#include "bench/pairreport.h"
#include "globe/cameracontrol.h"
#include "globe/cpurenderer.h"
#include "globe/daynight.h"
#include "globe/globerenderer.h"
#include "globe/globescene.h"
#include "globe/globeviewport.h"
#include "widgets/resources.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

enum SceneKind { MapView, BandDayNight, TrueSunDayNight };
const char *const SceneNames[] = {"map", "band", "true_sun"};

QImage texture(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

// Made on first use, let go of before the application.
std::map<std::pair<int, int>, std::unique_ptr<GlobeViewport>> viewports;
std::map<int, std::unique_ptr<GlobeScene>> scenes;

// One scene of each kind, as the main window shows them.
GlobeScene &scene(int kind)
{
    std::unique_ptr<GlobeScene> &s = scenes[kind];
    if (!s) {
        s = std::make_unique<GlobeScene>();
        const QImage earth = texture(QStringLiteral(":/textures/earth.png"));
        const QImage lights = texture(QStringLiteral(":/textures/nightlights.png"));
        if (kind == MapView) {
            s->climateTexture.setImage(earth.convertToFormat(QImage::Format_RGB32));
            apply_view_visibility(*s, View::Temperature);
        } else {
            s->earthTexture.setImage(earth);
            s->nightTexture.setImage(lights);
            apply_view_visibility(*s, View::DayNight);
            update_day_night(*s, lights, QDateTime(QDate(2026, 6, 20), QTime(15, 40), Qt::UTC),
                             kind == BandDayNight ? Terminator::Band : Terminator::TrueSun);
        }
    }
    return *s;
}

QSize size_of(int width) { return width == 1920 ? QSize(1920, 1080) : QSize(1280, 800); }

// A viewport by renderer and width; only the one measured is shown.
GlobeViewport &viewport(GlobeRendering rendering, int width, int kind)
{
    const std::pair key(int(rendering), width);
    for (auto &[other, view] : viewports)
        if (other != key)
            view->hide();
    std::unique_ptr<GlobeViewport> &view = viewports[key];
    if (!view) {
        view = std::make_unique<GlobeViewport>();
        view->setRendering(rendering);
        view->resize(size_of(width));
    }
    view->setScene(&scene(kind));
    if (!view->isVisible()) {
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the globe view was never exposed");
    }
    return *view;
}

// Turns the camera a little, as a drag does, and runs the event loop until a frame started
// after the turn is on the screen.
void drag_step(GlobeViewport &view, GlobeScene &s)
{
    int started = 0, shown = 0;
    const auto a = QObject::connect(&view, &GlobeViewport::frameStarted, [&started](int serial) {
        started = started ? started : serial;
    });
    const auto b = QObject::connect(&view, &GlobeViewport::frameShown,
                                    [&shown](int serial) { shown = serial; });
    camera_turn(s, 1.5f, 0.3f);
    while (!started || shown < started)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QObject::disconnect(a);
    QObject::disconnect(b);
}

void BM_DragFrame(benchmark::State &state)
{
    const auto rendering = GlobeRendering(state.range(0));
    const int width = int(state.range(1));
    const int kind = int(state.range(2));
    GlobeScene &s = scene(kind);
    GlobeViewport &view = viewport(rendering, width, kind);
    // Into the drag: the renderer's first frames and the coarse ones it settles into.
    for (int i = 0; i < 10; ++i)
        drag_step(view, s);
    for (auto _ : state)
        drag_step(view, s);
    state.SetLabel(SceneNames[kind]);
    // Rest, so the next run starts from a full frame.
    QTest::qWait(GlobeViewport::RestMs + 100);
}
BENCHMARK(BM_DragFrame)
    ->ArgNames({"cpu0_gl2", "width", "scene"})
    ->ArgsProduct({{int(GlobeRendering::Cpu), int(GlobeRendering::Gl)},
                   {1280, 1920},
                   {MapView, BandDayNight, TrueSunDayNight}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: a raster window that puts an image it has of its size on the screen.
class Blit : public QWidget
{
public:
    explicit Blit(QSize size)
        : m_image(size, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_image.fill(Qt::darkBlue);
        resize(size);
    }
    bool shown = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
        QMetaObject::invokeMethod(
            this, [this] { shown = true; }, Qt::QueuedConnection);
    }

private:
    QImage m_image;
};

void BM_FloorBlit(benchmark::State &state)
{
    Blit blit(size_of(int(state.range(0))));
    blit.show();
    if (!QTest::qWaitForWindowExposed(&blit))
        qFatal("the window was never exposed");
    for (auto _ : state) {
        blit.shown = false;
        blit.update();
        while (!blit.shown)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(BM_FloorBlit)
    ->ArgName("width")
    ->Arg(1280)
    ->Arg(1920)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Largest and mean per-channel difference of the CPU renderer's frame from the GL's at
// 1280 x 800, for each scene.
std::string pixel_differences()
{
    QOpenGLContext context;
    context.setFormat(globe_surface_format());
    QOffscreenSurface surface;
    if (!context.create())
        return "no GL";
    surface.setFormat(context.format());
    surface.create();
    context.makeCurrent(&surface);
    std::string text;
    const QSize size(1280, 800);
    for (int kind : {MapView, BandDayNight, TrueSunDayNight}) {
        GlobeRenderer gl;
        gl.initialize();
        QOpenGLFramebufferObject target(size);
        target.bind();
        context.functions()->glViewport(0, 0, size.width(), size.height());
        gl.render(scene(kind), size.width(), size.height());
        target.release();
        const QImage a = target.toImage().convertToFormat(QImage::Format_RGB32);
        gl.cleanup();
        CpuGlobeRenderer cpu;
        const QImage b = cpu.render(scene(kind), size);
        int largest = 0;
        double total = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                    largest = std::max(largest, std::abs(d));
                    total += std::abs(d);
                }
            }
        text += QStringLiteral("%1: largest %2, mean %3; ")
                    .arg(QLatin1String(SceneNames[kind]))
                    .arg(largest)
                    .arg(total / (3.0 * size.width() * size.height()), 0, 'f', 3)
                    .toStdString();
    }
    context.doneCurrent();
    return text;
}

std::string drag(int rendering, int width, int kind)
{
    return "BM_DragFrame/cpu0_gl2:" + std::to_string(rendering) +
           "/width:" + std::to_string(width) + "/scene:" + std::to_string(kind) +
           "/iterations:40/real_time";
}

} // namespace

int main(int argc, char **argv)
{
    QSurfaceFormat::setDefaultFormat(globe_surface_format());
    QApplication application(argc, argv);
    init_skyloom_resources();
    benchmark::AddCustomContext("CPU vs GL pixels at 1280 x 800", pixel_differences());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::vector<PairReport::Pair> pairs;
    for (int width : {1280, 1920}) {
        const double goal = width == 1280 ? 12 : 20;
        const std::string floor =
            "BM_FloorBlit/width:" + std::to_string(width) + "/iterations:40/real_time";
        pairs.push_back({"floor (blit only) at " + std::to_string(width), floor, "", goal});
        for (int rendering : {int(GlobeRendering::Cpu), int(GlobeRendering::Gl)})
            for (int kind : {MapView, BandDayNight, TrueSunDayNight})
                pairs.push_back({std::string(rendering == int(GlobeRendering::Cpu) ? "cpu" : "gl") +
                                     " drag frame, " + SceneNames[kind] + ", " +
                                     std::to_string(width),
                                 drag(rendering, width, kind), "", goal});
    }
    PairReport report(pairs);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    viewports.clear();
    scenes.clear();
    return 0;
}

#include "common/testsupport.h"

#include "globe/cameracontrol.h"
#include "globe/cpuframes.h"
#include "globe/cpurenderer.h"
#include "globe/daynight.h"
#include "globe/globerenderer.h"
#include "globe/globescene.h"
#include "widgets/resources.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>

// The CPU renderer against the GL renderer: two independent drawings of one scene. Where
// they agree, a fault in either (a mirrored or shifted texture, the wrong mip level, light
// from the wrong side, a hard or missing limb) would have to be made in both alike.
class TestCpuRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void agreesWithTheGlRenderer_data();
    void agreesWithTheGlRenderer();
    void coarseSamplesFillTheirBlocks_data();
    void coarseSamplesFillTheirBlocks();
    void coarseOnlyWhileMovingAndSlow_data();
    void coarseOnlyWhileMovingAndSlow();
    void bandsDrawTheWholeFrame();

private:
    QImage drawnByGl(const GlobeScene &scene, QSize size);

    QImage m_earth, m_lights;
    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
};

namespace {
using SceneSetup = std::function<void(GlobeScene &, const QImage &earth, const QImage &lights)>;

void map_view(GlobeScene &scene, const QImage &map)
{
    scene.climateTexture.setImage(map);
    apply_view_visibility(scene, View::Temperature);
}

void day_night(GlobeScene &scene, const QImage &earth, const QImage &lights, Terminator terminator)
{
    scene.earthTexture.setImage(earth);
    scene.nightTexture.setImage(lights);
    apply_view_visibility(scene, View::DayNight);
    update_day_night(scene, lights, QDateTime(QDate(2026, 6, 20), QTime(15, 40), Qt::UTC),
                     terminator);
}

// Per channel: the largest difference, the mean, and the share of pixels off by more
// than `tolerance`.
struct Difference
{
    int largest = 0;
    double mean = 0;
    double over = 0;
};

Difference difference(const QImage &a, const QImage &b, int tolerance)
{
    Difference d;
    qint64 total = 0, overCount = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int most =
                std::max({qAbs(qRed(ra[x]) - qRed(rb[x])), qAbs(qGreen(ra[x]) - qGreen(rb[x])),
                          qAbs(qBlue(ra[x]) - qBlue(rb[x]))});
            d.largest = std::max(d.largest, most);
            total += qAbs(qRed(ra[x]) - qRed(rb[x])) + qAbs(qGreen(ra[x]) - qGreen(rb[x])) +
                     qAbs(qBlue(ra[x]) - qBlue(rb[x]));
            overCount += most > tolerance;
        }
    }
    const double pixels = double(a.width()) * a.height();
    d.mean = double(total) / (3 * pixels);
    d.over = double(overCount) / pixels;
    return d;
}
} // namespace

void TestCpuRenderer::initTestCase()
{
    init_skyloom_resources();
    m_earth = QImage(QStringLiteral(":/textures/earth.png"))
                  .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    m_lights = QImage(QStringLiteral(":/textures/nightlights.png"))
                   .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    m_context.setFormat(globe_surface_format());
    QVERIFY(m_context.create());
    m_surface.setFormat(m_context.format());
    m_surface.create();
    QVERIFY(m_context.makeCurrent(&m_surface));
}

void TestCpuRenderer::cleanupTestCase() { m_context.doneCurrent(); }

QImage TestCpuRenderer::drawnByGl(const GlobeScene &scene, QSize size)
{
    m_context.makeCurrent(&m_surface);
    // A renderer of its own: textures are known by their place, and the scene of the last
    // row may have had this one's.
    GlobeRenderer gl;
    gl.initialize();
    if (!gl.problem().isEmpty())
        qFatal("%s", qPrintable(gl.problem()));
    QOpenGLFramebufferObject target(size);
    target.bind();
    m_context.functions()->glViewport(0, 0, size.width(), size.height());
    gl.render(scene, size.width(), size.height());
    target.release();
    gl.cleanup();
    return target.toImage().convertToFormat(QImage::Format_RGB32);
}

void TestCpuRenderer::agreesWithTheGlRenderer_data()
{
    QTest::addColumn<SceneSetup>("setup");
    QTest::addColumn<QSize>("size");
    // The map as the app holds a decoded one: Qt's 32-bit pixels.
    QTest::newRow("map view") << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &) {
        map_view(s, earth.convertToFormat(QImage::Format_RGB32));
        s.ClimateSphere.setRotationY(37);
    }) << QSize(320, 200);
    // Past the pole, where u wraps on the meridian in sight.
    QTest::newRow("map seen over the pole")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &) {
               map_view(s, earth.convertToFormat(QImage::Format_RGB32));
               s.CameraX.setRotationX(80);
               s.CameraY.setRotationY(120);
           })
        << QSize(240, 240);
    // Close: the limb leaves the screen and the nearest texels are magnified.
    QTest::newRow("map zoomed in")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &) {
               map_view(s, earth.convertToFormat(QImage::Format_RGB32));
               s.Camera1.setPosition(QVector3D(0, 0, -6));
           })
        << QSize(300, 200);
    // Far: small levels of the chain.
    QTest::newRow("small globe far away")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &) {
               map_view(s, earth.convertToFormat(QImage::Format_RGB32));
               s.Camera1.setPosition(QVector3D(0, 0, -60));
           })
        << QSize(160, 120);
    // A map with transparent parts, not premultiplied as decoded.
    QTest::newRow("transparent map")
        << SceneSetup([](GlobeScene &s, const QImage &, const QImage &lights) {
               map_view(s, lights.convertToFormat(QImage::Format_ARGB32));
           })
        << QSize(200, 200);
    QTest::newRow("earth until the first map")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &) {
               s.earthTexture.setImage(earth);
               apply_view_visibility(s, View::RainSnow);
           })
        << QSize(200, 160);
    QTest::newRow("day and night, band")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &lights) {
               day_night(s, earth, lights, Terminator::Band);
           })
        << QSize(320, 200);
    QTest::newRow("day and night, true sun")
        << SceneSetup([](GlobeScene &s, const QImage &earth, const QImage &lights) {
               day_night(s, earth, lights, Terminator::TrueSun);
               camera_turn(s, 30, 20);
           })
        << QSize(320, 200);
}

void TestCpuRenderer::agreesWithTheGlRenderer()
{
    QFETCH(SceneSetup, setup);
    QFETCH(QSize, size);
    GlobeScene scene;
    setup(scene, m_earth, m_lights);
    const QImage gl = drawnByGl(scene, size);
    CpuGlobeRenderer cpu;
    const QImage drawn = cpu.render(scene, size);
    QCOMPARE(drawn.size(), gl.size());
    // Filtering in 8-bit steps against the GL's floats, and derivatives taken per pixel
    // rather than per 2 x 2 block, differ by a few steps (measured: a mean of 0.2 at most);
    // only the limb's last pixel, whose coverage both estimate, may differ more, and it is
    // a thin ring (0.4% of the pixels at most). A texture a texel off, a mip level off, or
    // light from another side moves the mean by several steps.
    const Difference d = difference(drawn, gl, 12);
    const QString figures = QStringLiteral("largest %1, mean %2, over 12: %3%")
                                .arg(d.largest)
                                .arg(d.mean, 0, 'f', 2)
                                .arg(100 * d.over, 0, 'f', 2);
    qInfo().noquote() << QTest::currentDataTag() << figures;
    QVERIFY2(d.mean <= 0.5, qPrintable(figures));
    QVERIFY2(d.over <= 0.005, qPrintable(figures));
}

void TestCpuRenderer::coarseSamplesFillTheirBlocks_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("2") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("4") << 4;
}

// While the globe moves, a frame may take one sample for each step x step block: every
// block is one colour, to the last partial row and column, and the picture is the full
// one's.
void TestCpuRenderer::coarseSamplesFillTheirBlocks()
{
    QFETCH(int, step);
    GlobeScene scene;
    map_view(scene, m_earth.convertToFormat(QImage::Format_RGB32));
    CpuGlobeRenderer cpu;
    const QSize size(321, 201);
    const QImage coarse = cpu.render(scene, size, step);
    const QImage full = cpu.render(scene, size, 1);
    QCOMPARE(coarse.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (coarse.pixel(x, y) != coarse.pixel(x - x % step, y - y % step))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1, %2 differs from its block").arg(x).arg(y)));
    // Fewer samples blur the texture's detail and step the limb, but the globe is in the
    // same place, the same size and the same colours.
    const Difference d = difference(coarse, full, 64);
    QVERIFY2(d.mean < 2.5 * step && d.over < 0.01 * step,
             qPrintable(QStringLiteral("mean %1, over 64: %2").arg(d.mean).arg(d.over)));
}

void TestCpuRenderer::coarseOnlyWhileMovingAndSlow_data()
{
    QTest::addColumn<double>("nsPerSample");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<int>("step");
    const QSize hd(1920, 1080), laptop(1280, 800);
    // 1280 x 800 is 1 024 000 samples in full: 15.6 ns a sample is 16 ms.
    QTest::newRow("at rest, however slow") << 500.0 << hd << false << 1;
    QTest::newRow("moving, first frame") << 0.0 << laptop << true << 1;
    QTest::newRow("moving, keeps up") << 15.0 << laptop << true << 1;
    QTest::newRow("moving, just too slow") << 16.0 << laptop << true << 2;
    QTest::newRow("moving, 2 fits the budget") << 31.0 << laptop << true << 2;
    QTest::newRow("moving, 3 needed") << 32.0 << laptop << true << 3;
    QTest::newRow("moving, 4 at most") << 500.0 << hd << true << 4;
}

void TestCpuRenderer::coarseOnlyWhileMovingAndSlow()
{
    QFETCH(double, nsPerSample);
    QFETCH(QSize, size);
    QFETCH(bool, moving);
    QFETCH(int, step);
    QCOMPARE(coarse_step(nsPerSample, size, moving), step);
}

// Bands drawn apart, in any order, make the frame one pass makes: each band finds its own
// first row's neighbours.
void TestCpuRenderer::bandsDrawTheWholeFrame()
{
    GlobeScene scene;
    day_night(scene, m_earth, m_lights, Terminator::TrueSun);
    CpuGlobeRenderer cpu;
    const QSize size(300, 190);
    CpuFrame frame = CpuGlobeRenderer::takeFrame(scene, size);
    cpu.prepare(frame);
    QImage whole(size, QImage::Format_RGB32);
    CpuGlobeRenderer::drawRows(frame, whole.bits(), whole.bytesPerLine(), 0, frame.sampleRows());
    QImage banded(size, QImage::Format_RGB32);
    banded.fill(Qt::red);
    for (const auto &[first, last] :
         {std::pair(120, 190), std::pair(0, 1), std::pair(57, 120), std::pair(1, 57)})
        CpuGlobeRenderer::drawRows(frame, banded.bits(), banded.bytesPerLine(), first, last);
    QCOMPARE(banded, whole);

    // On the pool, handed back on this thread: the same frame, one at a time.
    CpuFrames frames;
    QSignalSpy ready(&frames, &CpuFrames::frameReady);
    QVERIFY(frames.start(scene, size, 1));
    QVERIFY(!frames.start(scene, size, 1));
    QVERIFY(ready.wait(5000));
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.first().at(0).value<QImage>(), whole);
    QVERIFY(!frames.drawing());
}

SKYLOOM_TEST_MAIN(TestCpuRenderer)
#include "tst_cpurenderer.moc"

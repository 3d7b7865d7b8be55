#include "common/testsupport.h"

#include "globe/daynight.h"
#include "globe/globecontroller.h"

#include <QSignalSpy>

namespace {
const QDateTime Afternoon(QDate(2023, 9, 22), QTime(14, 30), Qt::UTC);

// A controller with its own clock and motion clock; no window, no GL.
struct ControllerFixture
{
    ControllerFixture()
    {
        controller.setMotionClock([this] { return motionMs; });
    }
    FixedClock clock{Afternoon};
    qint64 motionMs = 0;
    GlobeController controller{clock};
    QSignalSpy changed{&controller.scene(), &GlobeScene::changed};
    QSignalSpy moved{&controller, &GlobeController::cameraMoved};
    QSignalSpy spinning{&controller, &GlobeController::spinningChanged};
};
} // namespace

class TestGlobeController : public QObject
{
    Q_OBJECT

private slots:
    void turnsAnnounceOnlyMoves_data();
    void turnsAnnounceOnlyMoves();
    void dragLeavesASpinThatStops();
    void dayNightFollowsTheClock_data();
    void dayNightFollowsTheClock();
    void hiddenSpheresDrawNothing();
};

void TestGlobeController::turnsAnnounceOnlyMoves_data()
{
    QTest::addColumn<float>("startPitch");
    QTest::addColumn<float>("dYaw");
    QTest::addColumn<float>("dPitch");
    QTest::addColumn<bool>("moves");
    QTest::newRow("right") << 0.f << 5.f << 0.f << true;
    QTest::newRow("up") << 0.f << 0.f << 5.f << true;
    QTest::newRow("nothing") << 0.f << 0.f << 0.f << false;
    QTest::newRow("up against the limit") << 60.f << 0.f << 5.f << false;
    QTest::newRow("down from the limit") << 60.f << 0.f << -5.f << true;
}

// Keys and spins turn by the same rule; only a turn that moved the camera asks for a frame
// and says the camera moved.
void TestGlobeController::turnsAnnounceOnlyMoves()
{
    QFETCH(float, startPitch);
    QFETCH(float, dYaw);
    QFETCH(float, dPitch);
    QFETCH(bool, moves);
    ControllerFixture f;
    f.controller.scene().CameraX.setRotationX(startPitch);
    f.changed.clear();
    QCOMPARE(f.controller.turn(dYaw, dPitch), moves);
    QCOMPARE(f.moved.size(), moves ? 1 : 0);
    QCOMPARE(f.changed.isEmpty(), !moves);
    QCOMPARE(f.controller.cameraState().FYCameraAngle, f.controller.scene().CameraY.rotationY());
    QCOMPARE(f.controller.cameraState().FXCameraAngle, f.controller.scene().CameraX.rotationX());
}

void TestGlobeController::dragLeavesASpinThatStops()
{
    ControllerFixture f;
    GlobeController &c = f.controller;
    c.press(QPointF(100, 100));
    for (int x = 110; x <= 150; x += 10) {
        f.motionMs += 16;
        c.drag(true, QPointF(x, 100));
    }
    QCOMPARE(c.scene().CameraY.rotationY(), 50 * CameraTurnPerPixel);
    c.release();
    QVERIFY(c.isSpinning());
    QCOMPARE(f.spinning.size(), 1);
    QCOMPARE(f.spinning.first().first().toBool(), true);
    // The spin runs on the steady clock the test steps, and stops within about a second.
    const float atRelease = c.scene().CameraY.rotationY();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            f.motionMs += 16;
            return !c.isSpinning();
        }(),
        10000);
    QVERIFY(c.scene().CameraY.rotationY() != atRelease);
    QCOMPARE(f.spinning.size(), 2);
    QCOMPARE(f.spinning.last().first().toBool(), false);
    // A press catches a spin at once.
    c.press(QPointF(0, 0));
    c.drag(true, QPointF(30, 0));
    c.release();
    QVERIFY(c.isSpinning());
    c.press(QPointF(30, 0));
    QVERIFY(!c.isSpinning());
}

void TestGlobeController::dayNightFollowsTheClock_data()
{
    QTest::addColumn<bool>("realistic");
    QTest::newRow("band") << false;
    QTest::newRow("true sun") << true;
}

// Minute by minute the light follows the clock while the earth stays turned; the light
// then stands to the earth as it does for a fresh start at that time.
void TestGlobeController::dayNightFollowsTheClock()
{
    QFETCH(bool, realistic);
    ControllerFixture f;
    GlobeController &c = f.controller;
    c.setRealisticDayNight(realistic);
    QVERIFY(!c.dayNightTimer().isActive());
    c.showView(View::DayNight);
    QVERIFY(c.dayNightTimer().isActive());
    QCOMPARE(c.dayNightTimer().interval(), 60 * 1000);
    const float turned = c.scene().EarthSphere.rotationY();
    QSignalSpy followed(&c, &GlobeController::clockFollowed);
    for (int m = 1; m <= 90; ++m) {
        f.clock.set(Afternoon.addSecs(m * 60));
        c.followTheClock();
    }
    QCOMPARE(followed.size(), 90);
    QCOMPARE(c.scene().EarthSphere.rotationY(), turned);

    FixedClock later(f.clock.nowUtc());
    GlobeController fresh(later);
    fresh.setRealisticDayNight(realistic);
    fresh.showView(View::DayNight);
    // The light in the earth's frame is the same.
    const auto lightOnEarth = [](const GlobeScene &s) {
        return s.EarthSphere.worldMatrix().inverted().mapVector(s.lightDirection());
    };
    const QVector3D a = lightOnEarth(c.scene());
    const QVector3D b = lightOnEarth(fresh.scene());
    QVERIFY2((a - b).length() < 1e-4f, qPrintable(QStringLiteral("%1 %2 %3 vs %4 %5 %6")
                                                      .arg(a.x())
                                                      .arg(a.y())
                                                      .arg(a.z())
                                                      .arg(b.x())
                                                      .arg(b.y())
                                                      .arg(b.z())));
    QCOMPARE(c.scene().sunDirection(), fresh.scene().sunDirection());
    // A map view: the timer stops and a tick changes nothing.
    c.showView(View::Temperature);
    QVERIFY(!c.dayNightTimer().isActive());
    f.changed.clear();
    c.followTheClock();
    QVERIFY(f.changed.isEmpty());
}

// Textures and turns of spheres that are not on screen ask for no frame; showing them does.
void TestGlobeController::hiddenSpheresDrawNothing()
{
    ControllerFixture f;
    GlobeScene &s = f.controller.scene();
    f.controller.showView(View::Temperature);
    QImage map(8, 4, QImage::Format_ARGB32);
    map.fill(Qt::red);
    s.climateTexture.setImage(map);
    f.changed.clear();
    QImage earth(8, 4, QImage::Format_ARGB32);
    earth.fill(Qt::blue);
    s.earthTexture.setImage(earth);
    s.EarthSphere.setRotationY(40);
    s.setSunDirection(QVector3D(1, 0, 0));
    QVERIFY(f.changed.isEmpty());
    s.climateTexture.setImage(map); // the same image again
    QVERIFY(f.changed.isEmpty());
    s.climateTexture.setImage(map.copy());
    QCOMPARE(f.changed.size(), 1);
    f.controller.showView(View::DayNight);
    QVERIFY(!f.changed.isEmpty());
    f.changed.clear();
    s.earthTexture.setImage(earth.copy());
    QCOMPARE(f.changed.size(), 1);
}

SKYLOOM_TEST_MAIN(TestGlobeController)
#include "tst_globecontroller.moc"

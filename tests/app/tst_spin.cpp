/*
 * Tests the spin the globe keeps after a drag or swipe is let go while moving. Each test swaps in
 * a motion clock that advances 30 ms per reading, shows the window, drives mouse or touch events
 * on the viewport, and watches the scene's camera rotations and globe().spinTimer(), which is
 * active only while the globe spins on by itself. Checked: a release while moving spins and stops
 * by itself with the pitch kept in its limits, a press stops a spin where it is, and a one-finger
 * swipe spins while a two-finger pinch does not.
 */
#include "common/testsupport.h"

#include "app/windowfixture.h"

#include "globe/globeviewport.h"

#include <QPoint>
#include <QPointingDevice>

namespace {
// Pitch passes in [0, 60] or from 300 up: 45 and 310 pass, 61 and 299 fail.
bool pitch_allowed(float pitch) { return (pitch >= 0 && pitch <= 60) || pitch >= 300; }

// Each reading 30 ms after the last: a drag as fast or as slow as the machine runs the test
// looks the same to the window, and a spin lasts a fixed number of frames.
void step_motion_clock(TMainForm &form)
{
    form.globe().setMotionClock([t = qint64(0)]() mutable { return t += 30; });
}

// A left-button drag on the globe view through its moves, then released.
void drag(GlobeViewport *view, const QList<QPoint> &moves)
{
    // Each drag starts at (200, 200); the moves are offsets from the previous point.
    QPoint at(200, 200);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    for (const QPoint &step : moves) {
        at += step;
        QTest::mouseMove(view, at);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
}
} // namespace

class TestSpin : public QObject
{
    Q_OBJECT

private slots:
    void releaseWhileMoving_data();
    void releaseWhileMoving();
    void pressStopsTheSpin();
    void touchSwipe_data();
    void touchSwipe();
};

void TestSpin::releaseWhileMoving_data()
{
    QTest::addColumn<float>("startPitch");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<bool>("spins");
    // Start pitches 50 and 310 with vertical moves push the pitch toward its limits; the empty
    // list presses and releases on one spot, which must not spin.
    QTest::newRow("to the right") << 0.f << QList<QPoint>{{10, 0}, {10, 0}} << true;
    QTest::newRow("to the left and down") << 10.f << QList<QPoint>{{-10, 5}, {-10, 5}} << true;
    QTest::newRow("up into the pitch limit") << 50.f << QList<QPoint>{{5, -20}, {5, -20}} << true;
    QTest::newRow("down into the pitch limit") << 310.f << QList<QPoint>{{0, 20}, {0, 20}} << true;
    QTest::newRow("no movement") << 0.f << QList<QPoint>{} << false;
}

void TestSpin::releaseWhileMoving()
{
    QFETCH(float, startPitch);
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, spins);
    WindowFixture f(false);
    TMainForm &form = *f.form;
    step_motion_clock(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    GlobeScene &scene = form.scene();
    scene.CameraX.setRotationX(startPitch);
    // Every change that reaches the screen keeps the pitch within the drag's limits.
    QList<float> pitches;
    // Kept so it can be disconnected before the lambda's captured locals go out of scope.
    const QMetaObject::Connection watch = QObject::connect(
        &scene, &GlobeScene::changed, [&] { pitches << scene.CameraX.rotationX(); });
    drag(form.viewport(), moves);
    // The camera at the release, before any spin frame.
    const float yawAtRelease = scene.CameraY.rotationY();
    const float pitchAtRelease = scene.CameraX.rotationX();
    QCOMPARE(form.globe().spinTimer().isActive(), spins);
    if (spins) {
        // Waits until the spin has moved the camera, or has already stopped.
        QTRY_VERIFY(scene.CameraY.rotationY() != yawAtRelease ||
                    scene.CameraX.rotationX() != pitchAtRelease ||
                    !form.globe().spinTimer().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!form.globe().spinTimer().isActive(), 20000);
    }
    const float yawAtRest = scene.CameraY.rotationY();
    // Once stopped, pending events no longer turn the globe.
    QCoreApplication::processEvents();
    QCOMPARE(scene.CameraY.rotationY(), yawAtRest);
    QVERIFY(!form.globe().spinTimer().isActive());
    for (float p : pitches)
        QVERIFY2(pitch_allowed(p), qPrintable(QString::number(p)));
    // Only drags with a horizontal first move must have changed the yaw during the spin.
    if (moves.size() && moves.first().x() != 0)
        QVERIFY(yawAtRest != yawAtRelease); // the yaw kept turning after the release
    QObject::disconnect(watch);
}

void TestSpin::pressStopsTheSpin()
{
    WindowFixture f(false);
    TMainForm &form = *f.form;
    step_motion_clock(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    GlobeScene &scene = form.scene();
    // Two 15-pixel moves to the right, fast enough under the stepped clock to spin.
    drag(form.viewport(), {{15, 0}, {15, 0}});
    QVERIFY(form.globe().spinTimer().isActive());
    QTRY_VERIFY(scene.CameraY.rotationY() != 9.f);
    // A press anywhere on the view stops the spin at once, before any event is processed.
    QTest::mousePress(form.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!form.globe().spinTimer().isActive());
    const float caught = scene.CameraY.rotationY();
    QCoreApplication::processEvents();
    QCOMPARE(scene.CameraY.rotationY(), caught);
    // Let go without moving: it stays still.
    QTest::mouseRelease(form.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!form.globe().spinTimer().isActive());
}

void TestSpin::touchSwipe_data()
{
    QTest::addColumn<bool>("pinch");
    QTest::addColumn<bool>("spins");
    QTest::newRow("one finger") << false << true;
    QTest::newRow("a second finger makes a pinch") << true << false;
}

void TestSpin::touchSwipe()
{
    QFETCH(bool, pinch);
    QFETCH(bool, spins);
    // Registered with the application for good, as a real touch screen would be.
    static QPointingDevice *const screen = QTest::createTouchDevice();
    WindowFixture f(false);
    TMainForm &form = *f.form;
    step_motion_clock(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    GlobeViewport *view = form.viewport();
    // One finger moves 30 pixels right in two steps, which turns the yaw positive before any
    // release.
    QTest::touchEvent(view, screen).press(0, QPoint(100, 100));
    QTest::touchEvent(view, screen).move(0, QPoint(115, 100));
    QTest::touchEvent(view, screen).move(0, QPoint(130, 100));
    QVERIFY(form.scene().CameraY.rotationY() > 0);
    if (pinch) {
        // A second touch point joins while the first is held; the two move apart and lift
        // together, which leaves no spin.
        QTest::touchEvent(view, screen).move(0, QPoint(130, 100)).press(1, QPoint(200, 200));
        QTest::touchEvent(view, screen).move(0, QPoint(130, 100)).move(1, QPoint(230, 230));
        QTest::touchEvent(view, screen).release(0, QPoint(130, 100)).release(1, QPoint(230, 230));
    } else {
        QTest::touchEvent(view, screen).release(0, QPoint(130, 100));
    }
    QCOMPARE(form.globe().spinTimer().isActive(), spins);
    QTRY_VERIFY_WITH_TIMEOUT(!form.globe().spinTimer().isActive(), 20000);
}

SKYLOOM_TEST_MAIN(TestSpin)
#include "tst_spin.moc"

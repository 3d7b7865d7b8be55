/*
 * Exercises the camera input functions against a GlobeScene and a CameraHandlerState. Mouse drags
 * turn pitch and yaw, wheel notches and pinch steps move Camera1 along z, and the touch adapters
 * turn raw touch points into presses, moves and pinch steps. A GlobeView's touch swipe is followed
 * through to the controller's camera. Drags and pinches measure from a base that an earlier call
 * stores in the shared state: camera_mouse_down stores the start point, and a Begin gesture stores
 * the start distance.
 */
#include "common/testsupport.h"

#include "core/datetime.h"
#include "globe/cameracontrol.h"
#include "globe/globecontroller.h"
#include "globe/globeinput.h"
#include "globe/globescene.h"
#include "globe/globeview.h"
#include "globe/touchadapters.h"

#include <QPointingDevice>
#include <QSignalSpy>

class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void drag_data();
    void drag();
    void moveWithoutLeftButton();
    void wheelSequence();
    void wheelFarBound();
    void pinch();
    void pinchStartsWithoutJump();
    void touchSequence();
    void swipeTurnsTheView();
};

// Each pixel turns 0.3 degrees, as the small rows show: 1 down from pitch 0 gives 359.7, 1 right
// from yaw 359.9 wraps to 0.2, and 20 left from yaw 10 gives 4. Pitch may rest in 300..360 or
// 0..60. A step that lands between 60 and 90 is caught at 60, so 59 + 3 = 62 becomes 60; a step
// that lands between 270 and 300 is caught at 300.
void TestCamera::drag_data()
{
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("yaw");
    QTest::addColumn<float>("dx");
    QTest::addColumn<float>("dy");
    QTest::addColumn<float>("newPitch");
    QTest::addColumn<float>("newYaw");
    QTest::newRow("59, 10 up: caught at 60") << 59.f << 0.f << 0.f << -10.f << 60.f << 0.f;
    QTest::newRow("301, 10 down: caught at 300") << 301.f << 0.f << 0.f << 10.f << 300.f << 0.f;
    QTest::newRow("0, 1 down: 359.7") << 0.f << 0.f << 0.f << 1.f << 359.7f << 0.f;
    QTest::newRow("yaw 359.9, 1 right: 0.2") << 0.f << 359.9f << 1.f << 0.f << 0.f << 0.2f;
    QTest::newRow("60, 100 up: held at 60") << 60.f << 0.f << 0.f << -100.f << 60.f << 0.f;
    // The bands' bounds are exclusive: a value landing on the far edge of a band is not caught.
    QTest::newRow("band edges pass: 90") << 87.f << 0.f << 0.f << -10.f << 90.f << 0.f;
    QTest::newRow("band edges pass: 270") << 273.f << 0.f << 0.f << 10.f << 270.f << 0.f;
    QTest::newRow("yaw left") << 0.f << 10.f << -20.f << 0.f << 0.f << 4.f;
    // One fast step never carries the camera past 60 degrees either way, nor over a pole.
    QTest::newRow("0, 250 down (75): held at 300") << 0.f << 0.f << 0.f << 250.f << 300.f << 0.f;
    QTest::newRow("0, 400 up (120): held at 60") << 0.f << 0.f << 0.f << -400.f << 60.f << 0.f;
    QTest::newRow("10, 300 down (90): held at 300") << 10.f << 0.f << 0.f << 300.f << 300.f << 0.f;
    QTest::newRow("350, 300 up (90): held at 60") << 350.f << 0.f << 0.f << -300.f << 60.f << 0.f;
    QTest::newRow("59, 200 up (60): held at 60") << 59.f << 0.f << 0.f << -200.f << 60.f << 0.f;
    QTest::newRow("301, 200 down (60): held at 300")
        << 301.f << 0.f << 0.f << 200.f << 300.f << 0.f;
    QTest::newRow("60, 1 up: held at 60") << 60.f << 0.f << 0.f << -1.f << 60.f << 0.f;
    QTest::newRow("300, 1 down: held at 300") << 300.f << 0.f << 0.f << 1.f << 300.f << 0.f;
    QTest::newRow("0, 700 up (210): held at 60") << 0.f << 0.f << 0.f << -700.f << 60.f << 0.f;
    QTest::newRow("0, 700 down (210): held at 300") << 0.f << 0.f << 0.f << 700.f << 300.f << 0.f;
    QTest::newRow("300, 1000 up (300): held at 60")
        << 300.f << 0.f << 0.f << -1000.f << 60.f << 0.f;
    QTest::newRow("60, 1000 down (300): held at 300")
        << 60.f << 0.f << 0.f << 1000.f << 300.f << 0.f;
    QTest::newRow("0, 1300 up (390): held at 60") << 0.f << 0.f << 0.f << -1300.f << 60.f << 0.f;
    QTest::newRow("0, 1300 down (390): held at 300") << 0.f << 0.f << 0.f << 1300.f << 300.f << 0.f;
    // Fast steps that stay inside the range go the whole way.
    QTest::newRow("310, 300 up (90): 40") << 310.f << 0.f << 0.f << -300.f << 40.f << 0.f;
    QTest::newRow("50, 300 down (90): 320") << 50.f << 0.f << 0.f << 300.f << 320.f << 0.f;
    QTest::newRow("300, 400 up (120): lands on 60") << 300.f << 0.f << 0.f << -400.f << 60.f << 0.f;
}

void TestCamera::drag()
{
    QFETCH(float, pitch);
    QFETCH(float, yaw);
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(float, newPitch);
    QFETCH(float, newYaw);
    GlobeScene scene;
    CameraHandlerState state;
    scene.CameraX.setRotationX(pitch);
    scene.CameraY.setRotationY(yaw);
    // The down point is the base for the move. Afterwards the state holds the new point and the
    // new angles, so a following move measures only from there.
    camera_mouse_down(state, 100, 100);
    camera_mouse_move(scene, state, true, 100 + dx, 100 + dy);
    QVERIFY(qAbs(scene.CameraX.rotationX() - newPitch) < 1e-3f);
    QVERIFY(qAbs(scene.CameraY.rotationY() - newYaw) < 1e-3f);
    QCOMPARE(state.FXCameraAngle, scene.CameraX.rotationX());
    QCOMPARE(state.FYCameraAngle, scene.CameraY.rotationY());
    QCOMPARE(state.down.X, 100 + dx);
    QCOMPARE(state.down.Y, 100 + dy);
}

void TestCamera::moveWithoutLeftButton()
{
    GlobeScene scene;
    CameraHandlerState state;
    camera_mouse_down(state, 10, 20);
    // With the button flag false the move is ignored entirely: nothing turns, and the down point
    // stays where the press left it.
    camera_mouse_move(scene, state, false, 50, 90);
    QCOMPARE(scene.CameraX.rotationX(), 0.f);
    QCOMPARE(scene.CameraY.rotationY(), 0.f);
    QCOMPARE(state.down.X, 10.f);
    QCOMPARE(state.down.Y, 20.f);
}

void TestCamera::wheelSequence()
{
    GlobeScene scene;
    // Each 120-unit notch moves z 1.2 toward zero: one notch gives -21.3 and ten give -10.5. The
    // eleventh would reach -9.3, so z is set to the near rest -9.999, and further notches leave it
    // there.
    scene.Camera1.setPosition(QVector3D(0, 0, -22.5f));
    QList<float> seen;
    for (int i = 0; i < 12; ++i) {
        camera_mouse_wheel(scene, 120);
        seen << scene.Camera1.position().z();
    }
    QVERIFY(qAbs(seen.at(0) + 21.3f) < 1e-4f);
    QVERIFY(qAbs(seen.at(9) + 10.5f) < 1e-4f);
    QCOMPARE(seen.at(10), -9.999f); // -9.3 is set back
    QCOMPARE(seen.at(11), -9.999f); // and stays
    // A notch outward steps 1.2 from the rest: -9.999 - 1.2 = -11.199.
    camera_mouse_wheel(scene, -120);
    QVERIFY(qAbs(scene.Camera1.position().z() + 11.199f) < 1e-4f);
}

void TestCamera::wheelFarBound()
{
    GlobeScene scene;
    scene.Camera1.setPosition(QVector3D(0, 0, -24.6f));
    // From -24.6 one notch out would give -25.8, which is past the far rest, so z is set to
    // -25.001 and stays there on the next notch.
    camera_mouse_wheel(scene, -120);
    QCOMPARE(scene.Camera1.position().z(), -25.001f);
    camera_mouse_wheel(scene, -120);
    QCOMPARE(scene.Camera1.position().z(), -25.001f);
    // From a pinch at -30 one notch in still lands on the far rest.
    scene.Camera1.setPosition(QVector3D(0, 0, -30));
    // -30 + 1.2 = -28.8 is still beyond -25.001, so the wheel snaps z to the rest rather than
    // stepping from the pinch's depth.
    camera_mouse_wheel(scene, 120);
    QCOMPARE(scene.Camera1.position().z(), -25.001f);
}

void TestCamera::pinch()
{
    GlobeScene scene;
    CameraHandlerState state;
    scene.Camera1.setPosition(QVector3D(0, 0, -12));
    bool handled = false;
    // Begin only records the distance 100 in the state; z moves on later steps.
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, GestureInfo::Begin, 100}, handled);
    QVERIFY(handled);
    QCOMPARE(scene.Camera1.position().z(), -12.f);
    // A step is measured from the last distance, at the 0.1 of z per unit that
    // pinchStartsWithoutJump shows. Unlimited, +30 would give -9 and -430 would give -53, so the
    // expected -10 and -30 pin the pinch's near and far limits.
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, 0, 130}, handled);
    QCOMPARE(scene.Camera1.position().z(), -10.f);
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, 0, -300}, handled);
    QCOMPARE(scene.Camera1.position().z(), -30.f);
    // Other gestures (pan) are handled and change nothing.
    handled = false;
    // Type 260 is not ZoomGesture: handled is still set, but FLastDistance keeps -300.
    camera_gesture(scene, state, {260, 0, 999}, handled);
    QVERIFY(handled);
    QCOMPARE(state.FLastDistance, -300);
    QCOMPARE(scene.Camera1.position().z(), -30.f);
}

void TestCamera::pinchStartsWithoutJump()
{
    GlobeScene scene;
    CameraHandlerState state;
    scene.Camera1.setPosition(QVector3D(0, 0, -20));
    bool handled = false;
    // The End at 80 leaves no baseline behind. The Begin at 200 sets a fresh one, so the next step
    // of +10 moves z from -20 to -19 instead of jumping by 130.
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, GestureInfo::End, 80}, handled);
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, GestureInfo::Begin, 200}, handled);
    QCOMPARE(scene.Camera1.position().z(), -20.f);
    camera_gesture(scene, state, {GestureInfo::ZoomGesture, 0, 210}, handled);
    QVERIFY(qAbs(scene.Camera1.position().z() + 19.f) < 1e-5f);
}

void TestCamera::touchSequence()
{
    // The fingers down after each event, and what each adapter makes of it.
    using Step = SwipeAdapter::Step;
    constexpr int NoGesture = -1;
    struct Touch
    {
        QEvent::Type type;
        QList<QPointF> points;
        Step swipe;
        int pinchFlags;
        qint32 distance;
    };
    // Both adapters see the same events in order, and each row's expectation depends on the
    // fingers down before it. Distances are the span between two fingers: from (5,0) to (35,40) is
    // 50, and from (0,0) to (60,80) is 100.
    const Touch sequence[] = {
        {QEvent::TouchBegin, {{0, 0}}, Step::Press, NoGesture, 0},
        {QEvent::TouchUpdate, {{5, 0}}, Step::Move, NoGesture, 0},
        {QEvent::TouchUpdate, {{5, 0}, {35, 40}}, Step::None, GestureInfo::Begin, 50},
        {QEvent::TouchUpdate, {{0, 0}, {60, 80}}, Step::None, 0, 100},
        // One finger lifted: the pinch ends and the other finger starts a new drag.
        {QEvent::TouchUpdate, {{0, 0}}, Step::Press, GestureInfo::End, 100},
        {QEvent::TouchUpdate, {{3, 0}}, Step::Move, NoGesture, 0},
        {QEvent::TouchEnd, {}, Step::None, NoGesture, 0},
    };
    PinchAdapter pinch;
    SwipeAdapter swipe;
    for (const Touch &t : sequence) {
        const auto info = pinch.touch(t.type, t.points);
        // An empty info, meaning the pinch adapter reported nothing, is compared as NoGesture.
        QCOMPARE(info ? info->flags : NoGesture, t.pinchFlags);
        if (info)
            QCOMPARE(info->distance, t.distance);
        QCOMPARE(swipe.touch(t.type, t.points), t.swipe);
    }
}

void TestCamera::swipeTurnsTheView()
{
    GlobeView view;
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A fixed clock gives the controller the same time on every run.
    FixedClock clock(QDateTime(QDate(2023, 9, 22), QTime(14, 30), Qt::UTC));
    GlobeController controller(clock);
    GlobeInput input(&view, controller);
    QSignalSpy pressed(&input, &GlobeInput::pressed);
    QSignalSpy moved(&input, &GlobeInput::pointerMoved);
    // Registered with the application for good, as a real touch screen would be.
    static QPointingDevice *const screen = QTest::createTouchDevice();
    QTest::touchEvent(&view, screen).press(0, QPoint(50, 60));
    // The press alone sets the controller's down point, as camera_mouse_down does.
    QCOMPARE(controller.cameraState().down.X, 50.f);
    QCOMPARE(controller.cameraState().down.Y, 60.f);
    QTest::touchEvent(&view, screen).move(0, QPoint(70, 60));
    QTest::touchEvent(&view, screen).release(0, QPoint(70, 60));
    // Press, move and release give one press signal and one move signal, and the move carries the
    // view-coordinate point.
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.at(0).at(0).toPointF(), QPointF(70, 60));
    // Dragged 20 pixels to the right, as a left button would.
    QCOMPARE(controller.scene().CameraY.rotationY(), 20 * CameraTurnPerPixel);
}

SKYLOOM_TEST_MAIN(TestCamera)
#include "tst_camera.moc"

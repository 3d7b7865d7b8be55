/*
 * Keyboard tests for the main window. Each test builds a WindowFixture, makes the form active with
 * show_active and sends key clicks through QTest. It then checks the globe's camera nodes against
 * the globe's stored camera state, the view chosen, the help and settings windows, the window
 * state, the settings file written on quit, and how focus moves among the drawer buttons. The
 * camera tests set a start angle or distance straight on the scene nodes before the key. That way
 * each row checks one step, or the limit where the step is caught.
 */
#include "common/testsupport.h"

#include "app/windowfixture.h"

#include "globe/daynight.h"
#include "globe/globeviewport.h"
#include "help/helpform.h"
#include "settings/settingsform.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>

namespace {
// Shown and active: window keys reach only the active window. No window manager gives the
// focus, so the window takes it itself.
bool show_active(TMainForm &form)
{
    // Keys go to the active window only, so activation comes after show. The result is false when
    // the form never turns active within 20 seconds, and every caller wraps it in QVERIFY.
    form.show();
    form.activateWindow();
    return QTest::qWaitFor([&form] { return form.isActiveWindow(); }, 20000);
}

// Drawer buttons are the QPushButton children of the widget named "Rectangle2" that are not
// hidden. isHidden is true only for an explicit hide, so buttons are counted even while their
// parents are not yet visible.
QList<QPushButton *> drawer_buttons(TMainForm &form)
{
    QList<QPushButton *> shown;
    for (QPushButton *b : form.findChild<QWidget *>("Rectangle2")->findChildren<QPushButton *>())
        if (!b->isHidden())
            shown << b;
    return shown;
}
} // namespace

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void turnKeys_data();
    void turnKeys();
    void zoomKeys_data();
    void zoomKeys();
    void homeResetsTheCamera();
    void windowKeys_data();
    void windowKeys();
    void tabReachesEveryDrawerButton();
    void drawerButtonKeys_data();
    void drawerButtonKeys();
    void focusMarkShows();
};

// Each key turns one angle by 5 degrees, kept in 0..360, so Left from 0 gives 355 and Down gives
// 355. Pitch is caught at 60 going up (58 + 5 = 63 becomes 60) and at 300 going down (302 - 5 =
// 297 becomes 300), and a key at the limit leaves it there.
void TestKeys::turnKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("startPitch");
    QTest::addColumn<float>("yaw");
    QTest::addColumn<float>("pitch");
    QTest::newRow("left") << int(Qt::Key_Left) << 0.f << 355.f << 0.f;
    QTest::newRow("right") << int(Qt::Key_Right) << 0.f << 5.f << 0.f;
    QTest::newRow("up") << int(Qt::Key_Up) << 0.f << 0.f << 5.f;
    QTest::newRow("down") << int(Qt::Key_Down) << 0.f << 0.f << 355.f;
    QTest::newRow("up caught at 60") << int(Qt::Key_Up) << 58.f << 0.f << 60.f;
    QTest::newRow("up held at 60") << int(Qt::Key_Up) << 60.f << 0.f << 60.f;
    QTest::newRow("down caught at 300") << int(Qt::Key_Down) << 302.f << 0.f << 300.f;
}

void TestKeys::turnKeys()
{
    QFETCH(int, key);
    QFETCH(float, startPitch);
    QFETCH(float, yaw);
    QFETCH(float, pitch);
    WindowFixture f(false);
    QVERIFY(show_active(*f.form));
    GlobeScene &scene = f.form->scene();
    scene.CameraX.setRotationX(startPitch);
    QTest::keyClick(f.form.get(), Qt::Key(key));
    // The angles are floats wrapped round 360, so they are compared within 1e-3 rather than
    // exactly.
    QVERIFY(qAbs(scene.CameraY.rotationY() - yaw) < 1e-3f);
    QVERIFY(qAbs(scene.CameraX.rotationX() - pitch) < 1e-3f);
    // After the key, the globe's stored camera state must equal the scene nodes exactly, so the
    // two cannot drift apart.
    QCOMPARE(f.form->globe().cameraState().FXCameraAngle, scene.CameraX.rotationX());
    QCOMPARE(f.form->globe().cameraState().FYCameraAngle, scene.CameraY.rotationY());
}

void TestKeys::zoomKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<float>("startZ");
    QTest::addColumn<float>("z");
    QTest::newRow("+ nearer") << int(Qt::Key_Plus) << -22.5f << -21.3f;
    QTest::newRow("= as +") << int(Qt::Key_Equal) << -22.5f << -21.3f;
    QTest::newRow("- farther") << int(Qt::Key_Minus) << -22.5f << -23.7f;
    QTest::newRow("+ stops near -10") << int(Qt::Key_Plus) << -10.5f << -9.999f;
    QTest::newRow("- stops near -25") << int(Qt::Key_Minus) << -24.6f << -25.001f;
}

void TestKeys::zoomKeys()
{
    QFETCH(int, key);
    QFETCH(float, startZ);
    QFETCH(float, z);
    WindowFixture f(false);
    QVERIFY(show_active(*f.form));
    GlobeScene &scene = f.form->scene();
    scene.Camera1.setPosition(QVector3D(0, 0, startZ));
    QTest::keyClick(f.form.get(), Qt::Key(key));
    // A tolerance of 1e-4 separates the stops at -9.999 and -25.001 from -10 and -25. On failure
    // the message shows the z actually reached.
    QVERIFY2(qAbs(scene.Camera1.position().z() - z) < 1e-4f,
             qPrintable(QString::number(scene.Camera1.position().z())));
}

void TestKeys::homeResetsTheCamera()
{
    WindowFixture f(false);
    QVERIFY(show_active(*f.form));
    GlobeScene &scene = f.form->scene();
    // The expected sphere turn is the rotation plan_day_night gives for the fixture clock's time,
    // brought into range by reduce_angle. Home must put both spheres back on it.
    const float sun = reduce_angle(plan_day_night(f.clock.nowUtc(), 2048).yRotation);
    scene.CameraX.setRotationX(40);
    scene.CameraY.setRotationY(123);
    scene.Camera1.setPosition(QVector3D(0, 0, -12));
    // The climate sphere is set 77 degrees off the sun, and the camera is moved off its rest, so
    // that Home visibly resets every one of them.
    scene.ClimateSphere.setRotationY(sun + 77);
    QTest::keyClick(f.form.get(), Qt::Key_Home);
    QCOMPARE(scene.CameraX.rotationX(), 0.f);
    QCOMPARE(scene.CameraY.rotationY(), 0.f);
    QCOMPARE(scene.Camera1.position(), QVector3D(0, 0, -22.5f));
    QCOMPARE(scene.ClimateSphere.rotationY(), sun);
    QCOMPARE(scene.EarthSphere.rotationY(), sun);
    QCOMPARE(f.form->globe().cameraState().FXCameraAngle, 0.f);
    QCOMPARE(f.form->globe().cameraState().FYCameraAngle, 0.f);
}

// effect picks the branch of windowKeys that checks the key's result. view is -1 for keys that
// choose no view.
void TestKeys::windowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("view");
    const int none = Qt::NoModifier;
    QTest::newRow("1 Temperature") << int(Qt::Key_1) << none << "view" << View::Temperature;
    QTest::newRow("2 Rain/Snow") << int(Qt::Key_2) << none << "view" << View::RainSnow;
    QTest::newRow("3 Wind/Pressure") << int(Qt::Key_3) << none << "view" << View::Wind;
    QTest::newRow("4 Climate Change") << int(Qt::Key_4) << none << "view" << View::ClimateChange;
    QTest::newRow("5 Day/Night") << int(Qt::Key_5) << none << "view" << View::DayNight;
    QTest::newRow("F1 help") << int(Qt::Key_F1) << none << "help" << -1;
    QTest::newRow("Ctrl+, settings")
        << int(Qt::Key_Comma) << int(Qt::ControlModifier) << "settings" << -1;
    QTest::newRow("F11 full screen") << int(Qt::Key_F11) << none << "full screen" << -1;
    QTest::newRow("Ctrl+Q quits") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "quit" << -1;
}

void TestKeys::windowKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    QFETCH(int, view);
    WindowFixture f(false);
    TMainForm &form = *f.form;
    QVERIFY(show_active(form));
    // Another view first, so that every view key has something to change.
    f.choose(view == View::Wind ? View::RainSnow : View::Wind);
    QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A map view's key must start that view's download. Day/Night is checked through the view
    // shown instead.
    if (effect == "view") {
        QCOMPARE(form.currentView(), view);
        if (view == View::DayNight)
            QCOMPARE(form.shownView(), View::DayNight);
        else
            QCOMPARE(form.maps().downloader().isRunning(view), true);
    } else if (effect == "help") {
        QVERIFY(form.helpForm()->isVisible());
        form.helpForm()->close();
    } else if (effect == "settings") {
        QVERIFY(form.settingsForm()->isVisible());
        form.settingsForm()->close();
    } else if (effect == "full screen") {
        QVERIFY(form.windowState().testFlag(Qt::WindowFullScreen));
        // A second F11 must leave full screen again, which also returns the window to normal for
        // the rest of the run.
        QTest::keyClick(&form, Qt::Key(key));
        QVERIFY(!form.windowState().testFlag(Qt::WindowFullScreen));
    } else if (effect == "quit") {
        // Quitting hides the window and writes Skyloom.ini into the fixture's folder. The exact
        // line, with its newline, must be in the file.
        QVERIFY(!form.isVisible());
        QFile ini(f.dir.filePath(QStringLiteral("Skyloom.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("LastSphere=2\n"));
    }
    // Waits until the fixture is idle, so any work a view change started has finished before the
    // fixture is destroyed.
    f.waitIdle();
}

void TestKeys::tabReachesEveryDrawerButton()
{
    WindowFixture f(false);
    TMainForm &form = *f.form;
    QVERIFY(show_active(form));
    const QList<QPushButton *> buttons = drawer_buttons(form);
    // Seven drawer buttons are shown at the default size, and every one of them must be reachable
    // by Tab.
    QCOMPARE(buttons.size(), 7);
    // Nothing shows a focus mark at start: the globe has the focus.
    QCOMPARE(QApplication::focusWidget(), form.viewport());
    QSet<QWidget *> reached;
    // Tab is pressed 30 times, and every widget that takes the focus is recorded. A button missing
    // from the set fails with its text.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(&form, Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (QPushButton *b : buttons)
        QVERIFY2(reached.contains(b), qPrintable(b->text()));
    // A click with the mouse takes no focus, so no mark is left behind.
    for (QPushButton *b : buttons)
        QCOMPARE(b->focusPolicy(), Qt::TabFocus);
}

// Space, the keypad's Enter and Return must each press a focused drawer button.
void TestKeys::drawerButtonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Enter);
    QTest::newRow("return") << int(Qt::Key_Return);
}

void TestKeys::drawerButtonKeys()
{
    QFETCH(int, key);
    WindowFixture f(false);
    TMainForm &form = *f.form;
    QVERIFY(show_active(form));
    QPushButton *rain = form.buttonForView(View::RainSnow);
    // Focus is given with the reason Tab would give, and the test checks that the button took it
    // before sending the key.
    rain->setFocus(Qt::TabFocusReason);
    QVERIFY(rain->hasFocus());
    QTest::keyClick(rain, Qt::Key(key));
    QCOMPARE(form.currentView(), View::RainSnow);
    QPushButton *dayNight = form.buttonForView(View::DayNight);
    dayNight->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dayNight, Qt::Key(key));
    // As in windowKeys, Day/Night is checked through the view shown rather than through a
    // download.
    QCOMPARE(form.shownView(), View::DayNight);
    f.waitIdle();
}

// The dark style sheet is loaded from the resources and applied, and its focus mark colour is
// looked for. The pixel checked sits at the left edge of the Wind button, halfway down. It must
// differ from the mark before focus and match it after.
void TestKeys::focusMarkShows()
{
    WindowFixture f(false);
    TMainForm &form = *f.form;
    QFile sheet(QStringLiteral(":/style/dark.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    form.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QVERIFY(show_active(form));
    QPushButton *wind = form.buttonForView(View::Wind);
    const QPoint edge(0, wind->height() / 2);
    const QRgb mark = qRgb(0x6C, 0xB4, 0xFF);
    QVERIFY(wind->grab().toImage().pixel(edge) != mark);
    wind->setFocus(Qt::TabFocusReason);
    // The button repaints after the focus change, so the comparison is retried until the mark
    // appears.
    QTRY_COMPARE(wind->grab().toImage().pixel(edge), mark);
}

SKYLOOM_TEST_MAIN(TestKeys)
#include "tst_keys.moc"

#include "common/testsupport.h"

#include "app/screenframes.h"
#include "app/windowfixture.h"

#include "globe/daynight.h"
#include "globe/globeviewport.h"
#include "globe/solarposition.h"

#include <optional>

namespace {
struct Place
{
    const char *name;
    double latitude;
    double longitude;
};

// Cities all round the world; each run compares those that both windows show clearly.
const Place Places[] = {
    {"Cairo", 30.0, 31.2},         {"Athens", 38.0, 23.7},     {"Lagos", 6.5, 3.4},
    {"Nairobi", -1.3, 36.8},       {"Moscow", 55.8, 37.6},     {"Cape Town", -33.9, 18.4},
    {"Madrid", 40.4, -3.7},        {"Reykjavik", 64.1, -21.9}, {"Dakar", 14.7, -17.4},
    {"Rio", -22.9, -43.2},         {"New York", 40.7, -74.0},  {"Lima", -12.0, -77.0},
    {"Mexico City", 19.4, -99.1},  {"Honolulu", 21.3, -157.9}, {"Anchorage", 61.2, -149.9},
    {"Los Angeles", 34.1, -118.2}, {"Tehran", 35.7, 51.4},     {"Karachi", 24.9, 67.0},
    {"Kinshasa", -4.3, 15.3},      {"Luanda", -8.8, 13.2},     {"Windhoek", -22.6, 17.1},
};

// Where a place of the earth sphere lies in a view of `size`, when it faces the camera well
// away from the rim.
std::optional<QPointF> place_on_screen(const GlobeScene &scene, QSizeF size, const Place &place)
{
    const QMatrix4x4 model = scene.EarthSphere.modelMatrix();
    const QVector3D onSphere = model.map(globe_direction(place.latitude, place.longitude) * 0.5f);
    const QVector3D centre = model.map(QVector3D());
    const QVector3D toEye = (scene.cameraPosition() - onSphere).normalized();
    if (QVector3D::dotProduct((onSphere - centre).normalized(), toEye) < 0.3f)
        return std::nullopt;
    const QMatrix4x4 viewProjection =
        scene.projectionMatrix(float(size.width() / size.height())) * scene.viewMatrix();
    const QVector3D ndc = viewProjection.map(onSphere);
    return QPointF((ndc.x() + 1) / 2 * size.width(), (1 - ndc.y()) / 2 * size.height());
}

// The mean colour of the 3 x 3 pixels around a point of the view, as the screen has them.
QRgb patch(const QImage &window, const QWidget *view, QPointF at)
{
    const QPoint middle = view->mapTo(view->window(), at.toPoint());
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QRgb c = window.pixel(middle.x() + dx, middle.y() + dy);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    return qRgb(r / 9, g / 9, b / 9);
}

// Shows Day/Night in a window of the fixture's folder and clock; answers the screen once a
// frame has shown it.
QImage show_day_night(TMainForm &form, bool realistic, QSize size)
{
    form.setRealisticDayNight(realistic);
    form.resize(size);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return {};
    if (form.firstActivation())
        form.FormActivate();
    form.DayNightButtonClick();
    if (!QTest::qWaitFor([&] { return !form.loadingImages(); }, 20000))
        return {};
    ScreenFrames screen(form.viewport());
    // The lit earth faces the camera once its frame is on the screen.
    if (!screen.waitUntilCentre([](QRgb c) { return !near_colour(c, qRgb(0, 0, 0), 16); }))
        return {};
    if (!screen.waitUntilFullFrame())
        return {};
    return screen.window();
}
} // namespace

class TestFollowClock : public QObject
{
    Q_OBJECT

private slots:
    void terminatorKeepsTime_data();
    void terminatorKeepsTime();
    void timerRunsOnlyForDayNight();
};

void TestFollowClock::terminatorKeepsTime_data()
{
    QTest::addColumn<bool>("realistic");
    QTest::addColumn<int>("minutes");
    QTest::newRow("band, 4 hours") << false << 240;
    QTest::newRow("band, 7 hours") << false << 420;
    QTest::newRow("true sun, 4 hours") << true << 240;
    QTest::newRow("true sun, 7 hours") << true << 420;
}

// Day/Night left open: minute by minute its light follows the clock while the continents
// stay where they were. After N minutes every place is lit as a fresh start at that time
// lights it (that window turned to show the same face of the earth), and the status lines
// agree.
void TestFollowClock::terminatorKeepsTime()
{
    QFETCH(bool, realistic);
    QFETCH(int, minutes);
    const QSize size(800, 600);
    WindowFixture f(false);
    TMainForm &open = *f.form;
    QVERIFY(!show_day_night(open, realistic, size).isNull());
    const float turned = open.scene().EarthSphere.rotationY();
    QVERIFY(open.globe().dayNightTimer().isActive());
    QCOMPARE(open.globe().dayNightTimer().interval(), 60 * 1000);

    ScreenFrames openScreen(open.viewport());
    const int before = openScreen.drawn();
    for (int m = 1; m <= minutes; ++m) {
        f.clock.set(TestNow.addSecs(m * 60));
        open.globe().followTheClock();
    }
    QCOMPARE(open.scene().EarthSphere.rotationY(), turned);
    QVERIFY(openScreen.waitForCentre(before, [](QRgb) { return true; }));
    QVERIFY(openScreen.waitUntilFullFrame());
    const QImage stepped = openScreen.window();
    const QString steppedStatus = f.status();
    open.hide();

    std::unique_ptr<TMainForm> fresh = f.nextStart();
    QVERIFY(!show_day_night(*fresh, realistic, size).isNull());
    QCOMPARE(fresh->statusLabel()->text(), steppedStatus);
    ScreenFrames freshScreen(fresh->viewport());
    const int freshBefore = freshScreen.drawn();
    // The camera swung by what the fresh earth is turned past the open one: both show the
    // same face.
    fresh->scene().CameraY.setRotationY(fresh->scene().EarthSphere.rotationY() - turned);
    QVERIFY(freshScreen.waitForCentre(freshBefore, [](QRgb) { return true; }));
    QVERIFY(freshScreen.waitUntilFullFrame());
    const QImage reference = freshScreen.window();

    const SolarPosition startSun = solar_position(TestNow);
    const SolarPosition endSun = solar_position(f.clock.nowUtc());
    const QSizeF viewSize = open.viewport()->size();
    int compared = 0, turnedOver = 0;
    for (const Place &place : Places) {
        const std::optional<QPointF> at = place_on_screen(open.scene(), viewSize, place);
        const double elevation = sun_elevation(endSun, place.latitude, place.longitude);
        // Clear of the twilight and of the band's difference from the true sun.
        if (!at || qAbs(elevation) < 20)
            continue;
        const QRgb got = patch(stepped, open.viewport(), *at);
        const QRgb want = patch(reference, fresh->viewport(), *at);
        QVERIFY2(near_colour(got, want, 12),
                 qPrintable(QStringLiteral("%1 shows #%2, a fresh start #%3")
                                .arg(QLatin1String(place.name))
                                .arg(got, 6, 16, QLatin1Char('0'))
                                .arg(want, 6, 16, QLatin1Char('0'))));
        ++compared;
        if ((sun_elevation(startSun, place.latitude, place.longitude) > 0) != (elevation > 0))
            ++turnedOver;
    }
    QVERIFY2(compared >= 3, qPrintable(QString::number(compared)));
    // Places that went from day to night or back in the meantime are among them.
    QVERIFY2(turnedOver >= 1, qPrintable(QString::number(turnedOver)));
}

void TestFollowClock::timerRunsOnlyForDayNight()
{
    WindowFixture f(false);
    f.putCache(View::Temperature, 0xFF00A0A0, 60);
    TMainForm &form = *f.form;
    QVERIFY(!form.globe().dayNightTimer().isActive());
    f.choose(View::DayNight);
    QVERIFY(form.globe().dayNightTimer().isActive());
    f.choose(View::Temperature);
    QVERIFY(!form.globe().dayNightTimer().isActive());
    // A map view's status line keeps its map's own date when the clock moves on.
    const QString mapStatus = f.status();
    f.clock.set(TestNow.addSecs(3600));
    form.globe().followTheClock();
    QCOMPARE(f.status(), mapStatus);
    f.choose(View::DayNight);
    QVERIFY(form.globe().dayNightTimer().isActive());
}

SKYLOOM_TEST_MAIN(TestFollowClock)
#include "tst_followclock.moc"

/*
 * Checks the day/night cut on the night-lights texture and the globe's turn for a given UTC time.
 * It covers which columns update_day_night clears to zero, the EarthSphere and NightSphere
 * rotation, and the seasonal tilt on Light1. Each cut is made from the lights image passed in, so
 * a later update restores earlier cuts instead of stacking them. The nightTexture bumps its
 * generation and reports the changed columns, which lets a GlobeView upload only those. The
 * rendered cases read back GlobeView frames to see the cut and the light on screen.
 */
#include "common/testsupport.h"

#include "core/globetypes.h"
#include "globe/daynight.h"
#include "globe/globescene.h"
#include "globe/globeview.h"
#include "widgets/resources.h"

#include <QtMath>

#include <algorithm>

class TestDayNight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void terminator_data();
    void terminator();
    void secondsAreIgnoredAndCutsNeverAccumulate();
    void season_data();
    void season();
    void renderedAtSix();
    void summerHemisphereIsLit_data();
    void summerHemisphereIsLit();
    void onlyMovedColumnsChange_data();
    void onlyMovedColumnsChange();
    void columnUploadsDrawAsAWholeUpload();

private:
    QImage m_lights;
};

void TestDayNight::initTestCase()
{
    init_skyloom_resources();
    m_lights = QImage(QStringLiteral(":/textures/nightlights.png"))
                   .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The column ranges below assume 2048 columns, about 5.7 per degree of longitude.
    QCOMPARE(m_lights.size(), QSize(2048, 1024));
}

void TestDayNight::terminator_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QList<int>>("cleared"); // inclusive column ranges
    QTest::addColumn<float>("rotation");
    // Each cut is 751 columns, about 132 degrees. It moves to lower columns by 2048 / 24 ≈ 85.3 an
    // hour: 1160 at 06:00 becomes 1160 - 3.5 × 85.3 ≈ 861 at 09:30. Near midnight the cut wraps
    // into two ranges, and 0..374 plus 1672..2047 still make 751. The rotation is 90 minus 15
    // degrees an hour, brought into 0..360: at 09:30, 90 - 142.5 = -52.5, which is 307.5.
    QTest::newRow("00:00") << QTime(0, 0) << QList<int>{0, 374, 1672, 2047} << 90.f;
    QTest::newRow("03:00") << QTime(3, 0) << QList<int>{0, 118, 1416, 2047} << 45.f;
    QTest::newRow("06:00") << QTime(6, 0) << QList<int>{1160, 1910} << 0.f;
    QTest::newRow("09:30") << QTime(9, 30) << QList<int>{861, 1611} << 307.5f;
    QTest::newRow("12:00") << QTime(12, 0) << QList<int>{648, 1398} << 270.f;
    QTest::newRow("18:00") << QTime(18, 0) << QList<int>{136, 886} << 180.f;
    QTest::newRow("21:00") << QTime(21, 0) << QList<int>{0, 630, 1928, 2047} << 135.f;
    QTest::newRow("23:00") << QTime(23, 0) << QList<int>{0, 459, 1757, 2047} << 105.f;
    QTest::newRow("23:59") << QTime(23, 59) << QList<int>{0, 375, 1673, 2047} << 90.25f;
}

void TestDayNight::terminator()
{
    QFETCH(QTime, time);
    QFETCH(QList<int>, cleared);
    QFETCH(float, rotation);
    GlobeScene scene;
    scene.nightTexture.setImage(m_lights.copy());
    update_day_night(scene, m_lights, QDateTime(QDate(2023, 9, 22), time, Qt::UTC));

    // Every pixel must be zero in a cleared column and equal to the original elsewhere, so a
    // partial or shifted cut fails at its first wrong pixel.
    QList<bool> isCleared(2048, false);
    for (int i = 0; i < cleared.size(); i += 2)
        for (int x = cleared[i]; x <= cleared[i + 1]; ++x)
            isCleared[x] = true;
    const QImage &out = scene.nightTexture.image();
    for (int y = 0; y < out.height(); ++y) {
        const auto *got = reinterpret_cast<const quint32 *>(out.constScanLine(y));
        const auto *orig = reinterpret_cast<const quint32 *>(m_lights.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (got[x] != (isCleared[x] ? 0u : orig[x]))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        }
    }
    QVERIFY(qAbs(scene.EarthSphere.rotationY() - rotation) < 1e-3f);
    // The lights sphere turns exactly with the earth, which keeps its cut on the day side.
    QCOMPARE(scene.NightSphere.rotationY(), scene.EarthSphere.rotationY());
}

void TestDayNight::secondsAreIgnoredAndCutsNeverAccumulate()
{
    GlobeScene scene;
    scene.nightTexture.setImage(m_lights.copy());
    update_day_night(scene, m_lights, QDateTime(QDate(2023, 9, 22), QTime(12, 0, 0), Qt::UTC));
    const QImage first = scene.nightTexture.image().copy();
    const quint64 generation = scene.nightTexture.generation();
    // 12:00:00 and 12:00:59 share a minute and give the same image. The generation still rises, so
    // the texture is marked for upload even when no pixel changed.
    update_day_night(scene, m_lights, QDateTime(QDate(2023, 9, 22), QTime(12, 0, 59), Qt::UTC));
    QCOMPARE(scene.nightTexture.image(), first);
    QVERIFY(scene.nightTexture.generation() > generation); // uploaded again
    // A run at another time first restores what the earlier cut removed.
    update_day_night(scene, m_lights, QDateTime(QDate(2023, 9, 22), QTime(0, 0), Qt::UTC));
    // Had the 00:00 cut stayed, its cleared columns would remain alongside the noon cut and the
    // image would differ from first.
    update_day_night(scene, m_lights, QDateTime(QDate(2023, 9, 22), QTime(12, 0, 30), Qt::UTC));
    QCOMPARE(scene.nightTexture.image(), first);
}

void TestDayNight::season_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<float>("tilt");
    // Negative in the northern summer: the light leans toward the top of the screen.
    const QList<std::pair<int, float>> rows{
        {1, 9.884f},    {32, 6.301f},   {60, 3.064f},    {91, -0.520f},  {121, -3.988f},
        {152, -7.572f}, {171, -9.769f}, {172, -10.000f}, {173, -9.896f}, {244, -2.539f},
        {305, 3.782f},  {355, 8.964f},  {365, 10.000f}};
    // The tilt peaks at -10 on day 172 and reaches +10 on day 365, while day 366 of the leap year
    // 2024 goes past 10, so the value is not clamped to 10.
    for (const auto &[day, tilt] : rows)
        QTest::addRow("day %d", day) << QDate(2023, 1, 1).addDays(day - 1) << tilt;
    QTest::newRow("day 366") << QDate(2024, 12, 31) << 10.104f;
}

void TestDayNight::season()
{
    QFETCH(QDate, date);
    QFETCH(float, tilt);
    // The tilt is checked twice, as the plan computes it and as update_day_night puts it on Light1
    // in the form reduce_angle gives.
    const DayNightPlan plan = plan_day_night(QDateTime(date, QTime(8, 0), Qt::UTC), 2048);
    QVERIFY2(qAbs(plan.tilt - tilt) < 0.0015f, qPrintable(QString::number(plan.tilt, 'f', 4)));
    GlobeScene scene;
    scene.nightTexture.setImage(m_lights.copy());
    update_day_night(scene, m_lights, QDateTime(date, QTime(8, 0), Qt::UTC));
    QVERIFY(qAbs(scene.Light1.rotationX() - reduce_angle(tilt)) < 0.0015f);
}

void TestDayNight::renderedAtSix()
{
    GlobeScene scene;
    scene.Camera1.setPosition(QVector3D(0, 0, -22.5f));
    const QImage earth =
        QImage(QStringLiteral(":/textures/earth.png")).convertToFormat(QImage::Format_RGBA8888);
    scene.earthTexture.setImage(earth);
    // Lights everywhere, so what is left after the cut shows on screen wherever it lies.
    QImage lights(2048, 1024, QImage::Format_RGBA8888_Premultiplied);
    lights.fill(QColor(255, 255, 255, 255));
    scene.nightTexture.setImage(lights.copy());
    scene.ClimateSphere.setVisible(false);
    update_day_night(scene, lights, QDateTime(QDate(2023, 3, 21), QTime(6, 0), Qt::UTC));
    QCOMPARE(scene.EarthSphere.rotationY(), 0.f);

    GlobeView view;
    view.setScene(&scene);
    view.resize(600, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The two grabs differ only in the night sphere, so a pixel brighter in the second shows a
    // light left after the cut.
    scene.NightSphere.setVisible(false);
    const QImage plain = view.grabFramebuffer();
    scene.NightSphere.setVisible(true);
    const QImage withLights = view.grabFramebuffer();

    // Column 1536 (90 E) on the equator is at the centre, lit like the texel itself.
    const QColor texel = earth.pixelColor(1536, 512);
    const QColor centre = plain.pixelColor(300, 300);
    QVERIFY2(qAbs(centre.red() - texel.red()) < 24 && qAbs(centre.green() - texel.green()) < 24,
             qPrintable(QStringLiteral("%1 vs %2").arg(centre.name(), texel.name())));

    // Along the equator a point t from the centre shows at r sin t / (d - r cos t) in
    // view-tangent units; the disc's edge is the cap acos(r / d).
    const double ratio = 22.5 / 5.0, cap = std::acos(1 / ratio);
    // ratio is the camera distance over the sphere radius 5, and 22.5 degrees spans the 300 pixels
    // from centre to edge. So radius = 300 × tan(asin(1/4.5)) / tan(22.5°) ≈ 300 × 0.228 / 0.414 ≈
    // 165 pixels, and the cap is acos(1/4.5) ≈ 77.2 degrees.
    const double radius = 300 * std::tan(std::asin(1 / ratio)) / std::tan(qDegreesToRadians(22.5));
    auto fraction = [ratio](double t) { return std::sin(t) / (ratio - std::cos(t)); };
    // Forty halvings find the angle from the centre whose projected distance, as a share of the
    // disc's radius, equals f. fraction rises steadily from 0 up to the cap, so the bisection
    // converges.
    auto angleAt = [&](double f) {
        double lo = 0, hi = cap;
        for (int i = 0; i < 40; ++i)
            (fraction((lo + hi) / 2) / fraction(cap) < f ? lo : hi) = (lo + hi) / 2;
        return qRadiansToDegrees(lo);
    };
    // left = ceil(134.9) = 135, so the scan covers columns 135..464 of the equator row, inside the
    // disc.
    const int left = int(std::ceil(300 - radius));
    int litLeft = 0, litRight = 0;
    for (int x = left; x < 600 - left; ++x) {
        const double angle = angleAt(qAbs(x - 300) / radius);
        const QRgb a = plain.pixel(x, 300), b = withLights.pixel(x, 300);
        const bool light = qGray(b) - qGray(a) > 12;
        // The cut spans about 66 degrees on each side of the centre. 63 leaves a 3-degree margin
        // for filtering at its edge, and lights are counted only past 66, out to the cap near 77.
        if (angle < 63)
            QVERIFY2(
                !light,
                qPrintable(QStringLiteral("city light %1 degrees from the centre").arg(angle)));
        if (angle > 66 && light)
            ++(x < 300 ? litLeft : litRight);
    }
    // Both limbs keep their lights beyond 66 degrees: the last few pixels of the disc,
    // where the sphere turns away.
    QVERIFY(litLeft > 0);
    QVERIFY(litRight > 0);
}

void TestDayNight::summerHemisphereIsLit_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("northLit");
    QTest::newRow("21 June: the north") << QDate(2023, 6, 21) << true;
    QTest::newRow("21 December: the south") << QDate(2023, 12, 21) << false;
}

// The Day/Night scene as the app shows it, North Pole at the top of the screen.
void TestDayNight::summerHemisphereIsLit()
{
    QFETCH(QDate, date);
    QFETCH(bool, northLit);
    GlobeScene scene;
    scene.Camera1.setPosition(QVector3D(0, 0, -22.5f));
    // One grey all over and no city lights, so only the light makes a half brighter.
    QImage grey(2048, 1024, QImage::Format_RGBA8888);
    grey.fill(QColor(128, 128, 128));
    scene.earthTexture.setImage(grey);
    QImage lights(2048, 1024, QImage::Format_RGBA8888_Premultiplied);
    lights.fill(Qt::transparent);
    scene.nightTexture.setImage(lights.copy());
    scene.ClimateSphere.setVisible(false);
    update_day_night(scene, lights, QDateTime(date, QTime(12, 0), Qt::UTC));

    GlobeView view;
    view.setScene(&scene);
    view.resize(600, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage frame = view.grabFramebuffer();
    // Row 300 splits the frame into the northern (top) and southern halves, and grey is summed
    // over each.
    qint64 upper = 0, lower = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            (y < 300 ? upper : lower) += qGray(frame.pixel(x, y));
    const qint64 lit = northLit ? upper : lower, unlit = northLit ? lower : upper;
    QVERIFY2(lit > unlit,
             qPrintable(QStringLiteral("upper half %1, lower half %2").arg(upper).arg(lower)));
    // Near the limb, past the fully lit cap, the summer pole's side is clearly the brighter.
    const int north = qGray(frame.pixel(300, 299 - 140)),
              south = qGray(frame.pixel(300, 300 + 140));
    QVERIFY2((northLit ? north - south : south - north) > 12,
             qPrintable(QStringLiteral("north %1, south %2").arg(north).arg(south)));
}

void TestDayNight::onlyMovedColumnsChange_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("mostColumns");
    // A minute moves each cut edge 2048 / 1440 ≈ 1.4 columns, so 2 per edge and 4 in all. An hour
    // moves 85.3, so up to 86 per edge. The two hours across the image edge move 170.7, so up to
    // 171. Forty seconds in one minute move nothing.
    QTest::newRow("a minute") << QTime(12, 0) << QTime(12, 1) << 4;
    QTest::newRow("an hour") << QTime(9, 30) << QTime(10, 30) << 2 * 86;
    QTest::newRow("across the image edge") << QTime(23, 0) << QTime(1, 0) << 2 * 171;
    QTest::newRow("the same minute") << QTime(6, 0) << QTime(6, 0, 40) << 0;
}

// The second update touches only the columns whose cut state moved, says which, and leaves
// the image as a cut made from scratch.
void TestDayNight::onlyMovedColumnsChange()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, mostColumns);
    const QDate day(2023, 9, 22);
    GlobeScene scene;
    scene.nightTexture.setImage(m_lights.copy());
    update_day_night(scene, m_lights, QDateTime(day, from, Qt::UTC));
    const quint64 generation = scene.nightTexture.generation();
    update_day_night(scene, m_lights, QDateTime(day, to, Qt::UTC));
    QVERIFY(scene.nightTexture.generation() > generation);
    // The spans have exclusive ends, and a value means the texture can tell which columns changed
    // since that generation.
    const auto columns = scene.nightTexture.columnsChangedSince(generation);
    QVERIFY(columns.has_value());
    int count = 0;
    for (const ColumnSpan &span : *columns)
        count += span.end - span.begin;
    QVERIFY2(count <= mostColumns, qPrintable(QString::number(count)));
    // A new minute must touch at least one column; only the same-minute row may report none.
    QVERIFY(count > 0 || mostColumns == 0);

    GlobeScene fresh;
    fresh.nightTexture.setImage(m_lights.copy());
    update_day_night(fresh, m_lights, QDateTime(day, to, Qt::UTC));
    // The step-by-step result must equal one cut made at the later time on a fresh copy.
    QCOMPARE(scene.nightTexture.image(), fresh.nightTexture.image());
    // Columns outside the changed ones are as they were before the second update.
    GlobeScene before;
    before.nightTexture.setImage(m_lights.copy());
    update_day_night(before, m_lights, QDateTime(day, from, Qt::UTC));
    QList<bool> changed(2048, false);
    for (const ColumnSpan &span : *columns)
        for (int x = span.begin; x < span.end; ++x)
            changed[x] = true;
    const QImage &a = before.nightTexture.image(), &b = scene.nightTexture.image();
    // Each column not announced is compared whole, all 1024 rows, with the image cut at the
    // earlier time.
    for (int x = 0; x < 2048; ++x)
        if (!changed[x] && a.copy(x, 0, 1, 1024) != b.copy(x, 0, 1, 1024))
            QFAIL(qPrintable(QStringLiteral("column %1 changed unannounced").arg(x)));
}

// A view that follows the terminator by column uploads draws what a view uploading the
// whole texture draws, to a unit of rounding in the mipmaps' means.
void TestDayNight::columnUploadsDrawAsAWholeUpload()
{
    GlobeScene scene;
    scene.Camera1.setPosition(QVector3D(0, 0, -22.5f));
    scene.earthTexture.setImage(
        QImage(QStringLiteral(":/textures/earth.png")).convertToFormat(QImage::Format_RGBA8888));
    scene.nightTexture.setImage(m_lights.copy());
    scene.ClimateSphere.setVisible(false);
    const QDateTime start(QDate(2023, 3, 21), QTime(4, 0), Qt::UTC);
    update_day_night(scene, m_lights, start);
    GlobeView following;
    following.setScene(&scene);
    following.resize(300, 300);
    following.show();
    QVERIFY(QTest::qWaitForWindowExposed(&following));
    // The first grab uploads the whole texture. After that each minute step goes by column
    // uploads, and the three-hour jump moves the cut about 256 columns.
    following.grabFramebuffer();
    // Minute by minute, then a jump of hours, as the clock and the Day/Night button do.
    for (int minute = 1; minute <= 5; ++minute) {
        update_day_night(scene, m_lights, start.addSecs(60 * minute));
        following.grabFramebuffer();
    }
    update_day_night(scene, m_lights, start.addSecs(3 * 3600));
    const QImage followed = following.grabFramebuffer();

    GlobeScene same;
    // The reference copies the final image, rotations and light, so it differs only in uploading
    // the texture once, whole.
    same.Camera1.setPosition(scene.Camera1.position());
    same.earthTexture.setImage(scene.earthTexture.image());
    same.nightTexture.setImage(scene.nightTexture.image().copy());
    same.EarthSphere.setRotationY(scene.EarthSphere.rotationY());
    same.NightSphere.setRotationY(scene.NightSphere.rotationY());
    same.Light1.setRotationX(scene.Light1.rotationX());
    same.ClimateSphere.setVisible(false);
    GlobeView whole;
    whole.setScene(&same);
    whole.resize(300, 300);
    whole.show();
    QVERIFY(QTest::qWaitForWindowExposed(&whole));
    const QImage reference = whole.grabFramebuffer();
    int worst = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const QRgb p = followed.pixel(x, y), q = reference.pixel(x, y);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                              qAbs(qBlue(p) - qBlue(q))});
        }
    // Two steps per channel allow for rounding in the mipmaps' means.
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
}

SKYLOOM_TEST_MAIN(TestDayNight)
#include "tst_daynight.moc"

/*
 * Tests the time bar that steps through the forecast frames of a map. Each test has the test
 * server answer frame files of one temperature run (02.png for the frame shown first, 03.png for
 * the next), chooses Temperature and waits for the download, then checks the controls' accessible
 * names, that a step by key, button or slider reaches the screen with its time in the status line,
 * and that Day/Night leaves the bar disabled. ScreenFrames watches what the viewport draws, so the
 * step test checks the pixels on screen, not just the timeline.
 */
#include "common/testsupport.h"

#include "app/screenframes.h"
#include "app/windowfixture.h"

#include "globe/globeviewport.h"
#include "maps/timeline.h"
#include "widgets/timebar.h"

#include <QAccessible>
#include <QLabel>
#include <QToolButton>

using Answer = TestMapServer::Answer;

namespace {
// Far-apart colours, so the centre pixel tells which frame is drawn.
constexpr QRgb NowColour = 0xFF3050F0;
constexpr QRgb NextColour = 0xFFE0A020;
// Path of the run the server answers; the number in a file name matches the timeline index, so
// 03.png is frame 3.
const QString TempsRun = QStringLiteral("/wx_frames/gfs/world-wt/t2/2023-09-22-00z/");
} // namespace

class TestTimeBar : public QObject
{
    Q_OBJECT

private slots:
    void controlsAreNamed();
    void stepReachesTheScreen_data();
    void stepReachesTheScreen();
    void dayNightHasNoTimeline();
};

// Screen readers and automation find the bar's parts by these names.
void TestTimeBar::controlsAreNamed()
{
    WindowFixture f;
    f.server->answer(TempsRun + QStringLiteral("02.png"), Answer{200, map_png(NowColour)});
    f.choose(View::Temperature);
    QVERIFY(f.waitIdle());
    TimeBar &bar = *f.form->timeBar();
    QCOMPARE(bar.previousButton()->accessibleName(), QStringLiteral("Previous frame"));
    QCOMPARE(bar.playButton()->accessibleName(), QStringLiteral("Play"));
    QCOMPARE(bar.nextButton()->accessibleName(), QStringLiteral("Next frame"));
    QCOMPARE(bar.nowButton()->accessibleName(), QStringLiteral("Now"));
    QCOMPARE(bar.slider()->accessibleName(), QStringLiteral("Forecast time"));
    QVERIFY(bar.playButton()->isEnabled());
    // The play button's name follows its state: Pause while playing, Play again after the second
    // click.
    bar.playButton()->click();
    QCOMPARE(bar.playButton()->accessibleName(), QStringLiteral("Pause"));
    bar.playButton()->click();
    QCOMPARE(bar.playButton()->accessibleName(), QStringLiteral("Play"));
    // A tick's tool tip is its valid time.
    QCOMPARE(bar.slider()->frameToolTip(4), QLocale().toString(
                                                QDateTime(QDate(2023, 9, 23), QTime(0, 0), Qt::UTC)
                                                    .toLocalTime(),
                                                QStringLiteral("ddd d MMM HH:mm")));
}

void TestTimeBar::stepReachesTheScreen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Page Down") << "key";
    QTest::newRow("Next frame button") << "button";
    QTest::newRow("slider") << "slider";
}

// The next frame, however the user asks for it, is on the screen, with its valid time and
// offset in the status line; "Now" brings back the map and its own status text.
void TestTimeBar::stepReachesTheScreen()
{
    QFETCH(QString, how);
    WindowFixture f;
    f.server->answer(TempsRun + QStringLiteral("02.png"), Answer{200, map_png(NowColour)});
    f.server->answer(TempsRun + QStringLiteral("03.png"), Answer{200, map_png(NextColour)});
    TMainForm &form = *f.form;
    ScreenFrames screen(form.viewport());
    form.show();
    // Window keys reach only the active window; no window manager gives it the focus here.
    form.activateWindow();
    QVERIFY(QTest::qWaitFor([&form] { return form.isActiveWindow(); }, 20000));
    // Runs the first activation by hand if it is still pending.
    if (form.firstActivation())
        form.FormActivate();
    f.choose(View::Temperature);
    QVERIFY(f.waitIdle());
    // Within a tolerance of 8, so slight colour changes in drawing still match.
    const auto isNow = [](QRgb c) { return near_colour(c, NowColour, 8); };
    const auto isNext = [](QRgb c) { return near_colour(c, NextColour, 8); };
    QVERIFY(screen.waitUntilCentre(isNow));
    const QString nowStatus = f.status();

    // The draw count before the step, so only a frame drawn after it can satisfy the wait.
    const int before = screen.drawn();
    // Three ways to go one frame forward, from frame 2 to frame 3.
    if (how == QLatin1String("key"))
        QTest::keyClick(&form, Qt::Key_PageDown);
    else if (how == QLatin1String("button"))
        form.timeBar()->nextButton()->click();
    else
        form.timeBar()->slider()->setValue(3);
    QVERIFY(screen.waitForCentre(before, isNext, 20000));
    QCOMPARE(form.maps().timeline().current(), 3);
    // 18:00 UTC on 9/22 is three and a half hours after the clock's 14:30.
    QVERIFY2(f.status().endsWith(QStringLiteral(" (+4 h)")), qPrintable(f.status()));
    QVERIFY(form.viewport()->accessibleDescription().contains(QStringLiteral("+4 h")));
    // The suggested picture name carries the stepped frame's hour.
    QVERIFY(form.suggestedPictureName().contains(QStringLiteral("1800")) ||
            form.suggestedPictureName().contains(QStringLiteral("18")));

    const int stepped = screen.drawn();
    // "Now" goes back to the first frame; the status text matches what it was before the step.
    form.timeBar()->nowButton()->click();
    QVERIFY(screen.waitForCentre(stepped, isNow));
    QCOMPARE(f.status(), nowStatus);
}

// Day/Night has no frames: the bar stays, disabled, and says why.
void TestTimeBar::dayNightHasNoTimeline()
{
    WindowFixture f;
    f.server->answer(TempsRun + QStringLiteral("02.png"), Answer{200, map_png(NowColour)});
    f.choose(View::Temperature);
    QVERIFY(f.waitIdle());
    QVERIFY(f.form->timeBar()->nextButton()->isEnabled());
    f.choose(View::DayNight);
    TimeBar &bar = *f.form->timeBar();
    QVERIFY(!bar.nextButton()->isEnabled());
    QVERIFY(!bar.playButton()->isEnabled());
    QVERIFY(!f.form->maps().timeline().isAvailable());
    // Page Down in Day/Night asks for nothing: the server still has only the one request for
    // 02.png.
    QTest::keyClick(f.form.get(), Qt::Key_PageDown);
    QVERIFY(f.server->requests().size() == 1);
    // The explanation is found by its object name.
    const auto *none = bar.findChild<QLabel *>(QStringLiteral("NoTimeline"));
    QVERIFY(none);
    QCOMPARE(none->text(), QStringLiteral("No forecast frames for Day / Night"));
}

SKYLOOM_TEST_MAIN(TestTimeBar)
#include "tst_timebar.moc"

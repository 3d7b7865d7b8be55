/*
 * Tests the readout box that shows the place and value under the pointer on the globe view. init
 * builds a fresh fixture with a cached temperature map filled with one colour, shows an 800×600
 * window on Temperature, and keeps the viewport and the readout label; cleanup destroys the
 * fixture, so no state carries over from one test function to the next. The helpers below deliver
 * mouse and leave events with sendEvent, which handles them at once, so each check can follow
 * directly after the event that should change the label.
 */
#include "common/testsupport.h"

#include "app/windowfixture.h"

#include "globe/globeviewport.h"
#include "legend/legendbars.h"
#include "readout/readoutoverlay.h"
#include "settings/settingsform.h"
#include "widgets/timebar.h"

#include <QLabel>

namespace {
// The temperature legend's colour at 20 °C.
constexpr QRgb TwentyDegrees = 0xFFFBAE2A;

// A move with no button pressed, the hover case; the global position comes from mapToGlobal, so
// both coordinates agree.
void move_pointer(GlobeViewport *view, QPointF pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
}

// Tells the viewport the pointer has left it; the readout should then hide.
void leave(GlobeViewport *view)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(view, &event);
}

// Centre of the viewport's own rect; the tests rely on this point lying over the globe.
QPointF middle(const GlobeViewport *view) { return QRectF(view->rect()).center(); }
} // namespace

class TestReadout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hoverShowsPlaceAndValue();
    void hiddenOffTheGlobe_data();
    void hiddenOffTheGlobe();
    void followsUnitsAndView();
    void restsWhileTheGlobeSpinsOn();

private:
    // Owned here so cleanup can destroy the whole window between test functions; init makes a new
    // one.
    std::unique_ptr<WindowFixture> m_f;
    // Both pointers belong to the form inside m_f and are only valid between init and cleanup.
    GlobeViewport *m_view = nullptr;
    QLabel *m_label = nullptr;
};

void TestReadout::init()
{
    m_f = std::make_unique<WindowFixture>(false);
    // The whole map is this one colour, so any point on the globe reads about 20 °C.
    m_f->putCache(View::Temperature, TwentyDegrees, 60);
    TMainForm &form = *m_f->form;
    // A fixed size keeps the layout checks below repeatable.
    form.resize(800, 600);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    m_f->choose(View::Temperature);
    QCOMPARE(form.shownView(), View::Temperature);
    m_view = form.viewport();
    m_label = form.readout()->label();
}

void TestReadout::cleanup() { m_f.reset(); }

void TestReadout::hoverShowsPlaceAndValue()
{
    // Taken before the hover, so the last check can show that hovering never writes the status
    // line.
    const QString status = m_f->status();
    QVERIFY(m_label->isHidden());
    move_pointer(m_view, middle(m_view));
    QVERIFY(!m_label->isHidden());
    const QStringList lines = m_label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    // The first line is latitude then longitude, each with one decimal and a hemisphere letter.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d° [NS] \\d+\\.\\d° [EW]$"))
                 .match(lines[0])
                 .hasMatch(),
             qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("≈ 20 °C"));
    // Screen readers get a name and the text in words.
    QVERIFY(!m_label->accessibleName().isEmpty());
    QCOMPARE(m_label->accessibleDescription(), lines[0] + QStringLiteral(", about 20 °C"));
    // In the bottom-left corner, clear of the legend bar and the time bar over it; the
    // status line keeps its text.
    const QWidget *bar = m_f->form->legendBars().RectangleTemps;
    const QWidget *timeBar = m_f->form->timeBar();
    QVERIFY(!bar->isHidden());
    // A QRect's bottom is inclusive, so bottom + 1 equal to the legend's top means the time bar
    // sits directly on it.
    QCOMPARE(timeBar->geometry().bottom() + 1, bar->geometry().top());
    QCOMPARE_LE(m_label->geometry().bottom(), timeBar->geometry().top());
    // Together with the check above: the label ends at most 12 pixels above the time bar.
    QCOMPARE_GE(m_label->geometry().bottom(), timeBar->geometry().top() - 12);
    QCOMPARE_LE(m_label->x(), 10);
    QCOMPARE(m_f->status(), status);

    leave(m_view);
    QVERIFY(m_label->isHidden());
}

void TestReadout::hiddenOffTheGlobe_data()
{
    QTest::addColumn<bool>("overLegend");
    QTest::newRow("the view's top left corner, beside the globe") << false;
    QTest::newRow("over the legend bar") << true;
}

void TestReadout::hiddenOffTheGlobe()
{
    QFETCH(bool, overLegend);
    move_pointer(m_view, middle(m_view));
    QVERIFY(!m_label->isHidden());
    const QWidget *bar = m_f->form->legendBars().RectangleTemps;
    // Both points are off the globe: the legend bar's centre, or (3, 3) in the view's corner.
    move_pointer(m_view, overLegend ? QPointF(bar->geometry().center()) : QPointF(3, 3));
    QVERIFY(m_label->isHidden());
}

void TestReadout::followsUnitsAndView()
{
    TMainForm &form = *m_f->form;
    move_pointer(m_view, middle(m_view));
    UnitFlags units;
    units.fahrenheit = true;
    form.settingsForm()->setUnits(units);
    // Redraws with Fahrenheit units; the same 20 °C reads 20 × 9 / 5 + 32 = 68 °F.
    form.ShowView(View::Refresh);
    QVERIFY2(m_label->text().endsWith(QStringLiteral("\n≈ 68 °F")), qPrintable(m_label->text()));

    // Day/Night has no legend bar: the box moves down to just above the time bar, which is
    // in the corner now, and tells the time.
    const int mapBottom = m_label->geometry().bottom();
    m_f->choose(View::DayNight);
    QVERIFY2(m_label->text().endsWith(QStringLiteral(" solar time")), qPrintable(m_label->text()));
    QCOMPARE_GT(m_label->geometry().bottom(), mapBottom);
    QCOMPARE(form.timeBar()->geometry().bottom() + 1, m_view->height());
    QCOMPARE_LE(m_label->geometry().bottom(), form.timeBar()->geometry().top());
    QCOMPARE_GE(m_label->geometry().bottom(), form.timeBar()->geometry().top() - 12);
}

void TestReadout::restsWhileTheGlobeSpinsOn()
{
    TMainForm &form = *m_f->form;
    // Each reading 30 ms after the last, so the drag is fast enough to spin on.
    form.globe().setMotionClock([t = qint64(0)]() mutable { return t += 30; });
    QPoint at = middle(m_view).toPoint();
    QTest::mousePress(m_view, Qt::LeftButton, {}, at);
    for (int i = 0; i < 2; ++i)
        QTest::mouseMove(m_view, at += QPoint(10, 0));
    QVERIFY(!m_label->isHidden());
    QTest::mouseRelease(m_view, Qt::LeftButton, {}, at);
    QVERIFY(form.globe().spinTimer().isActive());
    // Not looked up at every frame of the spin, so not shown with a stale value either.
    QVERIFY(m_label->isHidden());
    // Up to 20 s for the spin to end by itself; the label then comes back, still reading 20 °C
    // because the map is one colour.
    QTRY_VERIFY_WITH_TIMEOUT(!form.globe().spinTimer().isActive(), 20000);
    QVERIFY(!m_label->isHidden());
    QVERIFY(m_label->text().endsWith(QStringLiteral("\n≈ 20 °C")));
}

SKYLOOM_TEST_MAIN(TestReadout)
#include "tst_readout.moc"

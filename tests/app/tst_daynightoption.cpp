/*
 * Checks that the globe menu's "Realistic day and night" action changes the Day/Night globe, is
 * saved to the settings file on close, and is read back at the next start. A WindowFixture with
 * its network off supplies the main form. menu_action opens the globe menu through the viewport's
 * signal and finds an action by its text, and read_file reads the ini written at close. The
 * expected banded night texture comes from running update_day_night on a separate scene at the
 * fixture's clock time.
 */
#include "common/testsupport.h"

#include "app/windowfixture.h"
#include "globe/daynight.h"
#include "globe/globeviewport.h"

#include <QFile>
#include <QMenu>

namespace {
QByteArray read_file(const QString &path)
{
    QFile file(path);
    // An empty array when the file cannot be opened, so a missing ini fails the later comparisons
    // instead of the read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QAction *menu_action(TMainForm &form, const QString &text)
{
    // The menu is fetched only after the viewport's context-menu signal is emitted; a null menu
    // gives a null action, which the callers' QVERIFY catches.
    emit form.viewport()->customContextMenuRequested(QPoint(100, 100));
    QMenu *menu = form.globeMenu();
    if (!menu)
        return nullptr;
    // Closed at once so it does not stay open over the test; its actions can still be searched and
    // triggered.
    menu->close();
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

class TestDayNightOption : public QObject
{
    Q_OBJECT

private slots:
    void menuActionSwitchesAndIsRemembered_data();
    void menuActionSwitchesAndIsRemembered();
};

void TestDayNightOption::menuActionSwitchesAndIsRemembered_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("chosen in Day/Night") << View::DayNight;
    QTest::newRow("chosen in a map view") << View::Temperature;
}

// The globe menu's check switches Day/Night to the true terminator and back, and the
// next start finds it as it was left; the view's own section is untouched.
void TestDayNightOption::menuActionSwitchesAndIsRemembered()
{
    QFETCH(int, view);
    WindowFixture f(false);
    TMainForm &form = *f.form;
    // A deep copy, so later changes to the form's night texture leave this reference as it was.
    const QImage pristine = form.scene().nightTexture.image().copy();
    // Chosen before the window shows, so its first activation starts no other view.
    f.choose(View::DayNight);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A reference scene with the same starting texture, banded as update_day_night bands it at the
    // clock's time; the form's texture and its EarthSphere and Light1 turns are compared with it.
    GlobeScene band;
    band.nightTexture.setImage(pristine.copy());
    update_day_night(band, pristine, f.clock.nowUtc());
    QCOMPARE(form.scene().nightTexture.image(), band.nightTexture.image());
    if (view != View::DayNight) {
        f.choose(view);
        QVERIFY(f.waitIdle());
    }

    QAction *action = menu_action(form, QStringLiteral("Realistic day and night"));
    QVERIFY(action);
    QVERIFY(action->isCheckable());
    // Off on a fresh data folder, so Day/Night starts with no sun direction.
    QVERIFY(!action->isChecked());
    QVERIFY(!form.scene().sunDirection());
    action->trigger();
    QVERIFY(form.realisticDayNight());
    f.choose(View::DayNight);
    QVERIFY(form.scene().sunDirection());
    // With the option on, the night texture is the unbanded image again.
    QCOMPARE(form.scene().nightTexture.image(), pristine);
    QCOMPARE(form.scene().EarthSphere.rotationY(), band.EarthSphere.rotationY());
    QVERIFY(form.close());

    const QString iniPath = f.dir.filePath(QStringLiteral("Skyloom.ini"));
    const QList<QByteArray> sections = read_file(iniPath).split('[');
    // Splitting on '[' gives an empty piece before the first section, then the Skyloom, DayNight
    // and Window sections, four pieces in all.
    QCOMPARE(sections.size(), 4);
    QCOMPARE(sections.at(1).trimmed(),
             QByteArray("Skyloom]\nFarenheit=0\nMPH=0\nIPH=0\nUTC=0\nLastSphere=5"));
    QCOMPARE(sections.at(2).trimmed(), QByteArray("DayNight]\nRealistic=1"));
    QVERIFY(sections.at(3).startsWith("Window]\nGeometry="));

    // The first form is destroyed before nextStart builds the second from the same data folder.
    f.form.reset();
    const std::unique_ptr<TMainForm> again = f.nextStart();
    // Waits until image loading ends before the menu and the scene are inspected.
    QTRY_VERIFY_WITH_TIMEOUT(!again->loadingImages(), 20000);
    QAction *checked = menu_action(*again, QStringLiteral("Realistic day and night"));
    QVERIFY(checked);
    QVERIFY(checked->isChecked());
    again->DayNightButtonClick();
    QVERIFY(again->scene().sunDirection());
    // Off again: the band and turn exactly as before the option was ever on.
    checked->trigger();
    QVERIFY(!again->realisticDayNight());
    QVERIFY(!again->scene().sunDirection());
    QCOMPARE(again->scene().nightTexture.image(), band.nightTexture.image());
    QCOMPARE(again->scene().EarthSphere.rotationY(), band.EarthSphere.rotationY());
    QCOMPARE(again->scene().Light1.rotationX(), band.Light1.rotationX());
    QVERIFY(again->close());
    QVERIFY(read_file(iniPath).contains("[DayNight]\nRealistic=0\n"));
}

SKYLOOM_TEST_MAIN(TestDayNightOption)
#include "tst_daynightoption.moc"

#include "common/testsupport.h"

#include "app/windowfixture.h"

#include "globe/globeviewport.h"

#include <QAction>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Some pixel of the rows [top, bottom) is brighter than the dark window colours.
bool has_light_pixel(const QImage &image, int top, int bottom)
{
    for (int y = qMax(0, top); y < qMin(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 160)
                return true;
    return false;
}

bool all_black(const QImage &image, int top, int bottom)
{
    for (int y = qMax(0, top); y < qMin(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                return false;
    return true;
}
} // namespace

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void suggestedName_data();
    void suggestedName();
    void savePicture_data();
    void savePicture();
    void closedWhileSaving();
};

void TestPicture::suggestedName_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("name");
    QTest::newRow("temperature") << View::Temperature << "skyloom-temperature-2023-09-22-1430.png";
    QTest::newRow("rain/snow") << View::RainSnow << "skyloom-rain-snow-2023-09-22-1430.png";
    QTest::newRow("wind/pressure") << View::Wind << "skyloom-wind-pressure-2023-09-22-1430.png";
    QTest::newRow("climate change")
        << View::ClimateChange << "skyloom-climate-change-2023-09-22-1430.png";
    QTest::newRow("day/night") << View::DayNight << "skyloom-day-night-2023-09-22-1430.png";
}

void TestPicture::suggestedName()
{
    QFETCH(int, view);
    QFETCH(QString, name);
    WindowFixture f(false);
    if (View::isMap(view))
        f.putCache(view, 0xFF00A0A0, 60);
    f.choose(view);
    QCOMPARE(f.form->shownView(), view);
    QCOMPARE(f.form->suggestedPictureName(), name);
}

void TestPicture::savePicture_data()
{
    QTest::addColumn<QString>("answer"); // what the dialog answers; "%1" is the data folder
    QTest::addColumn<bool>("saved");
    QTest::newRow("saved") << "%1/globe.png" << true;
    QTest::newRow("folder missing") << "%1/missing/globe.png" << false;
    QTest::newRow("cancelled") << "" << false;
}

void TestPicture::savePicture()
{
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    WindowFixture f(false);
    TMainForm &form = *f.form;
    f.putCache(View::Temperature, 0xFF00A0A0, 60);
    QStringList suggestions;
    const QString path = answer.isEmpty() ? QString() : answer.arg(f.dir.path());
    form.setSavePathPrompt([&](const QString &suggested) {
        suggestions << suggested;
        return path;
    });
    form.show();
    form.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(form.isActiveWindow(), 20000);
    QTRY_COMPARE(form.shownView(), View::Temperature);
    // The map is read on the pool; its arrival would write the status line over the result.
    QTRY_VERIFY(!f.texture().isNull() && !form.maps().readingCache());
    QVERIFY(form.savePictureAction()->isEnabled());
    const QString status = f.status();
    QSignalSpy spy(&form, &TMainForm::pictureSaved);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(suggestions, QStringList{"skyloom-temperature-2023-09-22-1430.png"});
    if (path.isEmpty()) {
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.status(), status);
        return;
    }
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), path);
    QCOMPARE(spy.at(0).at(1).toBool(), saved);
    QCOMPARE(QFileInfo::exists(path), saved);
    if (!saved) {
        QCOMPARE(f.status(), "Unable to save the picture to " + path);
        return;
    }
    const QImage picture(path);
    GlobeViewport *view = form.viewport();
    QCOMPARE(picture.size(), view->size() * view->devicePixelRatio());
    // The status text over the top, the legend bar along the bottom.
    QVERIFY(has_light_pixel(picture, 0, 39));
    QVERIFY(!all_black(picture, picture.height() - 50, picture.height()));
    QVERIFY(has_light_pixel(picture, picture.height() - 23, picture.height()));
}

// The window closes while its picture is being written: the write goes to a named pipe, so
// it is held on the pool until the test reads it, after the window is gone. Nothing comes
// back to the dead window, and the picture is whole.
void TestPicture::closedWhileSaving()
{
    WindowFixture f(false);
    f.putCache(View::Temperature, 0xFF00A0A0, 60);
    const QString pipe = f.dir.filePath(QStringLiteral("held.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Should the test stop early, the held writer is let go, so the suite cannot hang.
    bool read = false;
    const auto unblock = qScopeGuard([&] {
        if (read)
            return;
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    TMainForm *form = f.form.get();
    form->setSavePathPrompt([&](const QString &) { return pipe; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE(form->shownView(), View::Temperature);
    int answers = 0;
    connect(form, &TMainForm::pictureSaved, this, [&answers] { ++answers; });
    form->SavePictureClick();
    QVERIFY(form->close());
    f.form.reset();
    // Now the writer may go on: read what it writes, to its end.
    QFile reader(pipe);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QByteArray png = reader.readAll();
    read = true;
    QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(answers, 0);
    QImage picture;
    QVERIFY(picture.loadFromData(png, "PNG"));
    QVERIFY(!picture.isNull());
}

SKYLOOM_TEST_MAIN(TestPicture)
#include "tst_picture.moc"

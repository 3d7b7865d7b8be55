#include "common/testsupport.h"

#include "imaging/imageloader.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <latch>
#include <memory>

class TestImageLoader : public QObject
{
    Q_OBJECT

private slots:
    void imageComesBackAsAValue();
    void destroyedWhileDecoding();
};

void TestImageLoader::imageComesBackAsAValue()
{
    ImageLoader loader;
    QSignalSpy loaded(&loader, &ImageLoader::loaded);
    loader.load(7, [] {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(0xFF102030);
        return image;
    });
    QCOMPARE(loader.pending(), 1);
    QVERIFY(loaded.wait(10000));
    QCOMPARE(loaded.first().at(0).toInt(), 7);
    QCOMPARE(loaded.first().at(1).value<QImage>().pixel(3, 1), 0xFF102030);
    QCOMPARE(loader.pending(), 0);
}

// The loader goes while its decode is held on the pool: the decode finishes afterwards and
// hands its image to nobody, with no crash and no signal from a dead object. The latch
// makes the order certain.
void TestImageLoader::destroyedWhileDecoding()
{
    auto started = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    auto finished = std::make_shared<std::latch>(1);
    auto loader = std::make_unique<ImageLoader>();
    int delivered = 0;
    connect(loader.get(), &ImageLoader::loaded, this, [&delivered] { ++delivered; });
    loader->load(1, [started, release, finished] {
        started->count_down();
        release->wait();
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The post back happens after this returns; the pool's own wait covers it.
        finished->count_down();
        return image;
    });
    started->wait();
    loader.reset();
    release->count_down();
    finished->wait();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(delivered, 0);
}

SKYLOOM_TEST_MAIN(TestImageLoader)
#include "tst_imageloader.moc"

#include "common/testsupport.h"

#include "settings/appsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void oneWriteHoldsEveryChange();
    void failedSaveKeepsTheChange();
};

// Units, last view and the day/night choice go into the file in one replacement, in their
// order; unchanged units and day/night are not written.
void TestAppSettings::oneWriteHoldsEveryChange()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    AppSettings settings(folder);
    settings.setLastView(View::RainSnow);
    QVERIFY(settings.save().ok);
    const QString path = settings.store().settings_file_path();
    QCOMPARE(read_file(path), QByteArray("[Skyloom]\nLastSphere=1\n"));
    settings.setUnits({true, false, true, false});
    settings.setRealisticDayNight(true);
    settings.setLastView(View::DayNight);
    QVERIFY(settings.save().ok);
    QCOMPARE(read_file(path), QByteArray("[Skyloom]\nLastSphere=5\nFarenheit=1\nMPH=0\nIPH=1\nUTC=0"
                                         "\n[DayNight]\nRealistic=1\n"));
    QVERIFY(!settings.unitsChanged());
    // Read back as the next start reads them.
    AppSettings next(folder);
    QCOMPARE(next.units(), (UnitFlags{true, false, true, false}));
    QVERIFY(next.realisticDayNight());
    QCOMPARE(next.storedLastView(), View::DayNight);
}

// A save that fails leaves the changes marked, so the next save writes them.
void TestAppSettings::failedSaveKeepsTheChange()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("not-yet")) + QLatin1Char('/');
    AppSettings settings(folder);
    settings.setUnits({false, true, false, true});
    settings.setRealisticDayNight(true);
    const SaveResult failed = settings.save();
    QVERIFY(!failed.ok);
    QVERIFY(failed.error.contains(QStringLiteral("Skyloom.ini")));
    QVERIFY(settings.unitsChanged());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(settings.save().ok);
    AppSettings next(folder);
    QCOMPARE(next.units(), (UnitFlags{false, true, false, true}));
    QVERIFY(next.realisticDayNight());
}

SKYLOOM_TEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"

/*
 * Tests AppSettings as it saves to and loads from the settings file in a temporary folder. Changed
 * units, the last view, the day/night choice and the playback speed are written together, and a
 * fresh AppSettings on the same folder reads them back. A failed save keeps its pending changes,
 * and a file that is not text is moved aside before a clean one is written. read_file returns an
 * empty array for a file it cannot open, and several checks depend on that.
 */
#include "common/testsupport.h"

#include "settings/appsettings.h"
#include "settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray read_file(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty, so the checks cannot tell "no file" from "empty
    // file".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void oneWriteHoldsEveryChange();
    void failedSaveKeepsTheChange();
    void playbackSpeed_data();
    void playbackSpeed();
    void fileThatIsNotTextIsMovedAside_data();
    void fileThatIsNotTextIsMovedAside();
};

// Units, last view and the day/night choice go into the file in one replacement, in their
// order; unchanged units and day/night are not written.
void TestAppSettings::oneWriteHoldsEveryChange()
{
    QTemporaryDir dir;
    // Ends in a separator, in the same way playbackSpeed builds the file path by plain
    // concatenation.
    const QString folder = dir.path() + QLatin1Char('/');
    AppSettings settings(folder);
    settings.setLastView(View::RainSnow);
    QVERIFY(settings.save().ok);
    const QString path = settings.store().settings_file_path();
    // The first save holds only the last view, stored as a number (1 for RainSnow). Units and
    // day/night were never changed, so neither appears.
    QCOMPARE(read_file(path), QByteArray("[Skyloom]\nLastSphere=1\n"));
    // Flags in the order fahrenheit, mph, inches per hour, utc, matching the Farenheit, MPH, IPH
    // and UTC keys below.
    settings.setUnits({true, false, true, false});
    settings.setRealisticDayNight(true);
    settings.setLastView(View::DayNight);
    QVERIFY(settings.save().ok);
    // The second save updates LastSphere in place and adds the four unit keys after it, then
    // day/night in a section of its own.
    QCOMPARE(read_file(path), QByteArray("[Skyloom]\nLastSphere=5\nFarenheit=1\nMPH=0\nIPH=1\nUTC=0"
                                         "\n[DayNight]\nRealistic=1\n"));
    // A successful save clears the units' changed mark.
    QVERIFY(!settings.unitsChanged());
    // Read back as the next start reads them.
    AppSettings next(folder);
    QCOMPARE(next.units(), (UnitFlags{true, false, true, false}));
    QVERIFY(next.realisticDayNight());
    QCOMPARE(next.storedLastView(), View::DayNight);
}

void TestAppSettings::playbackSpeed_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("read");
    // The accepted range shows in the rows: 6 is read back, while 50, 0 and a non-number all give
    // the default 2.
    QTest::newRow("none stored") << QByteArray() << 2;
    QTest::newRow("stored") << QByteArray("[Timeline]\nFramesPerSecond=6\n") << 6;
    QTest::newRow("too fast") << QByteArray("[Timeline]\nFramesPerSecond=50\n") << 2;
    QTest::newRow("zero") << QByteArray("[Timeline]\nFramesPerSecond=0\n") << 2;
    QTest::newRow("not a number") << QByteArray("[Timeline]\nFramesPerSecond=fast\n") << 2;
}

// The timeline's speed lives in its own section, is written only when changed, and a
// hand-edited value out of 1..8 falls back to 2.
void TestAppSettings::playbackSpeed()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, read);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (!stored.isEmpty()) {
        QFile file(folder + QStringLiteral("Skyloom.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    AppSettings settings(folder);
    QCOMPARE(settings.framesPerSecond(), read);
    // Setting the value just read is no change, so the save leaves the key absent when the file
    // had no key and keeps the stored line when it had one.
    settings.setFramesPerSecond(read);
    QVERIFY(settings.save().ok);
    QCOMPARE(read_file(settings.store().settings_file_path()).contains("FramesPerSecond=") ,
             !stored.isEmpty());
    // A real change lands in the [Timeline] section, and a fresh AppSettings reads it back.
    settings.setFramesPerSecond(7);
    QVERIFY(settings.save().ok);
    QVERIFY(read_file(settings.store().settings_file_path()).contains("[Timeline]\nFramesPerSecond=7\n"));
    QCOMPARE(AppSettings(folder).framesPerSecond(), 7);
}

// A save that fails leaves the changes marked, so the next save writes them.
void TestAppSettings::failedSaveKeepsTheChange()
{
    QTemporaryDir dir;
    // The folder does not exist yet, so the first save fails, and its error names the settings
    // file.
    const QString folder = dir.filePath(QStringLiteral("not-yet")) + QLatin1Char('/');
    AppSettings settings(folder);
    settings.setUnits({false, true, false, true});
    settings.setRealisticDayNight(true);
    const SaveResult failed = settings.save();
    QVERIFY(!failed.ok);
    QVERIFY(failed.error.contains(QStringLiteral("Skyloom.ini")));
    // The changes are still pending after the failure; once the folder exists, the same object's
    // next save writes them.
    QVERIFY(settings.unitsChanged());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(settings.save().ok);
    AppSettings next(folder);
    QCOMPARE(next.units(), (UnitFlags{false, true, false, true}));
    QVERIFY(next.realisticDayNight());
}

void TestAppSettings::fileThatIsNotTextIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("text");
    // The explicit lengths keep the bytes after the first NUL, which a plain C string would cut
    // off.
    QTest::newRow("NUL bytes") << QByteArray("[Skyloom]\nMPH=1\n\0\0\x01garbage", 27) << false;
    QTest::newRow("binary noise") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) << false;
    QTest::newRow("escape codes") << QByteArray("[Skyloom]\nMPH=1\x1b[0m\n") << false;
    // NUL, ESC and other control bytes make a file not text, while tabs, form feeds, and non-ASCII
    // bytes in Latin-1 or UTF-8 keep it text.
    QTest::newRow("hand-edited text with a tab and a form feed")
        << QByteArray("; mine\n[Skyloom]\n\tMPH=1\n\f\n[Other]\nx=1\n") << true;
    QTest::newRow("Latin-1 and UTF-8 text")
        << QByteArray("; caf\xe9 \xc3\xa9\n[Skyloom]\nMPH=1\n") << true;
}

// A settings file that is not text is kept aside as Skyloom.ini.bad (replacing an older
// one) and a clean file written; text a person edited keeps its other lines.
void TestAppSettings::fileThatIsNotTextIsMovedAside()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, text);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("Skyloom.ini");
    const QString aside = path + QStringLiteral(".bad");
    // Writes the settings file and an older .bad file, so each row also shows whether that older
    // aside file is replaced or kept.
    for (const auto &[file, bytes] :
         {std::pair{path, contents}, std::pair{aside, QByteArray("an older bad file")}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    AppSettings settings(folder);
    settings.setLastView(View::Wind);
    QVERIFY(settings.save().ok);
    const QByteArray written = read_file(path);
    // Whatever the input was, the saved file passes the same text check.
    QVERIFY(is_ini_text(written));
    if (text) {
        QCOMPARE(read_file(aside), QByteArray("an older bad file"));
        // Text keeps its other lines; for example, the saved file still starts with the original's
        // first line.
        QVERIFY(written.startsWith(contents.left(contents.indexOf('\n'))));
        QVERIFY(written.contains("LastSphere=2"));
    } else {
        // Not text: the original bytes replace the older .bad file, and the new file holds only
        // the last view, Wind stored as 2.
        QCOMPARE(read_file(aside), contents);
        QCOMPARE(written, QByteArray("[Skyloom]\nLastSphere=2\n"));
    }
    // A fresh load reads the view back in both cases.
    QCOMPARE(AppSettings(folder).storedLastView(), View::Wind);
}

SKYLOOM_TEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"

/*
 * Table-driven tests of IniFile::writeInteger on real files. Each row gives a file's bytes before
 * the write, the section and key, and the exact bytes expected after writing 5. The rows require
 * that a write touches only the one value, keeping spacing, blank lines, comments, line endings
 * and a UTF-8 mark. A missing key is added at the end of its section, and a missing section at the
 * end of the file. Names match without regard to case, and repeats of the key within the section
 * are dropped. writeIni and readIni come from the shared fixture and work on iniPath().
 */
#include "tst_settings.h"

#include "settings/inifile.h"

#include <QTest>

void TestSettings::iniWriteChangesOneLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");
    // Every row writes the same key in the same section; only the file around it differs.
    const QString sky = QStringLiteral("Skyloom"), last = QStringLiteral("LastSphere");
    // A file with a NUL is no text file: it goes aside as Skyloom.ini.bad and the save
    // starts a clean one.
    QTest::newRow("NUL: not text")
        << QByteArray("[Skyloom]\nZoom=1\n\0[Skyloom]\nLastSphere=1\n", 41) << sky << last
        << QByteArray("[Skyloom]\nLastSphere=5\n");
    // A '[' that never closes would take the new section's line as its name.
    QTest::newRow("trailing open bracket") << QByteArray("Zoom=1\n[\n") << sky << last
                                           << QByteArray("Zoom=1\n[Skyloom]\nLastSphere=5\n[\n");
    // Only the value's characters change; the spaces around the equals sign and after the value
    // stay, so "  LastSphere =  1  " becomes "  LastSphere =  5  ".
    QTest::newRow("spacing kept")
        << QByteArray("[Display]\nScale = 2\n\tWidth\t=\t3  \n[Skyloom]\n  LastSphere =  1  \n"
                      "Zoom =4\n")
        << sky << last
        << QByteArray("[Display]\nScale = 2\n\tWidth\t=\t3  \n[Skyloom]\n  LastSphere =  5  \n"
                      "Zoom =4\n");
    QTest::newRow("blank lines kept")
        << QByteArray("\n[Skyloom]\n\nLastSphere=1\n\n\n[Other]\n\nA=1\n\n") << sky << last
        << QByteArray("\n[Skyloom]\n\nLastSphere=5\n\n\n[Other]\n\nA=1\n\n");
    // A ';' after a section header does not hide the name, but after a value the rest of the line
    // is part of the value and is replaced whole. The final "#last", which has no line break,
    // stays untouched.
    QTest::newRow("comments kept")
        << QByteArray("; top\n[Skyloom] ; the app\n# the view\nLastSphere=1 ; not a comment\n"
                      "  ;end\n#last")
        << sky << last
        << QByteArray("; top\n[Skyloom] ; the app\n# the view\nLastSphere=5\n  ;end\n#last");
    // The key goes right after the section's last key line, ahead of the blank line and the
    // comment that come before the next section.
    QTest::newRow("key missing")
        << QByteArray("[Skyloom]\nZoom = 4\n\n; other things\n[Other]\nA=1\n") << sky << last
        << QByteArray("[Skyloom]\nZoom = 4\nLastSphere=5\n\n; other things\n[Other]\nA=1\n");
    // An empty section gets the key directly under its header; the same key in another section
    // does not count as present.
    QTest::newRow("key missing, section empty")
        << QByteArray("[Skyloom]\n\n[Other]\nLastSphere=1\n") << sky << last
        << QByteArray("[Skyloom]\nLastSphere=5\n\n[Other]\nLastSphere=1\n");
    // A last line without a break is given one before the new key is added.
    QTest::newRow("key missing, no final line break")
        << QByteArray("[Skyloom]\nZoom=4") << sky << last
        << QByteArray("[Skyloom]\nZoom=4\nLastSphere=5\n");
    // A missing section is appended at the end of the file together with the key; the key under
    // another section is left alone.
    QTest::newRow("section missing")
        << QByteArray("[Other]\nLastSphere = 1\n\n; bye\n") << sky << last
        << QByteArray("[Other]\nLastSphere = 1\n\n; bye\n[Skyloom]\nLastSphere=5\n");
    QTest::newRow("section missing, no final line break")
        << QByteArray("[Other]\nA=1") << sky << last
        << QByteArray("[Other]\nA=1\n[Skyloom]\nLastSphere=5\n");
    // An empty "before" means no file is written, so the save creates one.
    QTest::newRow("no file") << QByteArray() << sky << last
                             << QByteArray("[Skyloom]\nLastSphere=5\n");
    // A CR LF file keeps CR LF on the changed line.
    QTest::newRow("CRLF file")
        << QByteArray("[Other]\r\nA = 1\r\n\r\n[Skyloom]\r\nLastSphere=1\r\nZoom=4\r\n") << sky
        << last << QByteArray("[Other]\r\nA = 1\r\n\r\n[Skyloom]\r\nLastSphere=5\r\nZoom=4\r\n");
    QTest::newRow("CRLF file, key missing")
        << QByteArray("[Skyloom]\r\nZoom=4\r\n\r\n") << sky << last
        << QByteArray("[Skyloom]\r\nZoom=4\r\nLastSphere=5\r\n\r\n");
    // The CR LF style is taken from the file even when its last line has no break, and it is used
    // for that break and both added lines.
    QTest::newRow("CRLF file, section missing")
        << QByteArray("[Other]\r\nA=1") << sky << last
        << QByteArray("[Other]\r\nA=1\r\n[Skyloom]\r\nLastSphere=5\r\n");
    // Further lines with the key in the section, in any casing and in either part of a repeated
    // section, are removed; the key under another section stays. Here "lastsphere = 2" and
    // "LASTSPHERE=4" go, and the first line becomes "LastSphere=5".
    QTest::newRow("repeated keys folded")
        << QByteArray("[Skyloom]\nLastSphere=1\nZoom=4\nlastsphere = 2\n[Other]\nLastSphere=3\n"
                      "[skyloom]\nLASTSPHERE=4")
        << sky << last
        << QByteArray("[Skyloom]\nLastSphere=5\nZoom=4\n[Other]\nLastSphere=3\n[skyloom]\n");
    // Spaces inside the brackets and before the key are ignored when matching, and they are kept
    // in the file along with the original casing.
    QTest::newRow("names without regard to case")
        << QByteArray("[ SKYLOOM ]\n lastSPHERE=1\n") << sky << last
        << QByteArray("[ SKYLOOM ]\n lastSPHERE=5\n");
    // With a section in two parts, the existing key is updated in the part that holds it, and
    // nothing is added to the first part.
    QTest::newRow("key in the section's second part")
        << QByteArray("[Skyloom]\nZoom=4\n[Other]\nA=1\n[Skyloom]\nLastSphere=1\n") << sky << last
        << QByteArray("[Skyloom]\nZoom=4\n[Other]\nA=1\n[Skyloom]\nLastSphere=5\n");
    // Only a line's own key name counts. A key before any section, under another section, or
    // inside a value such as "Name=LastSphere=3" is no match, so the key is appended.
    QTest::newRow("same key in other sections and in values")
        << QByteArray("LastSphere=0\n[Other]\nLastSphere=1\nName=LastSphere=2\n[Skyloom]\n"
                      "Name=LastSphere=3\n")
        << sky << last
        << QByteArray("LastSphere=0\n[Other]\nLastSphere=1\nName=LastSphere=2\n[Skyloom]\n"
                      "Name=LastSphere=3\nLastSphere=5\n");
    // The UTF-8 mark before the first header is kept and does not stop that header from matching.
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[Skyloom]\nLastSphere=1\n") << sky
                                     << last << QByteArray("\xEF\xBB\xBF[Skyloom]\nLastSphere=5\n");
    // An empty value is filled in place, keeping the space before the equals sign.
    QTest::newRow("empty value") << QByteArray("[Skyloom]\nLastSphere =\nZoom=4\n") << sky << last
                                 << QByteArray("[Skyloom]\nLastSphere =5\nZoom=4\n");
    // To the parser only spaces, tabs and CR are white space: a key or section name that
    // starts with a vertical tab or a form feed is another one, and keeps its line.
    QTest::newRow("vertical tab before a key")
        << QByteArray("[Skyloom]\n\vLastSphere=4\n") << sky << last
        << QByteArray("[Skyloom]\n\vLastSphere=4\nLastSphere=5\n");
    // The form feed makes the name another section, so a matching section is appended after it.
    QTest::newRow("form feed in a section name")
        << QByteArray("[Skyloom\f]\nLastSphere=4\n") << sky << last
        << QByteArray("[Skyloom\f]\nLastSphere=4\n[Skyloom]\nLastSphere=5\n");
}

// Real files in the test's folder, written and read through IniFile.
void TestSettings::iniWriteChangesOneLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    // Rows with no bytes leave the file absent rather than empty.
    if (!before.isEmpty())
        writeIni(before);
    IniFile ini(iniPath());
    QVERIFY(ini.writeInteger(section, key, 5));
    QCOMPARE(readIni(), after);
    // Reading back through the same object sees the new value; -1 would mean the key was not
    // found.
    QCOMPARE(ini.readInteger(section, key, -1), 5);
    // The same value again leaves every byte where it is.
    QVERIFY(ini.writeInteger(section, key, 5));
    QCOMPARE(readIni(), after);
}

/*
 * Checks the program's translations in three ways. First, read_ts parses each language's .ts file
 * into TsMessage records, so every entry can be checked for being finished and for keeping the
 * source's placeholders. Second, lupdate is run on a temporary copy of each file and its message
 * keys are compared with the checked-in file's, which shows whether the file still matches the
 * sources. Third, AppTranslations, pick_ui_language, ui_language and localized_number are tested
 * at run time, and the built program is started with LANGUAGE set so its --help output can be
 * read. One AppTranslations is shared by all test slots, and cleanup calls load with an empty list
 * after each of them.
 */
#include "common/testsupport.h"

#include "app/translations.h"
#include "core/uilanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// The translated languages, in the order AppTranslations::available() must report them; every
// per-language data table iterates over this list, and pick_ui_language chooses only among them.
const QStringList Languages = {QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr")};
// -no-obsolete makes lupdate drop entries whose text is gone from the sources, so a removed text
// shows up as a missing key rather than as a marked entry; the other options keep location data
// out of the copy.
const QStringList LupdateOptions = {QStringLiteral("-locations"), QStringLiteral("none"),
                                    QStringLiteral("-no-obsolete"), QStringLiteral("-no-ui-lines")};

// Path of one language's .ts file in the translation directory, e.g. "fr" gives .../skyloom_fr.ts.
QString ts_path(const QString &language)
{
    return QStringLiteral(SKYLOOM_TS_DIR "/skyloom_%1.ts").arg(language);
}

// One <message> of a .ts file together with the name of its enclosing <context>; type is the
// translation's type attribute, empty for a finished entry and set, e.g. to "unfinished",
// otherwise.
struct TsMessage
{
    QString context, source, comment, translation, type;
    bool numerus = false;
    // Identifies a message by context, source text and disambiguating comment, leaving out the
    // translation so the key survives retranslation; e.g. context TMainForm and source Temperature
    // with no comment give "TMainForm|Temperature|".
    QString key() const { return context + QLatin1Char('|') + source + QLatin1Char('|') + comment; }
};

// Returns an empty list when the file cannot be opened or is not well-formed XML, so callers see
// both as "no messages".
QList<TsMessage> read_ts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument dom;
    if (!dom.setContent(&file))
        return {};
    QList<TsMessage> messages;
    // Walks only the direct <context> children of the root element and the direct <message>
    // children of each; a missing child element is a null element whose text() and attribute()
    // give empty strings.
    for (QDomElement context = dom.documentElement().firstChildElement("context");
         !context.isNull(); context = context.nextSiblingElement("context")) {
        for (QDomElement m = context.firstChildElement("message"); !m.isNull();
             m = m.nextSiblingElement("message")) {
            const QDomElement translation = m.firstChildElement("translation");
            messages.append(
                {context.firstChildElement("name").text(), m.firstChildElement("source").text(),
                 m.firstChildElement("comment").text(), translation.text(),
                 translation.attribute("type"), m.attribute("numerus") == QLatin1String("yes")});
        }
    }
    return messages;
}

// Collects the Qt argument markers of a text, numbered ones and the plural %n, sorted so that
// reordering them in a translation still compares equal; e.g. "%2 of %1" gives ["%1", "%2"]. A
// marker appears once per occurrence, so a duplicated or dropped one is noticed.
QStringList placeholders(const QString &text)
{
    // Static so the pattern is compiled once for all calls.
    static const QRegularExpression marker(QStringLiteral("%(\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}
} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyEntryFinished_data();
    void everyEntryFinished();
    void upToDateWithTheSources_data();
    void upToDateWithTheSources();
    void pickLanguage_data();
    void pickLanguage();
    void loadsTheEmbeddedTranslation_data();
    void loadsTheEmbeddedTranslation();
    void englishLoadsNothing();
    void numbers_data();
    void numbers();
    void programFollowsLanguageVariable_data();
    void programFollowsLanguageVariable();

private:
    AppTranslations m_translations;
};

// Runs after every test function, so a language installed by one test is not what the next one
// starts from.
void TestTranslations::cleanup() { m_translations.load({}); }

// One row per translated language, named by its code; upToDateWithTheSources reuses this table.
void TestTranslations::everyEntryFinished_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : Languages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslations::everyEntryFinished()
{
    QFETCH(QString, language);
    const QList<TsMessage> messages = read_ts(ts_path(language));
    // An empty result means the file is missing, unreadable or has no messages, all of which fail
    // with the path as the message.
    QVERIFY2(!messages.isEmpty(), qPrintable(ts_path(language)));
    for (const TsMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // Any type attribute means lupdate still considers the entry not ready.
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" entry: ") + where));
        QVERIFY2(!m.translation.isEmpty(), qPrintable(QStringLiteral("empty: ") + where));
        // A lost or extra %1 shows the wrong value, or none, in that language only.
        QVERIFY2(placeholders(m.translation) == placeholders(m.source),
                 qPrintable(QStringLiteral("placeholders differ: ") + where));
    }
}

// Same language rows as everyEntryFinished.
void TestTranslations::upToDateWithTheSources_data() { everyEntryFinished_data(); }

void TestTranslations::upToDateWithTheSources()
{
    QFETCH(QString, language);
    // One source path per line; SkipEmptyParts drops empty lines, such as the one after a trailing
    // newline.
    QFile list(QStringLiteral(SKYLOOM_TR_SOURCES_FILE));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QStringList sources =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With no sources, lupdate would have nothing to scan.
    QVERIFY(!sources.isEmpty());

    // lupdate into a copy: texts new in the sources come in unfinished, removed ones go.
    QTemporaryDir dir;
    // Only this copy is updated; the checked-in file stays untouched, and the temporary directory
    // is removed when dir goes out of scope.
    const QString copy = dir.filePath(QStringLiteral("copy.ts"));
    QVERIFY(QFile::copy(ts_path(language), copy));
    QProcess lupdate;
    // Merged channels let readAll below return both stdout and stderr as the failure message.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Arguments in order: the include path, the options, every source file, then -ts naming the
    // copy as the file to update.
    lupdate.start(QStringLiteral(SKYLOOM_LUPDATE_PATH),
                  QStringList{QStringLiteral("-I"), QStringLiteral(SKYLOOM_SOURCE_DIR)} +
                      LupdateOptions + sources + QStringList{QStringLiteral("-ts"), copy});
    // waitForFinished returns false after two minutes, so a stuck lupdate fails the test instead
    // of hanging it.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    QStringList before, after, unfinished;
    for (const TsMessage &m : read_ts(ts_path(language)))
        before << m.key();
    for (const TsMessage &m : read_ts(copy)) {
        after << m.key();
        // Texts new in the sources come into the copy with a type attribute, so they are listed as
        // not translated yet.
        if (!m.type.isEmpty())
            unfinished << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(
        unfinished.isEmpty(),
        qPrintable(QStringLiteral("not translated yet (run the update_translations target): ") +
                   unfinished.join(QStringLiteral("; "))));
    // Sorted so that only the set of keys counts, not their order in the files; a text removed
    // from the sources leaves an extra key in before, which QCOMPARE reports.
    before.sort();
    after.sort();
    QCOMPARE(after, before);
}

// Each row gives the system's UI languages in preference order and the code pick_ui_language
// should return from Languages, where "" means stay in English. The first entry that is English or
// translated decides: "en-GB" before "de" gives "", and "nl-NL" before "fr-FR" gives "fr". Script
// and country parts are ignored in both the dash and the underscore form.
void TestTranslations::pickLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("expected");
    const QStringList de{QStringLiteral("de")};
    QTest::newRow("language alone") << de << "de";
    QTest::newRow("with script and country") << QStringList{"de-Latn-DE", "de-DE", "de"} << "de";
    QTest::newRow("another country") << QStringList{"es-MX"} << "es";
    QTest::newRow("underscore form") << QStringList{"fr_CA"} << "fr";
    QTest::newRow("untranslated first, then one") << QStringList{"nl-NL", "fr-FR"} << "fr";
    QTest::newRow("English first wins over a translation") << QStringList{"en-GB", "de"} << "";
    QTest::newRow("C locale") << QStringList{"C"} << "";
    QTest::newRow("nothing listed") << QStringList{} << "";
    QTest::newRow("none of them translated") << QStringList{"nl", "pt-BR"} << "";
}

void TestTranslations::pickLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, expected);
    QCOMPARE(pick_ui_language(uiLanguages, Languages), expected);
}

// Each row holds the tag given to load, the code load should return, the app's word for
// "Temperature" in context TMainForm, Qt's own "Cancel", and the QLocale language that install
// should make the default.
void TestTranslations::loadsTheEmbeddedTranslation_data()
{
    QTest::addColumn<QString>("uiLanguage");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("qtCancel");
    QTest::addColumn<QLocale::Language>("locale");
    QTest::newRow("German") << "de-DE"
                            << "de"
                            << "Temperatur"
                            << "Abbrechen" << QLocale::German;
    QTest::newRow("French") << "fr-FR"
                            << "fr"
                            << "Température"
                            << "Annuler" << QLocale::French;
    QTest::newRow("Spanish") << "es-ES"
                             << "es"
                             << "Temperatura"
                             << "Cancelar" << QLocale::Spanish;
}

void TestTranslations::loadsTheEmbeddedTranslation()
{
    QFETCH(QString, uiLanguage);
    QFETCH(QString, code);
    QFETCH(QString, temperature);
    QFETCH(QString, qtCancel);
    QFETCH(QLocale::Language, locale);
    // Fails if a language is embedded but missing from Languages, or the other way round.
    QCOMPARE(AppTranslations::available(), Languages);
    // load reduces the tag to the bare code, e.g. "de-DE" gives "de".
    QCOMPARE(m_translations.load({uiLanguage}), code);
    // The checks below rely on install, not on load alone.
    m_translations.install();
    QCOMPARE(ui_language(), code);
    QCOMPARE(QCoreApplication::translate("TMainForm", "Temperature"), temperature);
    // Qt's own texts, from Debian's qtbase translations.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    // install also makes the chosen language's locale the default QLocale.
    QCOMPARE(QLocale().language(), locale);
}

void TestTranslations::englishLoadsNothing()
{
    // German is installed first, so the test shows that a later English choice removes it, not
    // merely that nothing was ever added.
    QCOMPARE(m_translations.load({"de"}), QStringLiteral("de"));
    m_translations.install();
    // en-US comes first in the list, so English wins over de and load returns an empty code.
    QCOMPARE(m_translations.load({"en-US", "de"}), QString());
    m_translations.install();
    // With no translation installed, translate returns the source text unchanged.
    QCOMPARE(QCoreApplication::translate("TMainForm", "Temperature"),
             QStringLiteral("Temperature"));
    // The locale the program had before is back.
    QCOMPARE(QLocale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

// Each row gives a UI language, a number written as in the English source, and what
// localized_number should return. In the German rows the point becomes a comma, a bare fraction
// gains a leading zero (".02" gives "0,02") and the hyphen becomes a minus sign. English text
// stays as written, and labels that are not just a number, such as "25 (mm/h)" or a blank, pass
// through.
void TestTranslations::numbers_data()
{
    QTest::addColumn<QString>("uiLanguage");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("expected");
    // U+2212 MINUS SIGN, expected in place of the ASCII hyphen in the German and Spanish rows.
    const QString minus(QChar(0x2212));
    QTest::newRow("English negative") << "en"
                                      << "-12.5"
                                      << "-12.5";
    QTest::newRow("English bare fraction") << "en"
                                           << ".02"
                                           << ".02";
    QTest::newRow("German negative") << "de"
                                     << "-12.5" << minus + "12,5";
    QTest::newRow("German bare fraction") << "de"
                                          << ".02"
                                          << "0,02";
    QTest::newRow("German label with unit") << "de"
                                            << "25 (mm/h)"
                                            << "25 (mm/h)";
    QTest::newRow("French decimal") << "fr"
                                    << "0.1"
                                    << "0,1";
    QTest::newRow("Spanish negative whole") << "es"
                                            << "-40" << minus + "40";
    QTest::newRow("blank label") << "de"
                                 << " "
                                 << " ";
}

void TestTranslations::numbers()
{
    QFETCH(QString, uiLanguage);
    QFETCH(QString, english);
    QFETCH(QString, expected);
    // localized_number follows the installed language, so load and install come first.
    m_translations.load({uiLanguage});
    m_translations.install();
    QCOMPARE(localized_number(english), expected);
}

// LANGUAGE takes the colon-separated list form; each row gives the first line of --help and Qt's
// translated options heading. "fr:de" and "en:de" show that the first entry decides, and "es_ES"
// that the country part is dropped.
void TestTranslations::programFollowsLanguageVariable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("qtOptions");
    QTest::newRow("German") << "de"
                            << "Aufruf: skyloom [Optionen]"
                            << "Optionen:";
    QTest::newRow("French before German") << "fr:de"
                                          << "Utilisation : skyloom [options]"
                                          << "Options :";
    QTest::newRow("Spanish with country") << "es_ES"
                                          << "Uso: skyloom [opciones]"
                                          << "Opciones:";
    QTest::newRow("English before German") << "en:de"
                                           << "Usage: skyloom [options]"
                                           << "Options:";
}

void TestTranslations::programFollowsLanguageVariable()
{
    QFETCH(QString, language);
    QFETCH(QString, usage);
    QFETCH(QString, qtOptions);
    QProcess program;
    // LANG is set to C.UTF-8 and LC_ALL and LC_MESSAGES are removed, so the result does not depend
    // on the test machine's locale and only LANGUAGE names a language.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), language);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SKYLOOM_APP_PATH), {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    // The first line is compared with the usage line; the options heading must match one whole
    // line, and on failure the full output is shown.
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.value(0), usage);
    QVERIFY2(lines.contains(qtOptions), qPrintable(lines.join('\n')));
}

SKYLOOM_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"

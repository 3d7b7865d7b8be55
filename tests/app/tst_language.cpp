/*
 * Tests the program in other languages. Each test loads one language into the AppTranslations
 * member and installs it before building the fixture, so the window is made in that language.
 * cleanup loads an empty list after each test function, so the next row starts untranslated.
 * mainWindowInLanguage reads translated texts from the main window, the legend, the settings
 * window and the help page. nothingCutOff lays out the main, settings and help windows and reports
 * every text wider than the room it has.
 */
#include "common/testsupport.h"

#include "app/translations.h"
#include "app/windowfixture.h"
#include "help/helpform.h"
#include "help/htmlpanel.h"
#include "help/pagedom.h"
#include "legend/statusline.h"
#include "settings/settingsform.h"
#include "widgets/timebar.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {
// The width of the part of `w` that its ancestors up to `window` do not clip away at the
// sides: a button wider than its column is cut off by the column. (Scrolled out of sight
// above or below is no cut.)
int visible_width(const QWidget *w, const QWidget *window)
{
    // The span starts as the widget's own left and right in window coordinates and is narrowed by
    // each ancestor's span. For example, a button at x 100 and 200 wide, in a column at x 80 and
    // 180 wide, keeps 100 to min(300, 260) = 260, so 160 is visible.
    int left = w->mapTo(window, QPoint()).x();
    int right = left + w->width();
    for (const QWidget *a = w->parentWidget(); a && a != window; a = a->parentWidget()) {
        const int x = a->mapTo(window, QPoint()).x();
        left = qMax(left, x);
        right = qMin(right, x + a->width());
    }
    // A widget wholly outside an ancestor would give a negative span, so it counts as 0.
    return qMax(0, right - left);
}

// Every shown label, button and group box title of `window` whose text is wider than the
// room it has.
QStringList cut_off_texts(QWidget *window)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        int needed = 0;
        // Word-wrapped labels are skipped, since they break their text over lines rather than
        // losing it at the side. A group box's title is measured by its minimum size hint.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap()) {
            text = label->text();
            needed = label->sizeHint().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            text = button->text();
            needed = button->sizeHint().width();
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            text = group->title();
            needed = group->minimumSizeHint().width();
        }
        // The room is the smaller of the widget's own width and its unclipped width. That catches
        // both a widget squeezed below its hint and one cut by a narrower column.
        const int room = qMin(w->width(), visible_width(w, window));
        // A widget with no text, or with only spaces, is never reported, whatever its width.
        if (!text.trimmed().isEmpty() && needed > room)
            cut << QStringLiteral("%1 \"%2\" needs %3, has %4")
                       .arg(w->objectName(), text)
                       .arg(needed)
                       .arg(room);
    }
    return cut;
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void mainWindowInLanguage_data();
    void mainWindowInLanguage();
    void nothingCutOff_data();
    void nothingCutOff();

private:
    AppTranslations m_translations;
};

// Loading an empty list puts the untranslated texts back after each test.
void TestLanguage::cleanup() { m_translations.load({}); }

void TestLanguage::mainWindowInLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("temperatureButton");
    QTest::addColumn<QString>("rainCaption");
    QTest::addColumn<QString>("statusTitle");
    QTest::addColumn<QString>("windSpeedGroup");
    QTest::addColumn<QString>("helpHeading");
    QTest::addColumn<QString>("version");
    // clang-format off
    QTest::newRow("German") << "de" << "Temperatur" << "Regen" << "Temperaturen weltweit"
                            << "Windgeschwindigkeit" << "Skyloom-Hilfe" << "Version: ";
    QTest::newRow("French") << "fr" << "Température" << "Pluie" << "Températures mondiales"
                            << "Vitesse du vent" << "Aide de Skyloom" << "Version : ";
    QTest::newRow("Spanish") << "es" << "Temperatura" << "Lluvia" << "Temperaturas globales"
                             << "Velocidad del viento" << "Ayuda de Skyloom" << "Versión: ";
    // The untranslated program, as the other suites expect it.
    QTest::newRow("English") << "en" << "Temperature" << "Rain" << "Global Temps"
                             << "Wind Speed" << "Skyloom Help" << "Version: ";
    // clang-format on
}

void TestLanguage::mainWindowInLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, temperatureButton);
    QFETCH(QString, rainCaption);
    QFETCH(QString, statusTitle);
    QFETCH(QString, windSpeedGroup);
    QFETCH(QString, helpHeading);
    QFETCH(QString, version);
    // The language must be loaded and installed before the fixture builds the window, so every
    // text is made in that language.
    m_translations.load({language});
    m_translations.install();

    WindowFixture f(false);
    TMainForm &form = *f.form;
    QCOMPARE(form.buttonForView(View::Temperature)->text(), temperatureButton);
    QCOMPARE(form.legendBars().RainCaption->text(), rainCaption);
    f.choose(View::Temperature);
    form.ShowView(View::Temperature);
    QCOMPARE(f.status().section('\n', 0, 0), statusTitle);
    // The legend's numbers in the language's own minus.
    const QList<QLabel *> &temperatures = form.legendBars().TemperatureLabels;
    // Label 6 is the zero and label 0 the coldest value. Every language but English writes the
    // minus as U+2212.
    QCOMPARE(temperatures.at(6)->text(), QStringLiteral("0°C"));
    const QString minus =
        language == QLatin1String("en") ? QStringLiteral("-") : QString(QChar(0x2212));
    QCOMPARE(temperatures.at(0)->text(), minus + QStringLiteral("60"));
    QCOMPARE(form.settingsForm()->findChild<QGroupBox *>("SpeedGroupBox")->title(), windSpeedGroup);
    // The help page in the language, and its version line.
    const HtmlPanel *panel = form.helpForm()->findChild<HtmlPanel *>("HtPanel1");
    QCOMPARE(panel->page()
                 .documentElement()
                 .firstChildElement("body")
                 .elementsByTagName("h1")
                 .at(0)
                 .toElement()
                 .text(),
             helpHeading);
    // The version line must begin with the language's own prefix; French puts a space before the
    // colon.
    QVERIFY(element_by_id(panel->page(), "version").text().startsWith(version));
}

void TestLanguage::nothingCutOff_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    for (const char *language : {"de", "fr", "es", "en"}) {
        // Each language runs at 1000 x 700, named "panel", and at 640 x 640, named "drawer".
        QTest::addRow("%s, panel", language) << QString(language) << QSize(1000, 700);
        QTest::addRow("%s, drawer", language) << QString(language) << QSize(640, 640);
    }
}

void TestLanguage::nothingCutOff()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    m_translations.load({language});
    m_translations.install();

    WindowFixture f(false);
    TMainForm &form = *f.form;
    form.resize(size);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.DrawerButtonClick();
    // A slid-in drawer comes in with an animation.
    QTest::qWait(600);
    for (ViewKind kind : {View::Temperature, View::RainSnow, View::Wind, View::ClimateChange}) {
        form.ShowView(kind);
        // A short wait after each view change lets the new layout settle before any width is
        // measured.
        QTest::qWait(20);
        const QStringList cut = cut_off_texts(&form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    // The settings and help windows are checked the same way: each is shown and exposed first,
    // then closed before the next.
    TSettingsForm *settings = form.settingsForm();
    settings->show();
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QStringList cut = cut_off_texts(settings);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    settings->close();

    THelpForm *help = form.helpForm();
    help->show();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    cut = cut_off_texts(help);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    help->close();
}

SKYLOOM_TEST_MAIN(TestLanguage)
#include "tst_language.moc"

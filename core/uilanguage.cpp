#include "core/uilanguage.h"

#include <QCoreApplication>

namespace {
QString &current_language()
{
    static QString language;
    return language;
}
// The default locale from before the first translation, back when English returns.
QLocale &untranslated_locale()
{
    static QLocale locale;
    return locale;
}
} // namespace

QString ui_language() { return current_language(); }

void set_ui_language(const QString &language)
{
    const bool wasTranslated = !current_language().isEmpty();
    if (!wasTranslated)
        untranslated_locale() = QLocale();
    current_language() = language;
    if (language.isEmpty()) {
        if (wasTranslated)
            QLocale::setDefault(untranslated_locale());
        return;
    }
    // The language's own formats, in the user's region where it has them. Not the system
    // locale itself: with LANGUAGE=de under LANG=C it calls itself German but keeps C's
    // formats, "13 Dec 2026" and "0.5" in a German window.
    const QLocale own = QLocale::system();
    const QLocale wanted(language);
    QLocale::setDefault(QLocale(wanted.language(), own.territory()));
}

QString pick_ui_language(const QStringList &uiLanguages, const QStringList &available)
{
    for (const QString &name : uiLanguages) {
        // "de-DE", "de_AT" and "de" all ask for German; "C" is the untranslated program.
        const QString code =
            name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (code == QLatin1String("en") || code == QLatin1String("c"))
            return {};
        if (available.contains(code))
            return code;
    }
    return {};
}

QString localized_number(const QString &english)
{
    if (ui_language().isEmpty())
        return english;
    const QLocale locale;
    //: The sign before a negative number in the legends and the readout; typographically
    //: usually the minus sign U+2212 rather than the hyphen.
    const QString minus = QCoreApplication::translate("Numbers", "-");
    QString text;
    for (const QChar c : english) {
        if (c == QLatin1Char('-'))
            text += minus;
        else if (c == QLatin1Char('.'))
            text += (text.isEmpty() || !text.back().isDigit() ? QStringLiteral("0") : QString()) +
                    locale.decimalPoint();
        else
            text += c;
    }
    return text;
}

QString localized_number(double value, int decimals)
{
    return localized_number(QString::number(value, 'f', decimals));
}

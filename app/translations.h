#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

// The program's translations, embedded under :/i18n, and Qt's own beside them.
class AppTranslations
{
public:
    // The languages the program has a translation of, by code.
    static QStringList available();

    // Loads the translation of the first of `uiLanguages` (best first) that has one and
    // makes it the program's language; English, first or as none of them, loads nothing.
    // Returns the language code, empty for English.
    QString load(const QStringList &uiLanguages);
    // Hands what load() found to the running application; again after a new one is made.
    void install();
    void remove();

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_loaded = false;
    bool m_qtLoaded = false;
};

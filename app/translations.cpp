/*
 * Finds the program's translations under :/i18n, loads the one for the first preferred language
 * that has one, and loads Qt's own catalogue for the same language beside it. load() takes back
 * what was installed before, then install() hands the loaded translators to the running
 * application.
 */
#include "app/translations.h"

#include "core/uilanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {
const QString Prefix = QStringLiteral("skyloom_");
const QString Folder = QStringLiteral(":/i18n");
} // namespace

QStringList AppTranslations::available()
{
    QStringList codes;
    for (const QString &file : QDir(Folder).entryList({Prefix + QStringLiteral("*.qm")}))
        codes << file.mid(Prefix.size()).section(QLatin1Char('.'), 0, 0);
    return codes;
}

QString AppTranslations::load(const QStringList &uiLanguages)
{
    remove();
    const QString language = pick_ui_language(uiLanguages, available());
    // An empty pick or a failed load leaves m_loaded false, so the language is set to empty
    // (English).
    m_loaded = !language.isEmpty() && m_program.load(Prefix + language, Folder);
    // Qt's own texts (the file dialog, the message box buttons), where Debian ships them.
    m_qtLoaded = m_loaded && m_qt.load(QStringLiteral("qtbase_") + language,
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    set_ui_language(m_loaded ? language : QString());
    return ui_language();
}

void AppTranslations::install()
{
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
    if (m_loaded)
        QCoreApplication::installTranslator(&m_program);
}

void AppTranslations::remove()
{
    // Without an application instance, nothing can have been installed.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
}

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The language the program speaks: empty for its built-in English, else the code of the
// translation in use ("de"). Numbers shown to the user follow it.
QString ui_language();

// Makes `language` the program's language (empty: English). A translation also makes its
// locale the default one, so dates, day names and numbers read as that language writes them;
// the user's own locale is kept when it is of the same language (de_AT for German).
void set_ui_language(const QString &language);

// The first of the user's UI languages (best first, as QLocale::uiLanguages() lists them)
// that `available` has, as its code; empty when English, or nothing listed, comes first.
QString pick_ui_language(const QStringList &uiLanguages, const QStringList &available);

// A number written the English way ("-12.5", ".02") as the program's language writes it:
// its decimal sign, its minus, a leading 0 before a bare fraction. Unchanged in English.
QString localized_number(const QString &english);
// A number with `decimals` places (no grouping), as localized_number writes it.
QString localized_number(double value, int decimals = 0);

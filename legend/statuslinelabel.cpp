/*
 * Turns the texts built in statusline into what the window's label shows, and every show_ method
 * writes through set_status. The error and the refresh problem are stored apart from the label:
 * the error appears only when show_status_error is called, while the refresh problem goes straight
 * into the tool tip. Dates use the default QLocale at the moment of each call.
 */
#include "legend/statuslinelabel.h"

#include "legend/statusline.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>

void StatusLine::set_status(const QString &text)
{
    // QLabel breaks lines at '\n' only.
    m_label->setText(QString(text).replace(StatusLineBreak, QLatin1Char('\n')));
}

void StatusLine::show_status_error()
{
    // With no error set, the label keeps whatever it showed before.
    if (!m_error.isEmpty())
        set_status(m_error);
}

void StatusLine::show_clock_status(ViewKind kind, MapSourceKind source, bool utc,
                                   DateTimeDays utcStamp, const QDateTime &now)
{
    set_status(clock_status(kind, source, utc, utcStamp, now, QLocale()));
}

void StatusLine::show_file_date_status(ViewKind kind, MapSourceKind source,
                                       const QDateTime &written, bool utc)
{
    // An invalid date leaves the previous text in place.
    if (written.isValid())
        set_status(file_date_status(kind, source, written, utc, QLocale()));
}

void StatusLine::setReason(const QString &reason) { m_label->setToolTip(reason); }

void StatusLine::setRefreshProblem(const QString &problem)
{
    m_refreshProblem = problem;
    setReason(problem.isEmpty()
                  ? QString()
                  : QCoreApplication::translate("StatusLine", "The last refresh failed: ") +
                        problem);
}

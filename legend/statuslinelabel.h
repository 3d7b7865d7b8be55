#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"

#include <QDateTime>
#include <QString>

class QLabel;

// The status line at the top of the main window: the title and date of what the globe
// shows, or the error that stands in for them until another view is chosen.
class StatusLine
{
public:
    explicit StatusLine(QLabel *label)
        : m_label(label)
    {}

    QLabel *label() const { return m_label; }

    void set_status(const QString &text);
    void clear_status() { set_status(QString()); }

    // The error that the status line shows over the view's own text; empty for none.
    const QString &error() const { return m_error; }
    void setError(const QString &error) { m_error = error; }
    void show_status_error();
    void show_clock_status(ViewKind kind, MapSourceKind source, bool utc, DateTimeDays utcStamp,
                           const QDateTime &now);
    void show_file_date_status(ViewKind kind, MapSourceKind source, const QDateTime &written,
                               bool utc);
    // The words behind the line, shown as its tool tip.
    void setReason(const QString &reason);
    // Why the last refresh that nobody asked for failed, in the tool tip; empty for none.
    const QString &refreshProblem() const { return m_refreshProblem; }
    void setRefreshProblem(const QString &problem);

private:
    QLabel *m_label;
    QString m_error;
    QString m_refreshProblem;
};

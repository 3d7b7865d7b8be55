/*
 * Links forecast runs and frame numbers to run names, download addresses and offset texts.
 * run_frame_of reads a run's start hour and frame number back from the frame dates the downloader
 * uses. frameAt and forecast_frame_url go the other way, from a run and a time to a frame and its
 * address.
 */
#include "maps/forecast.h"

#include "maps/frameurls.h"

#include <QtMath>

QString ForecastRun::name() const
{
    return start.toUTC().toString(QStringLiteral("yyyy-MM-dd-HH")) + QLatin1Char('z');
}

int ForecastRun::frameAt(const QDateTime &valid) const
{
    const double frames = double(start.secsTo(valid)) / (FrameHours * 3600.0);
    // Rounded to the nearest frame and clamped, so a time before the run gives frame 0.
    return qBound(0, qRound(frames), MaxForecastFrames - 1);
}

RunFrame run_frame_of(MapSourceKind source, const QDateTime &stampUtc)
{
    // The same dates the downloader puts in its frame addresses.
    FrameDate date;
    if (source == Source::TodayFrame)
        date = today_frame_date(stampUtc);
    else if (source == Source::PreviousFrame)
        date = yesterday_frame_date(stampUtc);
    else
        return {};
    const QDate day(date.FrameYear.toInt(), date.FrameMonth.toInt(), date.FrameDay.toInt());
    const int hour = date.FrameRun.left(2).toInt();
    return {ForecastRun{QDateTime(day, QTime(hour, 0), Qt::UTC)}, date.FrameNumber.toInt()};
}

QString forecast_frame_url(const QString &server, ViewKind kind, const ForecastRun &run, int frame)
{
    return get_frame_url(server, kind, run_frame_date(run.start, frame));
}

QString forecast_offset_text(const QDateTime &valid, const QDateTime &now)
{
    // For example, 90 minutes ahead gives 1.5, which rounds to 2 and reads "+2 h". Negative
    // offsets use the minus sign U+2212.
    const qint64 hours = qRound64(double(now.secsTo(valid)) / 3600.0);
    if (hours > 0)
        return QStringLiteral("+%1 h").arg(hours);
    if (hours < 0)
        return QString(QChar(0x2212)) + QStringLiteral("%1 h").arg(-hours);
    return QStringLiteral("0 h");
}

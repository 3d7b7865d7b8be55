#include "legend/statusline.h"

#include "legend/dateformat.h"
#include "maps/forecast.h"

#include <QCoreApplication>

namespace {
QString two_lines(ViewKind kind, const QString &second)
{
    return view_title(kind) + StatusLineBreak + second;
}

// An instant as "m/d/yyyy hh:nn UTC", or locally as "m/d/yyyy hh:nn AM".
QString instant_text(const QDateTime &instant, bool utc, const QLocale &locale)
{
    if (utc)
        return format_month_day_year_time(instant.toUTC(), locale, false) + QLatin1String(" UTC");
    return format_month_day_year_time(instant.toLocalTime(), locale, true);
}
} // namespace

QString view_title(ViewKind kind)
{
    switch (kind) {
    case View::Temperature:
        return QCoreApplication::translate("StatusLine", "Global Temps");
    case View::RainSnow:
        return QCoreApplication::translate("StatusLine", "Global Rain/Snow");
    case View::Wind:
        return QCoreApplication::translate("StatusLine", "Global Wind/Pressure");
    case View::ClimateChange:
        //: The status line title of the temperature anomaly view.
        return QCoreApplication::translate("StatusLine", "Climate Change");
    case View::Pressure:
        return QCoreApplication::translate("StatusLine", "Global Pressure");
    case View::DayNight:
        return QCoreApplication::translate("StatusLine", "Day / Night");
    default:
        return {};
    }
}

QString source_marker(MapSourceKind source)
{
    switch (source) {
    case Source::PreviousFrame:
        return QStringLiteral(".");
    case Source::StaticMap:
        return QStringLiteral(",");
    case Source::Cache:
        return QStringLiteral("..");
    default:
        return {};
    }
}

QString utc_clock_status(ViewKind kind, MapSourceKind source, DateTimeDays utcStamp,
                         const QLocale &locale)
{
    return two_lines(kind, format_month_day_year_time(from_days(utcStamp), locale, false) +
                               QLatin1String(" UTC") + source_marker(source));
}

QString local_clock_status(ViewKind kind, MapSourceKind source, const QDateTime &now,
                           const QLocale &locale)
{
    return two_lines(kind, format_date_time_c(now.toLocalTime(), locale) + source_marker(source));
}

QString clock_status(ViewKind kind, MapSourceKind source, bool utc, DateTimeDays utcStamp,
                     const QDateTime &now, const QLocale &locale)
{
    return utc ? utc_clock_status(kind, source, utcStamp, locale)
               : local_clock_status(kind, source, now, locale);
}

QString file_date_status(ViewKind kind, MapSourceKind source, const QDateTime &written, bool utc,
                         const QLocale &locale)
{
    // The file's own instant: right in the repeated hour at the end of daylight saving too.
    return two_lines(kind, instant_text(written, utc, locale) + source_marker(source));
}

QString forecast_frame_status(ViewKind kind, const QDateTime &valid, const QDateTime &now, bool utc,
                              const QLocale &locale)
{
    return two_lines(kind, instant_text(valid, utc, locale) + QLatin1String(" (") +
                               forecast_offset_text(valid, now) + QLatin1Char(')'));
}

QString globe_description(ViewKind shown, const QString &viewName, DateTimeDays mapStamp,
                          const QDateTime &now, const QString &refreshProblem,
                          const QString &forecastOffset)
{
    const QString time = QStringLiteral("yyyy-MM-dd HH:mm 'UTC'");
    if (!View::isMap(shown))
        //: What a screen reader says of the globe: %1 the view's button text, %2 the time now.
        return QCoreApplication::translate("StatusLine", "Globe showing %1 at %2")
            .arg(viewName, now.toUTC().toString(time));
    //: What a screen reader says of the globe: %1 the view's button text, %2 the map's date.
    QString description =
        QCoreApplication::translate("StatusLine", "Globe showing the %1 map of %2")
            .arg(viewName, from_days(mapStamp).toString(time));
    if (!forecastOffset.isEmpty())
        //: Added to "Globe showing the %1 map of %2": how far the forecast frame is from now.
        description +=
            QCoreApplication::translate("StatusLine", " (forecast, %1)").arg(forecastOffset);
    if (!refreshProblem.isEmpty())
        description += QCoreApplication::translate("StatusLine", ". The last refresh failed: ") +
                       refreshProblem;
    return description;
}

/*
 * Builds the addresses of map images on the server: dated frame URLs under one folder per view,
 * and fixed static URLs. A FrameDate holds the already formatted year, month, day, run folder and
 * frame number. today_frame_date and yesterday_frame_date fill it from a UTC instant, with the 00z
 * or 18z run and the hour bucket as the frame number; run_frame_date fills it from a run start and
 * an explicit frame. get_frame_url then joins a view's folder with those parts.
 */
#include "maps/frameurls.h"

namespace {
// Pads to at least two digits: 7 gives "07", 12 stays "12".
QString two_digits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

FrameDate frame_date(const QDateTime &utc, const QString &run, int bucketHour)
{
    const QDate d = utc.date();
    return {QString::number(d.year()), two_digits(d.month()), two_digits(d.day()), run,
            two_digits(hour_bucket(bucketHour))};
}
} // namespace

int hour_bucket(int utcHour)
{
    if (utcHour <= 6)
        return 0;
    if (utcHour <= 12)
        return 1;
    if (utcHour <= 18)
        return 2;
    return 3;
}

FrameDate run_frame_date(const QDateTime &runStart, int frame)
{
    const QDateTime t = runStart.toUTC();
    const QDate d = t.date();
    return {QString::number(d.year()), two_digits(d.month()), two_digits(d.day()),
            two_digits(t.time().hour()) + QLatin1String("z/"), two_digits(frame)};
}

FrameDate today_frame_date(const QDateTime &utc)
{
    const QDateTime t = utc.toUTC();
    return frame_date(t, QStringLiteral("00z/"), t.time().hour());
}

FrameDate yesterday_frame_date(const QDateTime &utc)
{
    // The date and the bucket both come from the instant a day earlier, so at 03:00 UTC the date
    // is the previous day's and the bucket is 0.
    const QDateTime y = utc.toUTC().addSecs(-24 * 3600);
    return frame_date(y, QStringLiteral("18z/"), y.time().hour());
}

QStringList frame_prefixes(const QString &server)
{
    return {server + QLatin1String("/wx_frames/gfs/world-wt/t2/"),
            server + QLatin1String("/wx_frames/gfs/world-wt/prcp-tcld-topo/"),
            server + QLatin1String("/wx_frames/gfs/world-wt/ws10-mslp/"),
            server + QLatin1String("/wx_frames/gfs/world-wt/t2anom/")};
}

QString get_frame_url(const QString &server, ViewKind kind, const FrameDate &f)
{
    if (kind < View::Temperature || kind > View::ClimateChange)
        return {};
    // The kind indexes the prefix list directly. A run folder "00z/" with the number "07" ends the
    // URL in "-00z/07.png", so the run is a folder and the frame its file.
    return frame_prefixes(server).at(kind) + f.FrameYear + QLatin1Char('-') + f.FrameMonth +
           QLatin1Char('-') + f.FrameDay + QLatin1Char('-') + f.FrameRun + f.FrameNumber +
           QLatin1String(".png");
}

QString get_static_url(const QString &server, ViewKind kind)
{
    static const char *const paths[] = {
        "/wx/todays-weather/maps/gfs_world-wt_t2_d1.png",
        "/wx/todays-weather/maps/gfs_world-wt_prcp-tcld-topo_d1.png",
        "/wx/todays-weather/maps/gfs_world-wt_ws10_d1.png",
        "/wx/todays-weather/maps/gfs_world-wt_t2anom_d1.png",
        "/wx/todays-weather/maps/gfs_world-wt_mslp_d1.png",
    };
    if (!View::isMap(kind))
        return {};
    // The kind indexes the path table directly, and the isMap check above is what limits it.
    return server + QLatin1String(paths[kind]);
}

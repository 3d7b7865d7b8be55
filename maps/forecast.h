#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"

#include <QDateTime>
#include <QString>

// Frames of a model run come every six hours from the run's start; the server keeps up to
// sixteen days of them.
inline constexpr int FrameHours = 6;
inline constexpr int MaxForecastFrames = 64;

// One model run of the map server: its start, 00z or 18z.
struct ForecastRun
{
    QDateTime start; // UTC; invalid for a map that has no run (the static map)

    bool isValid() const { return start.isValid(); }
    // "2023-09-22-00z", as the run's folder is named on the server and in the cache.
    QString name() const;
    QDateTime validTime(int frame) const { return start.addSecs(qint64(frame) * FrameHours * 3600); }
    // The frame nearest to an instant, within 0..MaxForecastFrames-1.
    int frameAt(const QDateTime &valid) const;
    bool operator==(const ForecastRun &other) const { return start == other.start; }
};

// The run a map of that source came from, and the frame of it that the program asks for at
// the map's stamp (the same that the downloader asks for). The static map and a map of
// unknown origin have none.
struct RunFrame
{
    ForecastRun run;
    int frame = 0;
};
RunFrame run_frame_of(MapSourceKind source, const QDateTime &stampUtc);

// The address of one frame of a run.
QString forecast_frame_url(const QString &server, ViewKind kind, const ForecastRun &run, int frame);

// "+30 h", "−6 h", "0 h": how far a frame's valid time lies from now, in whole hours.
QString forecast_offset_text(const QDateTime &valid, const QDateTime &now);

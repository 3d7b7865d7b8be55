#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"
#include "maps/forecast.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class MapDownloader;
struct FrameResult;
template <typename Receiver> class PoolMailbox;

// The frames of the model run that the shown map came from: stepping through them, playing
// them, and keeping them as stretched PNGs under the data folder
// (frames/<view>/<run>/<NN>.png; a run's frames never change once published). The "Now" frame
// is the map the map service shows; every other frame comes from the disk or the server,
// lazily, a few ahead while playing. At most MemoryFrames decoded frames stay in memory.
class ForecastTimeline : public QObject
{
    Q_OBJECT

public:
    static constexpr int MemoryFrames = 16;
    static constexpr int MaxInFlight = 3;
    static constexpr int LoopPauseMs = 1500;
    static constexpr int DefaultFramesPerSecond = 2;
    // A shown frame's neighbours are read from the disk this long after it, when kept there.
    static constexpr int WarmDelayMs = 150;

    enum class FrameState { Unknown, Loading, Loaded, Failed, Missing };

    ForecastTimeline(const Clock &clock, MapDownloader &downloader, QString dataDir,
                     QObject *parent = nullptr);
    ~ForecastTimeline() override;

    // A map view's "Now" map came; source and stamp tell its run. A frame that the user had
    // stepped to stays at its valid time, in this view's run.
    void setNowMap(ViewKind kind, MapSourceKind source, const QDateTime &stampUtc,
                   const QImage &image);
    // No timeline (Day/Night, the static map): the bar is disabled.
    void clear();

    bool isAvailable() const { return m_run.isValid(); }
    ViewKind view() const { return m_kind; }
    const ForecastRun &run() const { return m_run; }
    // Frames on the slider: up to the first that the server does not have, at most 64.
    int frameCount() const { return m_end; }
    int current() const { return m_current; }
    // The frame the user wants; it differs from current() while that frame is on its way.
    int target() const { return m_target; }
    int nowFrame() const { return m_now; }
    bool atNow() const { return m_current == m_now; }
    QDateTime validTime(int frame) const { return m_run.validTime(frame); }
    FrameState state(int frame) const;
    // Why a frame failed, for its tool tip.
    QString failure(int frame) const;
    // On disk or in memory: steps to it need no download.
    bool isKept(int frame) const;
    // Decoded in memory: a step to it needs neither the disk nor the server.
    bool isDecoded(int frame) const;
    int framesInMemory() const { return int(m_memory.size()); }

    void step(int delta);
    void goTo(int frame);
    void goToNow() { goTo(m_now); }
    void play();
    void pause();
    void togglePlay() { m_playing ? pause() : play(); }
    bool isPlaying() const { return m_playing; }
    // Playing, but waiting for frames that are not loaded yet.
    bool isBuffering() const { return m_buffering; }
    int framesPerSecond() const { return m_fps; }
    void setFramesPerSecond(int fps);
    bool isBusy() const;

    QString frameFile(int frame) const;

signals:
    // A frame goes on the globe: the Now map's image, or a frame of the run.
    void frameShown(const QImage &image, int frame);
    // Something the time bar shows changed: frames, current, playing, buffering.
    void changed();
    // A frame the user stepped to could not come; the globe keeps what it shows.
    void frameFailed(int frame, const QString &reason);

private:
    struct Frame
    {
        FrameState state = FrameState::Unknown;
        bool onDisk = false;
        QString failure;
    };
    struct Decoded
    {
        int frame;
        QImage image;
    };

    void reset(ViewKind kind, const ForecastRun &run, int nowFrame);
    const QImage *inMemory(int frame);
    void remember(int frame, const QImage &image);
    // Starts bringing a frame into memory; false when it cannot come (missing, failed
    // while playing, at the limit of frames in flight).
    bool load(int frame);
    void loaded(int frame, const QImage &image, quint64 generation);
    void fetched(const FrameResult &result);
    void show(int frame, const QImage &image);
    // The wanted frame cannot come: back to the shown one.
    void abandonTarget();
    void tick();
    void preload();
    void warmNeighbours();
    int nextPlayable(int from) const;
    int inFlight() const;
    void scheduleTick();
    void removeOlderRuns();

    const Clock &m_clock;
    MapDownloader &m_downloader;
    QString m_dataDir;
    std::shared_ptr<PoolMailbox<ForecastTimeline>> m_mailbox;
    ViewKind m_kind = View::Temperature;
    ForecastRun m_run;
    std::vector<Frame> m_frames;
    // The run whose older runs were last removed, per view.
    std::map<ViewKind, QString> m_cleanedRuns;
    // Most recently used first.
    std::list<Decoded> m_memory;
    int m_end = 0;
    int m_now = 0;
    int m_current = 0;
    // Where the user wants to be: shown as soon as it is loaded.
    int m_target = 0;
    int m_reads = 0;
    quint64 m_generation = 0;
    bool m_playing = false;
    bool m_buffering = false;
    int m_fps = DefaultFramesPerSecond;
    QTimer m_tick;
    QTimer m_warm;
};

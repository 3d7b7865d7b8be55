#include "maps/timeline.h"

#include "core/handoff.h"
#include "core/poolmailbox.h"
#include "maps/mapcache.h"
#include "maps/mapdownloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

namespace {
QString frame_folder(const QString &dataDir, ViewKind kind)
{
    return dataDir + QLatin1String("frames/") + QLatin1String(view_slug(kind));
}
} // namespace

ForecastTimeline::ForecastTimeline(const Clock &clock, MapDownloader &downloader, QString dataDir,
                                   QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_downloader(downloader)
    , m_dataDir(std::move(dataDir))
    , m_mailbox(std::make_shared<PoolMailbox<ForecastTimeline>>(this))
{
    connect(&m_downloader, &MapDownloader::frameFetched, this, &ForecastTimeline::fetched);
    m_tick.setSingleShot(true);
    connect(&m_tick, &QTimer::timeout, this, &ForecastTimeline::tick);
    m_warm.setSingleShot(true);
    m_warm.setInterval(WarmDelayMs);
    connect(&m_warm, &QTimer::timeout, this, &ForecastTimeline::warmNeighbours);
}

// Reads and saves on the pool finish without the timeline; nothing they post arrives.
ForecastTimeline::~ForecastTimeline() { m_mailbox->close(); }

QString ForecastTimeline::frameFile(int frame) const
{
    return frame_folder(m_dataDir, m_kind) + QLatin1Char('/') + m_run.name() + QLatin1Char('/') +
           QStringLiteral("%1.png").arg(frame, 2, 10, QLatin1Char('0'));
}

ForecastTimeline::FrameState ForecastTimeline::state(int frame) const
{
    if (frame < 0 || frame >= int(m_frames.size()))
        return FrameState::Missing;
    return m_frames[frame].state;
}

QString ForecastTimeline::failure(int frame) const
{
    return state(frame) == FrameState::Failed ? m_frames[frame].failure : QString();
}

bool ForecastTimeline::isDecoded(int frame) const
{
    return std::any_of(m_memory.begin(), m_memory.end(),
                       [frame](const Decoded &d) { return d.frame == frame; });
}

bool ForecastTimeline::isKept(int frame) const
{
    if (frame < 0 || frame >= int(m_frames.size()))
        return false;
    return m_frames[frame].onDisk || isDecoded(frame);
}

bool ForecastTimeline::isBusy() const
{
    return m_reads > 0 || m_downloader.framesInFlight() > 0 || m_warm.isActive();
}

void ForecastTimeline::reset(ViewKind kind, const ForecastRun &run, int nowFrame)
{
    ++m_generation;
    m_downloader.cancelFrames();
    m_reads = 0;
    m_kind = kind;
    m_run = run;
    m_memory.clear();
    m_frames.assign(MaxForecastFrames, Frame{});
    m_end = MaxForecastFrames;
    m_now = m_current = m_target = nowFrame;
    m_buffering = false;
    // What an earlier start kept plays without the server. A folder listing is small.
    const QDir folder(QFileInfo(frameFile(0)).path());
    // System too: a frame file need not be a plain file (a pipe, a device) to be read.
    const QStringList files =
        folder.entryList({QStringLiteral("??.png")}, QDir::Files | QDir::System);
    for (const QString &name : files) {
        bool ok = false;
        const int frame = name.left(2).toInt(&ok);
        if (ok && frame >= 0 && frame < MaxForecastFrames) {
            m_frames[frame].onDisk = true;
            m_frames[frame].state = FrameState::Loaded;
        }
    }
    // Once per run and view, not at every switch between views.
    QString &cleaned = m_cleanedRuns[kind];
    if (cleaned != run.name()) {
        cleaned = run.name();
        removeOlderRuns();
    }
}

void ForecastTimeline::removeOlderRuns()
{
    // A newer run replaces the older one, frame for frame.
    QThreadPool::globalInstance()->start(
        hand_over([folder = frame_folder(m_dataDir, m_kind), keep = m_run.name()] {
            const QDir views(folder);
            for (const QString &run : views.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (run < keep)
                    QDir(views.filePath(run)).removeRecursively();
        }));
}

void ForecastTimeline::setNowMap(ViewKind kind, MapSourceKind source, const QDateTime &stampUtc,
                                 const QImage &image)
{
    std::optional<QDateTime> kept;
    if (isAvailable() && m_target != m_now)
        kept = validTime(m_target);
    const RunFrame runFrame = run_frame_of(source, stampUtc);
    // The pressure view has no frames on the server.
    const bool hasFrames = kind >= View::Temperature && kind <= View::ClimateChange;
    if (!runFrame.run.isValid() || image.isNull() || !hasFrames) {
        clear();
        return;
    }
    if (kind != m_kind || !(runFrame.run == m_run) || m_frames.empty())
        reset(kind, runFrame.run, runFrame.frame);
    m_now = runFrame.frame;
    m_frames[m_now].state = FrameState::Loaded;
    remember(m_now, image);
    m_current = m_target = m_now;
    emit changed();
    if (kept) {
        const int frame = m_run.frameAt(*kept);
        // Until the kept frame comes, the globe shows what the bar and the status line say.
        if (frame == m_now || !isDecoded(frame))
            emit frameShown(image, m_now);
        goTo(frame);
    } else {
        m_warm.start();
    }
    // A reset while playback waited for a frame stopped its clock.
    if (m_playing && !m_buffering && !m_tick.isActive())
        scheduleTick();
}

void ForecastTimeline::clear()
{
    pause();
    m_warm.stop();
    ++m_generation;
    m_downloader.cancelFrames();
    m_reads = 0;
    m_run = ForecastRun{};
    m_memory.clear();
    m_frames.clear();
    m_end = m_now = m_current = m_target = 0;
    emit changed();
}

const QImage *ForecastTimeline::inMemory(int frame)
{
    const auto it = std::find_if(m_memory.begin(), m_memory.end(),
                                 [frame](const Decoded &d) { return d.frame == frame; });
    if (it == m_memory.end())
        return nullptr;
    m_memory.splice(m_memory.begin(), m_memory, it);
    return &m_memory.front().image;
}

void ForecastTimeline::remember(int frame, const QImage &image)
{
    m_memory.remove_if([frame](const Decoded &d) { return d.frame == frame; });
    m_memory.push_front(Decoded{frame, image});
    // The least recently used go; the disk has them. The "Now" map stays, so that "Now" is
    // always at once.
    while (int(m_memory.size()) > MemoryFrames) {
        auto victim = std::prev(m_memory.end());
        if (victim->frame == m_now && m_memory.size() > 1)
            victim = std::prev(victim);
        m_memory.erase(victim);
    }
}

int ForecastTimeline::inFlight() const { return m_reads + m_downloader.framesInFlight(); }

bool ForecastTimeline::load(int frame)
{
    if (frame < 0 || frame >= m_end)
        return false;
    Frame &f = m_frames[frame];
    if (f.state == FrameState::Missing || f.state == FrameState::Loading)
        return f.state == FrameState::Loading;
    if (isDecoded(frame))
        return true;
    if (f.onDisk) {
        ++m_reads;
        f.state = FrameState::Loading;
        QThreadPool::globalInstance()->start(
            hand_over([mailbox = m_mailbox, path = frameFile(frame), frame, g = m_generation] {
                mailbox->post([frame, g, image = load_cache_file(path)](ForecastTimeline &t) {
                    t.loaded(frame, image, g);
                });
            }));
        return true;
    }
    if (!m_downloader.fetchFrame(FrameRequest{m_kind, m_run, frame}))
        return false;
    f.state = FrameState::Loading;
    return true;
}

void ForecastTimeline::loaded(int frame, const QImage &image, quint64 generation)
{
    if (generation != m_generation)
        return;
    --m_reads;
    Frame &f = m_frames[frame];
    if (image.isNull()) {
        // A damaged file is gone: the server has the frame again.
        f.onDisk = false;
        f.state = FrameState::Unknown;
        if (frame == m_target)
            load(frame);
        emit changed();
        return;
    }
    f.state = FrameState::Loaded;
    remember(frame, image);
    if (frame == m_target && frame != m_current)
        show(frame, image);
    else
        emit changed();
    preload();
}

void ForecastTimeline::fetched(const FrameResult &result)
{
    const FrameRequest &r = result.request;
    if (r.kind != m_kind || !(r.run == m_run) || r.frame >= int(m_frames.size()))
        return;
    const int frame = r.frame;
    Frame &f = m_frames[frame];
    switch (result.outcome) {
    case FrameResult::Fetched: {
        f.state = FrameState::Loaded;
        f.failure.clear();
        remember(frame, result.texture);
        // Kept for the next start; a frame never replaces a good file with a bad one, since
        // only a decoded map gets here.
        QThreadPool::globalInstance()->start(
            hand_over([mailbox = m_mailbox, path = frameFile(frame), png = result.png, frame,
                       g = m_generation, written = m_clock.nowUtc()] {
                QDir().mkpath(QFileInfo(path).path());
                const bool saved = write_cache_file(path, png, written).isEmpty();
                mailbox->post([frame, g, saved](ForecastTimeline &t) {
                    if (g == t.m_generation && saved)
                        t.m_frames[frame].onDisk = true;
                });
            }));
        if (frame == m_target && frame != m_current) {
            show(frame, result.texture);
            preload();
            return;
        }
        break;
    }
    case FrameResult::Missing:
        f.state = FrameState::Missing;
        // The first frame missing after "Now" ends the run; one before it is only a gap.
        if (frame > m_now)
            m_end = std::min(m_end, frame);
        if (frame == m_target || m_target >= m_end)
            abandonTarget();
        break;
    case FrameResult::Failed:
        f.state = FrameState::Failed;
        f.failure = result.error;
        if (frame == m_target && frame != m_current) {
            abandonTarget();
            // Playback skips it without a word; the next step or loop tries it again.
            if (!m_playing)
                emit frameFailed(frame, result.error);
        }
        break;
    }
    emit changed();
    preload();
}

void ForecastTimeline::abandonTarget()
{
    // The globe stays on the frame it shows; playback goes on from there.
    m_target = m_current;
    if (m_playing) {
        m_buffering = false;
        scheduleTick();
    }
}

void ForecastTimeline::show(int frame, const QImage &image)
{
    m_current = m_target = frame;
    emit frameShown(image, frame);
    if (m_playing) {
        m_buffering = false;
        scheduleTick();
    } else {
        // After the frame is drawn: the decode would take a core from the drawing.
        m_warm.start();
    }
    emit changed();
}

void ForecastTimeline::warmNeighbours()
{
    if (m_playing || !isAvailable())
        return;
    // The next step either way is from memory when its frame is kept on disk; the server is
    // asked only when the user steps.
    for (int frame : {m_current + 1, m_current - 1}) {
        if (frame < 0 || frame >= m_end || !m_frames[frame].onDisk)
            continue;
        if (m_frames[frame].state != FrameState::Loading && !isDecoded(frame))
            load(frame);
    }
}

void ForecastTimeline::goTo(int frame)
{
    if (!isAvailable())
        return;
    frame = std::clamp(frame, 0, m_end - 1);
    // A frame that failed is asked for again.
    if (m_frames[frame].state == FrameState::Failed)
        m_frames[frame].state = FrameState::Unknown;
    m_target = frame;
    if (const QImage *image = inMemory(frame)) {
        if (frame != m_current)
            show(frame, *image);
        else
            emit changed();
        return;
    }
    if (!load(frame))
        m_target = m_current;
    emit changed();
}

void ForecastTimeline::step(int delta)
{
    pause();
    goTo(m_target + delta);
}

void ForecastTimeline::setFramesPerSecond(int fps)
{
    m_fps = std::clamp(fps, 1, 8);
    if (m_playing && !m_buffering)
        scheduleTick();
}

void ForecastTimeline::play()
{
    if (!isAvailable() || m_playing)
        return;
    m_playing = true;
    scheduleTick();
    preload();
    emit changed();
}

void ForecastTimeline::pause()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_buffering = false;
    m_tick.stop();
    m_target = m_current;
    emit changed();
}

int ForecastTimeline::nextPlayable(int from) const
{
    for (int i = 1; i <= m_end; ++i) {
        const int frame = (from + i) % m_end;
        const FrameState s = m_frames[frame].state;
        if (s != FrameState::Failed && s != FrameState::Missing)
            return frame;
    }
    return from;
}

void ForecastTimeline::scheduleTick()
{
    if (!m_playing)
        return;
    // The last frame stays a little longer before the loop starts again.
    const bool last = nextPlayable(m_current) <= m_current;
    m_tick.start(last ? LoopPauseMs : 1000 / m_fps);
}

void ForecastTimeline::tick()
{
    int next = nextPlayable(m_current);
    if (next <= m_current) {
        // A new loop: frames that failed in the last one are tried again.
        for (Frame &f : m_frames)
            if (f.state == FrameState::Failed)
                f.state = FrameState::Unknown;
        next = nextPlayable(m_current);
    }
    m_target = next;
    if (const QImage *image = inMemory(next)) {
        show(next, *image);
        preload();
        return;
    }
    // Behind: wait for it, visibly.
    if (!load(next)) {
        // It cannot come at all: skipped from now on.
        m_frames[next].state = FrameState::Failed;
        m_frames[next].failure = QCoreApplication::translate("Maps", "No address for this frame");
        abandonTarget();
        emit changed();
        return;
    }
    m_buffering = true;
    emit changed();
    preload();
}

void ForecastTimeline::preload()
{
    if (!m_playing || m_end == 0)
        return;
    int frame = m_current;
    for (int ahead = 0; ahead < MaxInFlight && inFlight() < MaxInFlight; ++ahead) {
        frame = nextPlayable(frame);
        if (frame == m_current)
            break;
        if (m_frames[frame].state == FrameState::Loading || isDecoded(frame))
            continue;
        load(frame);
    }
}

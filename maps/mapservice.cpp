#include "maps/mapservice.h"

#include "core/handoff.h"
#include "core/poolmailbox.h"
#include "imaging/imageloader.h"
#include "maps/mapdownloader.h"
#include "maps/timeline.h"

#include <QCoreApplication>
#include <QThreadPool>

MapService::MapService(const Clock &clock, const QString &dataDir, const QString &server,
                       QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_mailbox(std::make_shared<PoolMailbox<MapService>>(this))
    , m_cache(dataDir, clock)
    , m_downloader(new MapDownloader(clock, server, this))
    , m_timeline(new ForecastTimeline(clock, *m_downloader, dataDir, this))
    , m_loader(new ImageLoader(this))
{
    connect(m_downloader, &MapDownloader::finished, this, &MapService::download_completed);
    connect(m_loader, &ImageLoader::loaded, this, [this](int, const QImage &image) {
        // The view was chosen while its file was being decoded: this is its answer.
        if (m_awaitingPrefetch) {
            CacheRead read = std::move(*m_awaitingPrefetch);
            m_awaitingPrefetch.reset();
            read.outcome.image = image;
            cacheRead(std::move(read));
            emit startMapDecoded(image);
            return;
        }
        // Too late once the view was loaded by itself.
        if (!m_prefetched || image.isNull()) {
            m_prefetched.reset();
            emit startMapDecoded(QImage());
            return;
        }
        m_prefetched->image = image;
        emit startMapDecoded(image);
    });
    m_freshnessTimer.setInterval(FreshnessCheckMs);
    connect(&m_freshnessTimer, &QTimer::timeout, this, &MapService::check_map_freshness);
    m_freshnessTimer.start();
}

// Running downloads are dropped first; nothing they started arrives afterwards.
// Saves on the pool finish without the service; nothing they post arrives.
MapService::~MapService()
{
    m_mailbox->close();
    delete m_timeline;
    delete m_downloader;
}

bool MapService::isBusy() const { return m_downloader->isBusy() || m_reads > 0; }

bool MapService::isIdle() const { return !isBusy() && m_saving.empty(); }

bool MapService::prefetching() const { return m_loader->pending() > 0; }

void MapService::prefetch(ViewKind kind)
{
    if (!View::isMap(kind) || !m_cache.cache_is_fresh(kind))
        return;
    m_prefetched = Prefetched{kind, m_cache.fileTime(kind), {}};
    m_loader->load(0, [path = m_cache.cache_file_name(kind)] { return read_map_file(path); });
}

bool MapService::cachedInMemory(MapOutcome &outcome)
{
    const ViewKind kind = outcome.kind;
    QImage image;
    QDateTime fileTime;
    const auto saving = m_saving.find(kind);
    if (saving != m_saving.end()) {
        // The file on disk is older than this, or not there yet.
        image = saving->second.texture;
        fileTime = saving->second.written;
    } else if (m_prefetched && m_prefetched->kind == kind &&
               m_prefetched->fileTime == m_cache.fileTime(kind)) {
        // The file the start-up decoded, if it has not been replaced since.
        image = m_prefetched->image;
        fileTime = m_prefetched->fileTime;
    }
    m_prefetched.reset();
    if (image.isNull() || !fits(image.size()))
        return false;
    outcome.image = image;
    outcome.source = Source::Cache;
    outcome.utcStamp = utc_now(m_clock);
    outcome.fileTime = fileTime;
    return true;
}

void MapService::readCache(MapOutcome outcome, CacheUse use)
{
    const ViewKind kind = outcome.kind;
    if (m_prefetched && m_prefetched->kind == kind && m_prefetched->image.isNull() &&
        prefetching() && !m_saving.count(kind) &&
        m_prefetched->fileTime == m_cache.fileTime(kind)) {
        // The file is being decoded already; that image answers this too.
        ++m_reads;
        emit busyChanged(isBusy());
        m_awaitingPrefetch = CacheRead{outcome, use, m_ticket, m_prefetched->fileTime};
        m_prefetched.reset();
        return;
    }
    if (cachedInMemory(outcome)) {
        emit mapReady(outcome);
        return;
    }
    const QString path = m_cache.cache_file_name(outcome.kind);
    const QDateTime fileTime = m_cache.fileTime(outcome.kind);
    if (!fileTime.isValid()) {
        if (use == CacheUse::Show) {
            load_from_internet(outcome.kind);
            return;
        }
        outcome.error = QCoreApplication::translate("Maps", "Cannot Open File");
        emit mapReady(outcome);
        return;
    }
    ++m_reads;
    emit busyChanged(isBusy());
    QThreadPool::globalInstance()->start(
        hand_over([mailbox = m_mailbox, path, outcome, use, ticket = m_ticket, fileTime]() mutable {
            outcome.image = load_cache_file(path);
            mailbox->post([read = CacheRead{std::move(outcome), use, ticket, fileTime}](
                              MapService &service) mutable { service.cacheRead(std::move(read)); });
        }));
}

void MapService::cacheRead(CacheRead read)
{
    --m_reads;
    emit busyChanged(isBusy());
    // The user has chosen again since.
    if (read.ticket != m_ticket)
        return;
    MapOutcome &outcome = read.outcome;
    const CacheUse use = read.use;
    // A map larger than this display's GL can hold would never reach the globe.
    const bool usable = !outcome.image.isNull() && fits(outcome.image.size());
    if (!usable) {
        outcome.image = QImage();
        // A damaged file is gone by now, so the download replaces it.
        if (use == CacheUse::Show) {
            load_from_internet(outcome.kind);
            return;
        }
        if (use == CacheUse::Load)
            return;
    } else {
        outcome.source = Source::Cache;
        outcome.utcStamp = utc_now(m_clock);
        outcome.fileTime = read.fileTime;
    }
    emit mapReady(outcome);
}

void MapService::show(ViewKind kind)
{
    m_wanted = kind;
    ++m_ticket;
    if (!View::isMap(kind)) {
        m_timeline->clear();
        return;
    }
    // Asked for: a refresh of this view still running now reports like any download.
    m_quiet.erase(kind);
    MapOutcome outcome;
    outcome.kind = kind;
    if (m_saving.count(kind) || m_cache.cache_is_fresh(kind))
        readCache(outcome, CacheUse::Show);
    else
        load_from_internet(kind);
}

void MapService::load_from_internet(ViewKind kind)
{
    m_downloader->load_from_internet(kind);
    emit busyChanged(isBusy());
}

void MapService::load_cached_map(ViewKind kind)
{
    ++m_ticket;
    MapOutcome outcome;
    outcome.kind = kind;
    readCache(outcome, CacheUse::Load);
}

bool MapService::startRefresh(ViewKind kind)
{
    if (!m_downloader->load_from_internet(kind))
        return false;
    m_lastRefresh[kind] = m_clock.nowUtc();
    emit busyChanged(isBusy());
    return true;
}

bool MapService::refresh(ViewKind kind)
{
    m_quiet.erase(kind);
    return startRefresh(kind);
}

bool MapService::check_map_freshness()
{
    const ViewKind kind = m_shown;
    // Only the map the user is looking at; a chosen view still on its way has its download.
    if (!View::isMap(kind) || kind != m_wanted || m_downloader->isRunning(kind) ||
        m_cache.cache_is_fresh(kind))
        return false;
    // A map that the data folder could not keep is as fresh as if it had.
    if (m_fetched && m_fetched->first == kind && map_is_fresh(m_fetched->second, m_clock.nowUtc()))
        return false;
    const auto last = m_lastRefresh.find(kind);
    if (last != m_lastRefresh.end() &&
        last->second.addSecs(RefreshRetryMinutes * 60) > m_clock.nowUtc())
        return false;
    if (!startRefresh(kind))
        return false;
    m_quiet.insert(kind);
    return true;
}

void MapService::download_completed(const MapDownloadResult &result)
{
    emit busyChanged(isBusy());
    const bool quiet = m_quiet.erase(result.kind) > 0;
    if (result.kind != m_wanted) {
        // The user has moved on: the map is kept for the next switch, the screen stays.
        if (!result.png.isEmpty())
            saveLater(result.kind, result.texture, result.png, std::nullopt);
        return;
    }
    MapOutcome outcome;
    outcome.kind = result.kind;
    outcome.quiet = quiet;
    outcome.networkError = result.networkError;
    if (!result.fetched) {
        outcome.error = result.error;
        // The view's own older map, if it has one; the globe keeps its map otherwise. A
        // quiet refresh leaves the map on the globe as it is.
        if (!quiet) {
            ++m_ticket;
            readCache(outcome, CacheUse::StandIn);
            return;
        }
    } else if (result.texture.isNull() || !fits(result.texture.size())) {
        outcome.error = QCoreApplication::translate("Maps", "Image Error");
    } else {
        outcome.image = result.texture;
        outcome.source = result.source;
        outcome.utcStamp = result.utcStamp;
        m_fetched.emplace(result.kind, m_clock.nowUtc());
        saveLater(result.kind, result.texture, result.png, quiet);
    }
    emit mapReady(outcome);
}

void MapService::saveLater(ViewKind kind, const QImage &texture, const QByteArray &png,
                           std::optional<bool> report)
{
    const auto running = m_saving.find(kind);
    if (running != m_saving.end()) {
        running->second.texture = texture;
        running->second.next = png;
        running->second.nextReport = report;
        return;
    }
    m_saving[kind].texture = texture;
    startSave(kind, png, m_clock.nowUtc(), report);
}

void MapService::startSave(ViewKind kind, const QByteArray &png, const QDateTime &written,
                           std::optional<bool> report)
{
    Saving &saving = m_saving[kind];
    saving.written = written;
    saving.report = report;
    QThreadPool::globalInstance()->start(hand_over(
        [mailbox = m_mailbox, kind, path = m_cache.cache_file_name(kind), png, written, report] {
            const QString error = write_cache_file(path, png, written);
            mailbox->post([kind, error, report](MapService &service) {
                service.saveFinished(kind, error, report);
            });
        }));
}

void MapService::saveFinished(ViewKind kind, const QString &error, std::optional<bool> report)
{
    Saving &saving = m_saving[kind];
    if (saving.next) {
        const QByteArray next = *saving.next;
        const std::optional<bool> nextReport = saving.nextReport;
        saving.next.reset();
        startSave(kind, next, m_clock.nowUtc(), nextReport);
    } else {
        m_saving.erase(kind);
    }
    // The map is on the globe already; the status line adds that it is not kept.
    if (error.isEmpty() || !report || kind != m_wanted)
        return;
    MapOutcome outcome;
    outcome.kind = kind;
    outcome.error = error;
    outcome.quiet = *report;
    emit mapReady(outcome);
}

#include "maps/mapservice.h"

#include "imaging/imageloader.h"
#include "maps/mapdownloader.h"

MapService::MapService(const Clock &clock, const QString &dataDir, const QString &server,
                       QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_cache(dataDir, clock)
    , m_downloader(new MapDownloader(clock, server, this))
    , m_loader(new ImageLoader(this))
{
    connect(m_downloader, &MapDownloader::finished, this, &MapService::download_completed);
    connect(m_loader, &ImageLoader::loaded, this, [this](int, const QImage &image) {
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
MapService::~MapService() { delete m_downloader; }

bool MapService::isBusy() const { return m_downloader->isBusy(); }

bool MapService::prefetching() const { return m_loader->pending() > 0; }

void MapService::prefetch(ViewKind kind)
{
    if (!View::isMap(kind) || !m_cache.cache_is_fresh(kind))
        return;
    m_prefetched = Prefetched{kind, m_cache.fileTime(kind), {}};
    m_loader->load(0, [path = m_cache.cache_file_name(kind)] { return read_map_file(path); });
}

bool MapService::readCache(MapOutcome &outcome)
{
    const ViewKind kind = outcome.kind;
    if (!m_cache.exists(kind)) {
        outcome.error = QStringLiteral("Cannot Open File");
        return false;
    }
    QImage image;
    // The file the start-up decoded, if it has not been replaced since.
    if (m_prefetched && m_prefetched->kind == kind &&
        m_prefetched->fileTime == m_cache.fileTime(kind))
        image = m_prefetched->image;
    m_prefetched.reset();
    if (image.isNull())
        image = m_cache.load(kind);
    // A map larger than this display's GL can hold would never reach the globe.
    if (image.isNull() || !fits(image.size()))
        return false;
    outcome.image = image;
    outcome.source = Source::Cache;
    outcome.utcStamp = utc_now(m_clock);
    outcome.fileTime = m_cache.fileTime(kind);
    return true;
}

void MapService::show(ViewKind kind)
{
    m_wanted = kind;
    if (!View::isMap(kind))
        return;
    // Asked for: a refresh of this view still running now reports like any download.
    m_quiet.erase(kind);
    MapOutcome outcome;
    outcome.kind = kind;
    // A fresh file that turns out damaged is gone after the attempt: download instead.
    if (m_cache.cache_is_fresh(kind) && readCache(outcome)) {
        emit mapReady(outcome);
        return;
    }
    load_from_internet(kind);
}

void MapService::load_from_internet(ViewKind kind)
{
    m_downloader->load_from_internet(kind);
    emit busyChanged(isBusy());
}

bool MapService::load_cached_map(ViewKind kind)
{
    MapOutcome outcome;
    outcome.kind = kind;
    const bool loaded = readCache(outcome);
    if (loaded || !outcome.error.isEmpty())
        emit mapReady(outcome);
    return loaded;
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
            m_cache.save(result.kind, result.png);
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
        if (!quiet)
            readCache(outcome);
    } else if (result.texture.isNull() || !fits(result.texture.size())) {
        outcome.error = QStringLiteral("Image Error");
    } else {
        outcome.image = result.texture;
        outcome.source = result.source;
        outcome.utcStamp = result.utcStamp;
        m_fetched.emplace(result.kind, m_clock.nowUtc());
        outcome.error = m_cache.save(result.kind, result.png);
    }
    emit mapReady(outcome);
}

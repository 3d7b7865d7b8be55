#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"
#include "maps/mapcache.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class ForecastTimeline;
class ImageLoader;
class MapDownloader;
template <typename Receiver> class PoolMailbox;
struct MapDownloadResult;

// What one request for a map view came to, for the view the user wants now.
struct MapOutcome
{
    ViewKind kind = View::Temperature;
    // What goes on the globe; null when the globe keeps what it shows.
    QImage image;
    MapSourceKind source = Source::Cache;
    // The instant of the map's frame computation (a download's) or of its loading (a file's).
    DateTimeDays utcStamp = 0;
    // The cache file's last write, when the image came from it.
    QDateTime fileTime;
    // What the status line says; empty when all went well.
    QString error;
    // The network layer's own words, for the status line's tool tip; set by downloads only.
    std::optional<QString> networkError;
    // A refresh nobody asked for: what went wrong stays off the status line.
    bool quiet = false;

    // The error with the network layer's words after it, where they add anything.
    QString reason() const
    {
        if (!networkError || networkError->isEmpty() || *networkError == error)
            return error;
        return error + QStringLiteral(": ") + *networkError;
    }
};

// The maps' whole cycle: the cache in the data folder, the downloads, the start view's map
// decoded ahead of the first frame, freshness and the six-hour refresh with its retry. It
// decides what is saved, what stands in after a failure and what is too large for the
// display; the window only hears one MapOutcome for each answer the wanted view gets.
class MapService : public QObject
{
    Q_OBJECT

public:
    // Checks for a stale map this often; the cache's own age decides.
    static constexpr int FreshnessCheckMs = 60 * 1000;
    // A failed background fetch is tried again after this.
    static constexpr int RefreshRetryMinutes = 15;

    MapService(const Clock &clock, const QString &dataDir, const QString &server,
               QObject *parent = nullptr);
    ~MapService() override;

    const MapCache &cache() const { return m_cache; }
    MapDownloader &downloader() const { return *m_downloader; }
    // The frames of the shown map's run; a view without a run clears it.
    ForecastTimeline &timeline() const { return *m_timeline; }
    const QTimer &freshnessTimer() const { return m_freshnessTimer; }
    // A download or a cache file being read: the user waits for a map.
    bool isBusy() const;
    bool readingCache() const { return m_reads > 0; }
    // Not busy, and every map saved.
    bool isIdle() const;
    // Whether a texture of that size can be drawn; by default any can.
    void setTextureFits(std::function<bool(QSize)> fits) { m_fits = std::move(fits); }

    // Decodes the view's cache file on the pool when it is fresh, ahead of the first frame;
    // startMapDecoded follows. The first read of that file from the cache takes the image.
    void prefetch(ViewKind kind);
    bool prefetching() const;
    bool hasPrefetch() const { return m_prefetched.has_value(); }
    void dropPrefetch() { m_prefetched.reset(); }

    // The user chose a view; a map view comes from its fresh cache file (decoded on the pool,
    // or at once when it was decoded ahead or is still being saved), or is downloaded.
    void show(ViewKind kind);
    // What the globe shows now, which the six-hour refresh looks after.
    void setShownView(ViewKind kind) { m_shown = kind; }
    // Loads the view's cache file whatever its age: mapReady with the map, or with the reason
    // when there is no file or it is no map.
    void load_cached_map(ViewKind kind);
    // Fetches the view again now, whatever its age (F5); the status line stays until then.
    bool refresh(ViewKind kind);
    // Fetches the shown map again, quietly, once it is stale (or, when the data folder
    // could not keep it, 360 minutes after it came); answers whether it started.
    bool check_map_freshness();
    // A finished download: saved, shown or stood in for, as the wanted view needs.
    void download_completed(const MapDownloadResult &result);

signals:
    void mapReady(const MapOutcome &outcome);
    // The start view's map as decoded ahead; null when there is none to show any more.
    void startMapDecoded(const QImage &image);
    void busyChanged(bool busy);

private:
    // What a cache file read on the pool is for, and so what its failure leads to.
    enum class CacheUse {
        Show, // a fresh file for a chosen view; downloaded instead when it is no map
        StandIn, // the older file after a failed download; the outcome keeps its error
        Load, // asked for by name; the outcome names the failure
    };
    // A map on its way to the view's file; later ones wait, so the newest lands last.
    struct Saving
    {
        QImage texture;
        QDateTime written;
        std::optional<QByteArray> next;
        // The wanted view's outcome hears of a failed save; a quiet refresh quietly.
        std::optional<bool> report, nextReport;
    };

    bool fits(QSize size) const { return !m_fits || m_fits(size); }
    // The view's map without the disk, if it is in memory: decoded ahead, or being saved.
    bool cachedInMemory(MapOutcome &outcome);
    // The view's cache file into an outcome, read on the pool; what follows depends on use.
    void readCache(MapOutcome outcome, CacheUse use);
    struct CacheRead
    {
        MapOutcome outcome;
        CacheUse use = CacheUse::Show;
        quint64 ticket = 0;
        QDateTime fileTime;
    };
    void cacheRead(CacheRead read);
    void saveLater(ViewKind kind, const QImage &texture, const QByteArray &png,
                   std::optional<bool> report);
    void startSave(ViewKind kind, const QByteArray &png, const QDateTime &written,
                   std::optional<bool> report);
    void saveFinished(ViewKind kind, const QString &error, std::optional<bool> report);
    bool startRefresh(ViewKind kind);
    void load_from_internet(ViewKind kind);

    const Clock &m_clock;
    std::shared_ptr<PoolMailbox<MapService>> m_mailbox;
    MapCache m_cache;
    MapDownloader *m_downloader;
    ForecastTimeline *m_timeline;
    ImageLoader *m_loader;
    std::function<bool(QSize)> m_fits;
    ViewKind m_wanted = View::Temperature;
    ViewKind m_shown = View::Temperature;
    // The start view's map as decoded ahead, with the date of the file it came from.
    struct Prefetched
    {
        ViewKind kind = View::Temperature;
        QDateTime fileTime;
        QImage image;
    };
    std::optional<Prefetched> m_prefetched;
    QTimer m_freshnessTimer;
    // When the last refresh of each view started, so that a server that fails is not asked
    // again every minute.
    std::map<ViewKind, QDateTime> m_lastRefresh;
    // Views whose running download is a refresh nobody asked for.
    std::set<ViewKind> m_quiet;
    // When the last downloaded map came: fresh from then on, also when the data folder
    // could not keep it.
    std::optional<std::pair<ViewKind, QDateTime>> m_fetched;
    std::map<ViewKind, Saving> m_saving;
    int m_reads = 0;
    // A read that takes the start view's image being decoded ahead.
    std::optional<CacheRead> m_awaitingPrefetch;
    // Each choice of a view renews it; a file read for an older choice is dropped.
    quint64 m_ticket = 0;
};

/*
 * Keeps one PNG per map view in the data folder and judges each one fresh by its last-write time.
 * Saving goes through QSaveFile and then stamps the file with the time of the same Clock that
 * cache_is_fresh reads, so a newly written map counts as fresh at once. Loading decodes with an
 * allocation cap into ARGB32 and deletes any file that does not decode. The free functions do the
 * file work without a MapCache, so pool threads can call them.
 */
#include "maps/mapcache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

MapCache::MapCache(QString dataDir, const Clock &clock)
    : m_dataDir(std::move(dataDir))
    , m_clock(clock)
{}

QString MapCache::cache_file_name(ViewKind kind) const
{
    static const char *const stems[] = {"temps", "rain", "wind", "anomoly", "pressure"};
    const QString stem = View::isMap(kind) ? QLatin1String(stems[kind]) : QString();
    // m_dataDir is joined without a separator, so it must already end in one.
    return m_dataDir + stem + QLatin1String(".png");
}

bool MapCache::exists(ViewKind kind) const { return QFileInfo::exists(cache_file_name(kind)); }

QDateTime MapCache::fileTime(ViewKind kind) const
{
    const QFileInfo file(cache_file_name(kind));
    return file.exists() ? file.lastModified() : QDateTime();
}

// With 360 minutes and 60 s of slack: a file written 5 h 59 min before now is fresh, and one
// written exactly 6 h before is not, because the bound is strict. A file 30 s ahead is fresh, and
// one 2 min ahead is stale. An invalid time, meaning no file, is never fresh.
bool map_is_fresh(const QDateTime &written, const QDateTime &now)
{
    if (!written.isValid())
        return false;
    const QDateTime utc = written.toUTC();
    return utc > now.addSecs(-CacheFreshMinutes * 60) &&
           utc <= now.addSecs(CacheFutureSlackSeconds);
}

bool MapCache::cache_is_fresh(ViewKind kind) const
{
    return map_is_fresh(fileTime(kind), m_clock.nowUtc());
}

QImage MapCache::load(ViewKind kind) const { return load_cache_file(cache_file_name(kind)); }

QString MapCache::save(ViewKind kind, const QByteArray &png) const
{
    // Dated by the clock that judges freshness, so the two can never disagree.
    return write_cache_file(cache_file_name(kind), png, m_clock.nowUtc());
}

QImage load_cache_file(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    QImage image = read_map_file(path);
    if (image.isNull())
        QFile::remove(path);
    return image;
}

QString write_cache_file(const QString &path, const QByteArray &png, const QDateTime &written)
{
    QSaveFile file(path);
    // An empty body fails without opening anything. The && chain stops at the first failed step,
    // and a QSaveFile that is never committed leaves the old file untouched.
    const bool saved = !png.isEmpty() && file.open(QIODevice::WriteOnly) &&
                       file.write(png) == png.size() && file.commit();
    if (saved) {
        // The time is set after the rename, through a new handle on the final path; if that open
        // fails, the file keeps the time the system gave it.
        QFile done(path);
        if (done.open(QIODevice::ReadWrite))
            done.setFileTime(written, QFileDevice::FileModificationTime);
        return {};
    }
    return QCoreApplication::translate("Maps", "Map shown, but it could not be saved in ") +
           QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QImage read_map_file(const QString &path)
{
    QImageReader reader(path);
    reader.setAllocationLimit(256); // MB: far above any real map
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Every map ends up in one pixel format, whatever the file stored.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray encode_map_png(const QImage &texture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 85 is zlib level 1 in Qt's PNG writer: about six times faster than the default
    // level, for a slightly larger file.
    if (!texture.save(&buffer, "PNG", 85))
        return {};
    return png;
}

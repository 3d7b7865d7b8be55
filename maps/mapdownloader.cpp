/*
 * Downloads map views and single forecast frames over one QNetworkAccessManager on the owner's
 * thread. A Download walks its sources in order, from today's frame to the previous day's to the
 * static map, sending one request at a time until an answer has status 200. A FrameTransfer, keyed
 * by its URL, gets one attempt only. A 200 body goes to the global thread pool, where prepare_map
 * decodes, stretches and encodes it. The result comes back as a value through the PoolMailbox,
 * which the destructor closes so late results are dropped.
 */
#include "maps/mapdownloader.h"

#include "core/handoff.h"
#include "core/poolmailbox.h"
#include "imaging/mapimage.h"
#include "maps/forecast.h"
#include "maps/frameurls.h"
#include "maps/mapcache.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QThreadPool>
#include <QTimer>

const char *const MapUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/116.0.0.0 Safari/537.36 Edg/116.0.1938.76";

// Runs on a pool thread. The texture is null, and the PNG empty, when the body does not decode,
// when the stretch throws, or when it yields nothing.
PreparedMap prepare_map(const QByteArray &body)
{
    PreparedMap map;
    QImage decoded;
    if (!decode_map(body, decoded))
        return map;
    try {
        map.texture = make_sphere_texture(decoded);
    } catch (...) {
        // An allocation failing inside the stretch must not take the program down.
        return map;
    }
    if (!map.texture.isNull())
        map.png = encode_map_png(map.texture);
    return map;
}

// One request on the wire, with the body so far and why it was cut off, if it was.
struct MapDownloader::Transfer
{
    // Null between attempts and once the finished handler has taken it with std::exchange.
    QNetworkReply *reply = nullptr;
    QByteArray body;
    // Set by the readyRead handler and by the deadline timer just before they abort; send clears
    // both.
    bool tooLarge = false;
    bool overDeadline = false;
};

struct MapDownloader::Download : Transfer
{
    MapDownloadResult result;
    // The instant of the first attempt; the today's-frame date is computed from it, however late
    // that attempt is sent.
    QDateTime started;
};

struct MapDownloader::FrameTransfer : Transfer
{
    FrameRequest request;
};

namespace {
// What became of one request: the HTTP status when an answer came, else the reason.
struct Answer
{
    bool answered = false;
    int status = 0;
    QString error;
    QString networkError;
};

// Qt files network and proxy failures below ContentAccessDenied, except the proxy authentication
// error, which carries a 407 status. A 404 comes as a content error with status 404, so it is
// answered with "Internet File Not Found". A refused connection has no status, so it is unanswered
// and reports "Cannot Connect to Internet" with Qt's error text. A body cut off for size or time
// is never answered, whatever status came first.
Answer answer_of(const MapDownloader::Transfer &t, QNetworkReply *reply)
{
    Answer a;
    // An HTTP error status (4xx, 5xx) is still an answer, whichever code Qt files it under
    // (400 is a protocol error, 407 a proxy one); a network or proxy failure means none came.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError code = reply->error();
    const bool transportFailure = code != QNetworkReply::ProxyAuthenticationRequiredError &&
                                  code < QNetworkReply::ContentAccessDenied;
    const bool httpError = status.toInt() >= 400 && !transportFailure;
    a.answered = !t.tooLarge && !t.overDeadline && status.isValid() &&
                 (code == QNetworkReply::NoError || httpError);
    if (a.answered) {
        a.status = status.toInt();
        if (a.status != 200)
            a.error = a.status == 404
                          ? QCoreApplication::translate("Maps", "Internet File Not Found")
                          : QString::number(a.status);
    } else {
        a.networkError = t.overDeadline
                             ? QCoreApplication::translate("Maps", "The answer took too long")
                             : reply->errorString();
        a.error = t.tooLarge ? QCoreApplication::translate("Maps", "Internet File Too Large")
                             : QCoreApplication::translate("Maps", "Cannot Connect to Internet");
    }
    return a;
}
} // namespace

MapDownloader::MapDownloader(const Clock &clock, QString server, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_server(std::move(server))
    , m_manager(new QNetworkAccessManager(this))
    , m_mailbox(std::make_shared<PoolMailbox<MapDownloader>>(this))
{
    // Paths are joined with a slash of their own: "https://host/" must not ask for
    // "//wx_frames".
    while (m_server.endsWith(QLatin1Char('/')))
        m_server.chop(1);
}

MapDownloader::~MapDownloader()
{
    // Closed first, so that a pool task posting during or after destruction reaches nothing.
    m_mailbox->close();
    cancelFrames();
    for (auto &[kind, download] : m_downloads) {
        if (QNetworkReply *reply = download->reply) {
            // Disconnected before the abort, so whatever the abort emits no longer reaches
            // attemptFinished on a half-destroyed object.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            delete reply;
        }
    }
}

bool MapDownloader::fetchFrame(const FrameRequest &request)
{
    const QString url = forecast_frame_url(m_server, request.kind, request.run, request.frame);
    // One transfer per URL: a second request for the same frame is refused while the first is on
    // the wire or on the pool.
    if (url.isEmpty() || m_frames.count(url))
        return false;
    auto transfer = std::make_unique<FrameTransfer>();
    transfer->request = request;
    // The reference stays valid after the move, because the FrameTransfer stays where it is on the
    // heap and only its owner changes.
    FrameTransfer &t = *transfer;
    m_frames.emplace(url, std::move(transfer));
    send(t, url, [this, url] { frameAnswered(url); });
    return true;
}

void MapDownloader::cancelFrames()
{
    for (auto &[url, t] : m_frames) {
        if (QNetworkReply *reply = t->reply) {
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }
    m_frames.clear();
    // A frame already on the pool is dropped when it comes back.
    ++m_frameGeneration;
}

void MapDownloader::frameAnswered(const QString &url)
{
    const auto it = m_frames.find(url);
    if (it == m_frames.end())
        return;
    FrameTransfer &t = *it->second;
    // Deleted later, so readAll below can still read from it.
    QNetworkReply *reply = std::exchange(t.reply, nullptr);
    reply->deleteLater();
    const Answer a = answer_of(t, reply);
    FrameResult result;
    result.request = t.request;
    if (a.status == 200) {
        QByteArray body = std::move(t.body);
        body += reply->readAll();
        // The entry stays in m_frames until framePrepared, so framesInFlight still counts it and a
        // duplicate request is still refused.
        QThreadPool::globalInstance()->start(hand_over(
            [mailbox = m_mailbox, url, generation = m_frameGeneration, body = std::move(body)] {
                mailbox->post([url, generation, map = prepare_map(body)](MapDownloader &receiver) {
                    if (generation == receiver.m_frameGeneration)
                        receiver.framePrepared(url, map);
                });
            }));
        return;
    }
    result.outcome = a.status == 404 ? FrameResult::Missing : FrameResult::Failed;
    // The network layer's text is added only when no answer came, for example "Cannot Connect to
    // Internet: " followed by Qt's reason.
    result.error = a.answered || a.networkError.isEmpty()
                       ? a.error
                       : a.error + QStringLiteral(": ") + a.networkError;
    m_frames.erase(it);
    emit frameFetched(result);
}

void MapDownloader::framePrepared(const QString &url, const PreparedMap &map)
{
    // extract removes the entry and hands it over, so the frame is reported once.
    auto node = m_frames.extract(url);
    if (node.empty())
        return;
    FrameResult result;
    result.request = node.mapped()->request;
    result.texture = map.texture;
    result.png = map.png;
    result.outcome = map.texture.isNull() ? FrameResult::Failed : FrameResult::Fetched;
    if (map.texture.isNull())
        result.error = QCoreApplication::translate("Maps", "Image Error");
    emit frameFetched(result);
}

void MapDownloader::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    // The certificates are added to every request sent from now on; none are ever removed.
    m_extraCaCertificates += certificates;
}

bool MapDownloader::load_from_internet(ViewKind kind)
{
    if (!View::isMap(kind) || isRunning(kind))
        return false;
    auto download = std::make_unique<Download>();
    download->started = m_clock.nowUtc();
    download->result.kind = kind;
    download->result.source = Source::TodayFrame;
    // Holds until a previous-day attempt, which restamps it with the time of that attempt.
    download->result.utcStamp = to_days(download->started);
    Download &d = *download;
    m_downloads.emplace(kind, std::move(download));
    attempt(d);
    return true;
}

void MapDownloader::attempt(Download &d)
{
    const ViewKind kind = d.result.kind;
    QString url;
    // Sources without a URL are skipped. For a kind without frames, TodayFrame and PreviousFrame
    // both give empty URLs, so the static map is the first request. If even the static URL is
    // empty, the download ends with fetched false and no error.
    for (;;) {
        switch (d.result.source) {
        case Source::TodayFrame:
            url = get_frame_url(m_server, kind, today_frame_date(d.started));
            break;
        case Source::PreviousFrame: {
            // Uses the clock now rather than the start, so a late fallback asks for the day before
            // the time of the retry.
            const QDateTime now = m_clock.nowUtc();
            d.result.utcStamp = to_days(now);
            url = get_frame_url(m_server, kind, yesterday_frame_date(now));
            break;
        }
        default:
            url = get_static_url(m_server, kind);
            break;
        }
        // The Pressure view has no frames: its frame attempts send nothing and say nothing.
        if (!url.isEmpty())
            break;
        if (d.result.source >= Source::StaticMap) {
            finish(kind);
            return;
        }
        ++d.result.source;
    }

    Download *download = &d;
    // The Download stays in m_downloads until finish, which runs only after this reply is done, so
    // the pointer outlives the reply.
    send(d, url, [this, download] { attemptFinished(*download); });
}

void MapDownloader::send(Transfer &t, const QString &url, std::function<void()> done)
{
    QNetworkRequest request{QUrl(url)};
    // Plain GET: the user agent is the only header we add.
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(MapUserAgent));
    // Redirects are followed except to a less safe scheme, such as from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // No data for this long, while connecting or while waiting for the answer, fails it.
    request.setTransferTimeout(m_transferTimeout);
    if (!m_extraCaCertificates.isEmpty()) {
        // The default configuration plus the extra CAs, built anew for each request.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCaCertificates);
        request.setSslConfiguration(ssl);
    }

    // Each attempt starts from an empty body: no tail of an earlier answer survives.
    t.body.clear();
    t.tooLarge = false;
    t.overDeadline = false;
    QNetworkReply *reply = m_manager->get(request);
    t.reply = reply;
    Transfer *transfer = &t;
    connect(reply, &QNetworkReply::readyRead, this, [this, transfer, reply] {
        // Checked before appending. With a 64 MiB limit, a body of 63 MiB and 2 MiB waiting aborts
        // the reply, and the body does not grow.
        if (reply->bytesAvailable() + transfer->body.size() > m_maxBodySize) {
            transfer->tooLarge = true;
            reply->abort();
            return;
        }
        transfer->body += reply->readAll();
    });
    connect(reply, &QNetworkReply::finished, this, std::move(done));
    // The reply is the context: a deadline outliving its reply never fires, and while the
    // reply runs its transfer is there.
    QTimer::singleShot(m_attemptDeadline, reply, [transfer, reply] {
        if (reply->isFinished())
            return;
        transfer->overDeadline = true;
        reply->abort();
    });
}

void MapDownloader::attemptFinished(Download &d)
{
    QNetworkReply *reply = std::exchange(d.reply, nullptr);
    reply->deleteLater();
    MapDownloadResult &result = d.result;
    const Answer a = answer_of(d, reply);
    // From here the Download stays in m_downloads until prepared, so isRunning stays true while
    // the pool works.
    if (a.status == 200) {
        result.fetched = true;
        result.error.clear();
        QByteArray body = std::move(d.body);
        body += reply->readAll();
        const ViewKind kind = result.kind;
        QThreadPool::globalInstance()->start(
            hand_over([mailbox = m_mailbox, kind, body = std::move(body)] {
                mailbox->post([kind, map = prepare_map(body)](MapDownloader &receiver) mutable {
                    receiver.prepared(kind, std::move(map));
                });
            }));
        return;
    }
    result.error = a.error;
    // An answered attempt leaves the network text of an earlier unanswered one in place.
    if (!a.answered)
        result.networkError = a.networkError;
    d.body.clear();
    // The static map is the last source: its failure ends the download with this attempt's error.
    if (result.source >= Source::StaticMap) {
        finish(result.kind);
        return;
    }
    ++result.source;
    attempt(d);
}

void MapDownloader::prepared(ViewKind kind, PreparedMap map)
{
    // A missing entry means the download has already ended, and then the map is dropped.
    const auto it = m_downloads.find(kind);
    if (it == m_downloads.end())
        return;
    MapDownloadResult &result = it->second->result;
    result.texture = std::move(map.texture);
    result.png = std::move(map.png);
    // fetched stays true: the server answered, but the body was not a usable map.
    if (result.texture.isNull())
        result.error = QCoreApplication::translate("Maps", "Image Error");
    finish(kind);
}

void MapDownloader::finish(ViewKind kind)
{
    auto node = m_downloads.extract(kind);
    if (node.empty())
        return;
    // Out of the running set before anyone hears of it, so the owner sees itself idle and
    // may start the same view again.
    const MapDownloadResult result = std::move(node.mapped()->result);
    // The result is moved out first, because resetting the node destroys the Download.
    node = {};
    emit finished(result);
}

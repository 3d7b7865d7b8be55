/*
 * Runs an httplib server on a loopback port, in a thread of its own, that answers every GET from a
 * table the test fills. Each request is recorded under m_mutex, and its answer is looked up by
 * path, with the default answer as the fallback. That answer may then delay, hang, trickle, cut
 * the body short or reply in full. Waiting handlers sleep on m_hangWake, which the destructor
 * signals before it stops the server. refused_server_url hands out a loopback URL on a port that
 * has just been closed.
 */
#include "common/mapserver.h"

#include <QHostAddress>
#include <QTcpServer>

#include <httplib.h>

TestMapServer::TestMapServer()
    : m_server(std::make_unique<httplib::Server>())
{
    start();
}

TestMapServer::TestMapServer(const QString &certFile, const QString &keyFile)
    : m_server(std::make_unique<httplib::SSLServer>(certFile.toLocal8Bit().constData(),
                                                    keyFile.toLocal8Bit().constData()))
    , m_tls(true)
{
    start();
}

void TestMapServer::start()
{
    // The pattern matches every path, so the answer table, not httplib's routing, decides each
    // reply.
    m_server->Get(R"(.*)", [this](const httplib::Request &req, httplib::Response &res) {
        Answer answer;
        {
            // Handlers run on server threads, so recording and lookup share m_mutex with answer(),
            // answerEverything() and requests(). The answer is copied out, which lets the lock be
            // released before any waiting.
            QMutexLocker lock(&m_mutex);
            Request r;
            r.path = QString::fromStdString(req.path);
            r.userAgent = QString::fromStdString(req.get_header_value("User-Agent"));
            for (const auto &h : req.headers)
                r.headerNames << QString::fromStdString(h.first);
            m_requests << r;
            answer = m_answers.value(r.path, m_default);
        }
        // A hang waits for m_stopping alone; a delay waits at most delayMs but ends early once
        // stopping, so shutdown never sits out a delay.
        if (answer.hang || answer.delayMs > 0) {
            std::unique_lock<std::mutex> lock(m_hangMutex);
            auto stop = [this] { return m_stopping; };
            if (answer.hang)
                m_hangWake.wait(lock, stop);
            else
                m_hangWake.wait_for(lock, std::chrono::milliseconds(answer.delayMs), stop);
        }
        res.status = answer.status;
        // One byte goes out every `every` ms; returning false once stopping ends the response.
        if (answer.trickleMs > 0) {
            const int every = answer.trickleMs;
            res.set_chunked_content_provider(
                "image/png", [this, every](size_t, httplib::DataSink &sink) {
                    std::unique_lock<std::mutex> lock(m_hangMutex);
                    if (m_hangWake.wait_for(lock, std::chrono::milliseconds(every),
                                            [this] { return m_stopping; }))
                        return false;
                    return sink.write("x", 1);
                });
            return;
        }
        if (!answer.location.isEmpty())
            res.set_header("Location", answer.location.toStdString());
        if (answer.cutShort) {
            const std::string body = answer.body.toStdString();
            // The full length is announced, e.g. 100 bytes, but the first call writes only 50; the
            // next call, at offset 50, returns false.
            const size_t half = body.size() / 2;
            res.set_content_provider(body.size(), "image/png",
                                     [body, half](size_t offset, size_t, httplib::DataSink &sink) {
                                         // Failing after half closes the connection.
                                         return offset < half && sink.write(body.data(), half);
                                     });
            return;
        }
        res.set_content(answer.body.toStdString(), "image/png");
    });
    // The system picks the port, and it is bound before the thread starts, so baseUrl() is usable
    // as soon as the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        qFatal("The test map server could not bind a port on 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Bounded, so a server that never comes up fails the test at once instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            qFatal("The test map server on port %d did not start within 10 s", m_port);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestMapServer::~TestMapServer()
{
    {
        // Setting m_stopping under m_hangMutex before notifying means a handler about to wait sees
        // it and cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(m_hangMutex);
        m_stopping = true;
    }
    // Waiting handlers are woken first so they can finish before the server is stopped and its
    // thread joined.
    m_hangWake.notify_all();
    m_server->stop();
    m_thread.join();
}

QString TestMapServer::baseUrl() const
{
    // The scheme follows the constructor that ran: https only with a certificate and key.
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_port);
}

void TestMapServer::answer(const QString &path, Answer answer)
{
    QMutexLocker lock(&m_mutex);
    // A later answer for the same path replaces the earlier one.
    m_answers.insert(path, answer);
}

void TestMapServer::answerEverything(Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_default = answer;
}

QList<TestMapServer::Request> TestMapServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock, so the caller can read it while handlers keep
    // appending.
    return m_requests;
}

QStringList TestMapServer::requestedPaths() const
{
    QStringList paths;
    for (const Request &r : requests())
        paths << r.path;
    return paths;
}

QString refused_server_url()
{
    // The system hands out a free loopback port, which is closed again at once, so nothing listens
    // there afterwards.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        qFatal("No port to probe on 127.0.0.1");
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

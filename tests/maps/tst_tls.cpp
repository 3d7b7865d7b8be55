/*
 * Checks the map downloader over TLS against a local test server that presents a self-signed
 * certificate, made once in initTestCase. Each test builds its own server, a fixed clock and a
 * downloader aimed at the server's base URL. It then drives one load through fetch, which waits
 * for the finished signal. The tests show three things: a certificate added as a CA lets the
 * request through, an unknown certificate fails before any request reaches the server, and a
 * redirect from HTTPS to a plain server is not followed.
 */
#include "common/selfsigned.h"
#include "common/testsupport.h"
#include "maps/downloadfixture.h"

#include <QSignalSpy>
#include <QSslSocket>

#include <optional>

using Answer = TestMapServer::Answer;

class TestTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void trustedCertificate();
    void untrustedCertificate();
    void redirectNeverLeavesHttps();

private:
    // Holds the key pair for the whole run; QTemporaryDir removes the folder and both files when
    // the test object is destroyed.
    QTemporaryDir m_keys;
    QString m_cert, m_key;
};

void TestTls::initTestCase()
{
    // A failure in initTestCase skips every test function, so a missing TLS backend stops the run
    // here instead of failing each handshake.
    QVERIFY(QSslSocket::supportsSsl());
    m_cert = m_keys.filePath(QStringLiteral("cert.pem"));
    m_key = m_keys.filePath(QStringLiteral("key.pem"));
    // A throwaway self-signed certificate for 127.0.0.1.
    QVERIFY(write_self_signed_certificate(m_cert, m_key));
    // The PEM file must hold exactly one certificate: the one every server presents and the
    // trusting tests add as a CA.
    QCOMPARE(QSslCertificate::fromPath(m_cert).size(), 1);
}

namespace {
// The next result of a downloader talking to `server`; nothing when none came in time.
std::optional<MapDownloadResult> fetch(MapDownloader &downloader, ViewKind kind)
{
    std::optional<MapDownloadResult> result;
    // Connected before load_from_internet so that a result emitted during the call itself is still
    // caught.
    QObject::connect(&downloader, &MapDownloader::finished,
                     [&result](const MapDownloadResult &r) { result = r; });
    downloader.load_from_internet(kind);
    // Spins the event loop for up to 20 seconds until the slot has stored a result.
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}
} // namespace

void TestTls::trustedCertificate()
{
    TestMapServer tls(m_cert, m_key);
    tls.answer(Paths::TempsToday, Answer{200, map_png(0xFF20A060)});
    FixedClock clock(TestNow);
    MapDownloader downloader(clock, tls.baseUrl());
    // Trusting the self-signed certificate as a CA is what lets the handshake succeed;
    // untrustedCertificate is the same setup without this call.
    downloader.addCaCertificates(QSslCertificate::fromPath(m_cert));
    const std::optional<MapDownloadResult> r = fetch(downloader, View::Temperature);
    QVERIFY(r);
    QCOMPARE(tls.requestedPaths(), QStringList{Paths::TempsToday});
    QCOMPARE(r->error, QString());
    // Sampling one pixel shows that the PNG the server sent became the texture.
    QCOMPARE(r->texture.pixel(500, 300), 0xFF20A060);
}

void TestTls::untrustedCertificate()
{
    TestMapServer tls(m_cert, m_key);
    // Every path is answered, so an empty request list can only come from the handshake failing.
    tls.answerEverything(Answer{200, map_png(0xFF20A060)});
    FixedClock clock(TestNow);
    MapDownloader downloader(clock, tls.baseUrl());
    const std::optional<MapDownloadResult> r = fetch(downloader, View::Temperature);
    QVERIFY(r);
    // The handshake fails before any request is made.
    QVERIFY(tls.requests().isEmpty());
    QCOMPARE(r->error, QStringLiteral("Cannot Connect to Internet"));
    QVERIFY(r->texture.isNull());
}

void TestTls::redirectNeverLeavesHttps()
{
    TestMapServer plain; // where the redirect points
    plain.answerEverything(Answer{200, map_png(0xFF20A060)});
    TestMapServer tls(m_cert, m_key);
    Answer redirect{302, {}};
    // The redirect carries the plain server's absolute address for the same path, so following it
    // would show up as a request there.
    redirect.location = (plain.baseUrl() + Paths::PressureStatic).toLatin1();
    tls.answer(Paths::PressureStatic, redirect);
    FixedClock clock(TestNow);
    MapDownloader downloader(clock, tls.baseUrl());
    downloader.addCaCertificates(QSslCertificate::fromPath(m_cert));
    const std::optional<MapDownloadResult> r = fetch(downloader, View::Pressure);
    QVERIFY(r);
    QCOMPARE(tls.requestedPaths(), QStringList{Paths::PressureStatic});
    QVERIFY(plain.requests().isEmpty());
    // The 302 ends the load with nothing fetched and no texture, and the plain server never sees a
    // request.
    QVERIFY(!r->fetched);
    QVERIFY(r->texture.isNull());
}

SKYLOOM_TEST_MAIN(TestTls)
#include "tst_tls.moc"

#include "common/mapserver.h"
#include "common/selfsigned.h"
#include "common/servedmaps.h"
#include "common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

using Answer = TestMapServer::Answer;

namespace {
constexpr QRgb Served = 0xFF3050F0;

// The program as built beside the tests; SKYLOOM_APP names another build of it.
QString program()
{
    const QString chosen = qEnvironmentVariable("SKYLOOM_APP");
    return chosen.isEmpty() ? QStringLiteral(SKYLOOM_APP_PATH) : chosen;
}

// A folder that trusts one certificate, laid out as the system's CA folder is: the file
// under its subject hash, and the bundle.
bool write_ca_folder(const QString &certFile, const QString &folder)
{
    FILE *in = std::fopen(QFile::encodeName(certFile).constData(), "r");
    if (!in)
        return false;
    X509 *cert = PEM_read_X509(in, nullptr, nullptr, nullptr);
    std::fclose(in);
    if (!cert)
        return false;
    const unsigned long hash = X509_subject_name_hash(cert);
    X509_free(cert);
    const QString hashed = QDir(folder).filePath(QString::asprintf("%08lx.0", hash));
    return QFile::copy(certFile, hashed) &&
           QFile::copy(certFile, QDir(folder).filePath(QStringLiteral("ca-certificates.crt")));
}

// How many pixels of the whole screen are within a few steps of `colour`.
int pixels_on_screen(QRgb colour)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            if (qAbs(qRed(line[x]) - qRed(colour)) <= 3 &&
                qAbs(qGreen(line[x]) - qGreen(colour)) <= 3 &&
                qAbs(qBlue(line[x]) - qBlue(colour)) <= 3)
                ++count;
    }
    return count;
}

// Exit codes of a child that could not be given its own CA folder.
enum NoPrivateCa { NoNamespace = 97, NoPrivateMounts = 98, NoBindMount = 99 };

bool write_all(const char *path, const char *text, size_t size)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text, size) == ssize_t(size);
    ::close(fd);
    return ok;
}
} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapIsDrawnWithoutInput();
    void globeIsDrawnByEitherRenderer_data();
    void globeIsDrawnByEitherRenderer();

private:
    QTemporaryDir m_dir;
    QString m_cert, m_key, m_caFolder;
};

void TestFirstStart::initTestCase()
{
    QVERIFY(QFile::exists(program()));
    m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QVERIFY(write_self_signed_certificate(m_cert, m_key));
    m_caFolder = m_dir.filePath(QStringLiteral("ca"));
    QVERIFY(QDir().mkpath(m_caFolder));
    QVERIFY(write_ca_folder(m_cert, m_caFolder));
}

// The program started as a user starts it, on a first start with no cached maps, against
// an HTTPS map server it trusts as it trusts any: its certificate is the system's only CA,
// in a mount namespace of the program's own. Nobody touches it; the map must reach the
// screen by itself.
void TestFirstStart::mapIsDrawnWithoutInput()
{
    TestMapServer server(m_cert, m_key);
    server.answerEverything(Answer{200, map_png(Served)});
    const QString dataDir = m_dir.filePath(QStringLiteral("data"));
    QVERIFY(pixels_on_screen(Served) == 0);

    QProcess skyloom;
    skyloom.setProcessChannelMode(QProcess::ForwardedChannels);
    const QByteArray caFolder = QFile::encodeName(m_caFolder);
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    // Runs in the child between fork and exec: system calls only.
    skyloom.setChildProcessModifier([caFolder, uid, gid] {
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                ::_exit(NoNamespace);
        } else {
            // Root of a user namespace of its own, which may make mounts.
            char map[64];
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(NoNamespace);
            const int n = std::snprintf(map, sizeof map, "0 %u 1\n", unsigned(uid));
            const int m = std::snprintf(map + 32, 32, "0 %u 1\n", unsigned(gid));
            if (!write_all("/proc/self/uid_map", map, size_t(n)) ||
                !write_all("/proc/self/setgroups", "deny", 4) ||
                !write_all("/proc/self/gid_map", map + 32, size_t(m)))
                ::_exit(NoNamespace);
        }
        // Nothing mounted here reaches the rest of the system. In a chroot "/" is no mount
        // point (EINVAL): the bind mount then lands inside the chroot's own tree.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && errno != EINVAL)
            ::_exit(NoPrivateMounts);
        if (::mount(caFolder.constData(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(NoBindMount);
    });
    skyloom.start(program(), {QStringLiteral("--data-dir"), dataDir, QStringLiteral("--map-server"),
                              server.baseUrl()});
    QVERIFY2(skyloom.waitForStarted(10000), qPrintable(skyloom.errorString()));
    const auto stop = qScopeGuard([&skyloom] {
        skyloom.terminate();
        if (!skyloom.waitForFinished(5000))
            skyloom.kill();
        skyloom.waitForFinished(5000);
    });
    // A child that could not make its namespace ends at once.
    if (skyloom.waitForFinished(500)) {
        const int code = skyloom.exitCode();
        if (uid != 0 && code >= NoNamespace && code <= NoBindMount)
            QSKIP("no user namespace for a private CA folder here; root runs this test");
        QFAIL(qPrintable(QStringLiteral("the program ended at once with %1").arg(code)));
    }

    QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 30000);
    QVERIFY(server.requestedPaths().first().startsWith(QStringLiteral("/wx_frames/")));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dataDir).filePath(QStringLiteral("temps.png"))),
                             30000);
    // The globe in the middle of its window shows the served map, over thousands of pixels.
    int shown = 0;
    const bool drawn = QTest::qWaitFor(
        [&shown] {
            shown = pixels_on_screen(Served);
            return shown > 5000;
        },
        20000);
    QVERIFY2(drawn, qPrintable(QStringLiteral("%1 pixels of the map on the screen").arg(shown)));
    QCOMPARE(skyloom.state(), QProcess::Running);
}

void TestFirstStart::globeIsDrawnByEitherRenderer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("glIntegration"); // QT_XCB_GL_INTEGRATION; empty: as it is
    QTest::addColumn<QString>("drawnBy");
    QTest::newRow("no OpenGL on the display")
        << QStringList() << QByteArray("none") << QStringLiteral("the CPU");
    QTest::newRow("--renderer cpu")
        << QStringList{QStringLiteral("--renderer"), QStringLiteral("cpu")} << QByteArray()
        << QStringLiteral("the CPU");
    QTest::newRow("--renderer gl")
        << QStringList{QStringLiteral("--renderer"), QStringLiteral("gl")} << QByteArray()
        << QStringLiteral("OpenGL");
    // The display offers no GL: asking for it still draws the globe.
    QTest::newRow("--renderer gl without OpenGL")
        << QStringList{QStringLiteral("--renderer"), QStringLiteral("gl")} << QByteArray("none")
        << QStringLiteral("the CPU");
}

// The program with a fresh cached map and no server: whichever renderer draws, the map is
// on the screen, and the program says which one drew it.
void TestFirstStart::globeIsDrawnByEitherRenderer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, glIntegration);
    QFETCH(QString, drawnBy);
    QTemporaryDir data;
    QFile map(data.filePath(QStringLiteral("temps.png")));
    QVERIFY(map.open(QIODevice::WriteOnly));
    map.write(map_png(Served));
    map.close();
    QTRY_COMPARE(pixels_on_screen(Served), 0);

    QProcess skyloom;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("skyloom.startup.info=true"));
    if (!glIntegration.isEmpty())
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"),
                           QString::fromLatin1(glIntegration));
    skyloom.setProcessEnvironment(environment);
    skyloom.start(program(), QStringList{QStringLiteral("--data-dir"), data.path(),
                                         QStringLiteral("--map-server"),
                                         QStringLiteral("https://127.0.0.1:9")} +
                                 arguments);
    QVERIFY2(skyloom.waitForStarted(10000), qPrintable(skyloom.errorString()));
    const auto stop = qScopeGuard([&skyloom] {
        skyloom.terminate();
        if (!skyloom.waitForFinished(5000))
            skyloom.kill();
        skyloom.waitForFinished(5000);
    });
    int shown = 0;
    const bool drawn = QTest::qWaitFor(
        [&shown] {
            shown = pixels_on_screen(Served);
            return shown > 5000;
        },
        20000);
    QVERIFY2(drawn, qPrintable(QStringLiteral("%1 pixels of the map on the screen").arg(shown)));
    QCOMPARE(skyloom.state(), QProcess::Running);
    const QString log = QString::fromLocal8Bit(skyloom.readAllStandardError());
    QVERIFY2(log.contains(QStringLiteral("globe drawn by ") + drawnBy), qPrintable(log));
}

SKYLOOM_TEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"

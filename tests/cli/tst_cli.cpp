/*
 * Table-driven checks of the command-line parser and of the renderer choice. Each parse row gives
 * the arguments that follow a fixed program path to parse_command_line, then checks one of two
 * outcomes: an early exit, with its status, stream and message text, or the options handed on to
 * the app. The renderer rows check only the outcome of --renderer. The chooseRendering rows fill
 * an OpenGlProbe by hand, so choose_rendering is checked without any display. The help and version
 * checks read the message text directly.
 */
#include "common/testsupport.h"

#include "app/commandline.h"

#include <QRegularExpression>

namespace {
// Where a finished command line's message goes.
enum class Stream { None, Out, Err };
} // namespace

// Registers the enum with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Stream)

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void usageNamesTheProgramAndEveryOption();
    void versionIsTheProjectVersion();
    void renderer_data();
    void renderer();
    void chooseRendering_data();
    void chooseRendering();
};

// Needed for the same reason as Stream, since the renderer tables store GlobeRendering values in
// their columns.
Q_DECLARE_METATYPE(GlobeRendering)

void TestCli::parse_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program name
    QTest::addColumn<int>("status");            // -1: the app goes on
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<QString>("says");    // the message holds this
    QTest::addColumn<int>("view");        // -1: none given
    QTest::addColumn<QString>("dataDir"); // "": none given
    QTest::addColumn<QString>("mapServer");

    // A null QString for every column where a row expects nothing; QString compares null and empty
    // as equal, so it also matches QUrl().toString() of an empty URL.
    const QString none;
    // With no arguments the parser must neither exit nor set any option.
    QTest::newRow("nothing") << QStringList() << -1 << Stream::None << none << -1 << none << none;
    QTest::newRow("help") << QStringList{"--help"} << 0 << Stream::Out << "Usage: skyloom" << -1
                          << none << none;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << Stream::Out << "--map-server <URL>" << -1
                        << none << none;
    // The usage text comes back with status 0 even though --version is given first, so help
    // outranks version whatever their order.
    QTest::newRow("help wins over version")
        << QStringList{"--version", "--help"} << 0 << Stream::Out << "Usage:" << -1 << none << none;
    QTest::newRow("version") << QStringList{"--version"} << 0 << Stream::Out << "Skyloom" << -1
                             << none << none;
    QTest::newRow("temperature") << QStringList{"--view", "temperature"} << -1 << Stream::None
                                 << none << 0 << none << none;
    // The --view=NAME form is accepted as well as a separate value word.
    QTest::newRow("rain") << QStringList{"--view=rain"} << -1 << Stream::None << none << 1 << none
                          << none;
    QTest::newRow("wind") << QStringList{"--view", "wind"} << -1 << Stream::None << none << 2
                          << none << none;
    QTest::newRow("change") << QStringList{"--view", "change"} << -1 << Stream::None << none << 3
                            << none << none;
    // Views are compared by index: temperature 0, rain 1, wind 2, change 3, daynight 5; no name
    // here gives 4.
    QTest::newRow("day/night is view 5, not 4")
        << QStringList{"--view", "daynight"} << -1 << Stream::None << none << 5 << none << none;
    // The names picture files carry work too.
    QTest::newRow("rain-snow") << QStringList{"--view", "rain-snow"} << -1 << Stream::None << none
                               << 1 << none << none;
    QTest::newRow("wind-pressure")
        << QStringList{"--view=wind-pressure"} << -1 << Stream::None << none << 2 << none << none;
    QTest::newRow("climate-change") << QStringList{"--view", "climate-change"} << -1 << Stream::None
                                    << none << 3 << none << none;
    QTest::newRow("day-night") << QStringList{"--view", "day-night"} << -1 << Stream::None << none
                               << 5 << none << none;
    QTest::newRow("view name in capitals")
        << QStringList{"--view", "Wind"} << -1 << Stream::None << none << 2 << none << none;
    // Rejected input exits with status 2 and its message on stderr.
    QTest::newRow("the pressure map is no view of its own")
        << QStringList{"--view", "pressure"} << 2 << Stream::Err << "unknown view 'pressure'" << -1
        << none << none;
    // A number is not read as a view, and the message expected here is the usage text.
    QTest::newRow("view by number")
        << QStringList{"--view", "1"} << 2 << Stream::Err << "Usage: skyloom" << -1 << none << none;
    QTest::newRow("view without a name") << QStringList{"--view"} << 2 << Stream::Err
                                         << "Missing value after '--view'" << -1 << none << none;
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << Stream::Err
                                    << "Unknown option 'fullscreen'" << -1 << none << none;
    // Same arguments as the row above; this row checks that the usage text follows the error.
    QTest::newRow("unknown option prints usage")
        << QStringList{"--fullscreen"} << 2 << Stream::Err << "--view <NAME>" << -1 << none << none;
    QTest::newRow("stray argument") << QStringList{"rain"} << 2 << Stream::Err
                                    << "unexpected argument 'rain'" << -1 << none << none;
    // The space survives, so the value is passed on as one argument.
    QTest::newRow("data folder") << QStringList{"--data-dir", "/tmp/sky loom"} << -1 << Stream::None
                                 << none << -1 << "/tmp/sky loom" << none;
    // An empty value after '=' is an error, not an absent option.
    QTest::newRow("empty data folder") << QStringList{"--data-dir="} << 2 << Stream::Err
                                       << "--data-dir needs a folder" << -1 << none << none;
    // A valid https URL is passed on with its port and path unchanged; each of the next rows
    // breaks one of scheme, host or syntax and must exit with status 2.
    QTest::newRow("https map server")
        << QStringList{"--map-server", "https://maps.example.org:8443/daily/"} << -1 << Stream::None
        << none << -1 << none << "https://maps.example.org:8443/daily/";
    QTest::newRow("http map server")
        << QStringList{"--map-server", "http://maps.example.org/"} << 2 << Stream::Err
        << "needs an https:// URL" << -1 << none << none;
    // Only the quoted value is expected here, so the message echoes what was given.
    QTest::newRow("no scheme") << QStringList{"--map-server", "maps.example.org"} << 2
                               << Stream::Err << "'maps.example.org'" << -1 << none << none;
    QTest::newRow("no host") << QStringList{"--map-server", "https:///daily"} << 2 << Stream::Err
                             << "needs an https:// URL" << -1 << none << none;
    QTest::newRow("malformed URL") << QStringList{"--map-server", "https://exa mple.org/"} << 2
                                   << Stream::Err << "needs an https:// URL" << -1 << none << none;
    QTest::newRow("ftp map server") << QStringList{"--map-server", "ftp://maps.example.org/"} << 2
                                    << Stream::Err << "needs an https:// URL" << -1 << none << none;
    QTest::newRow("everything at once")
        << QStringList{"--view", "change", "--data-dir", "d", "--map-server", "https://m.example/"}
        << -1 << Stream::None << none << 3 << "d"
        << "https://m.example/";
    // Qt's own options, with one or two dashes and with the value either as the next word or after
    // '=', are skipped without error and do not disturb the --view that follows.
    QTest::newRow("Qt's own options are left to Qt")
        << QStringList{"-platform", "offscreen",         "--style", "fusion",
                       "-reverse",  "-stylesheet=x.qss", "--view",  "wind"}
        << -1 << Stream::None << none << 2 << none << none;
    // Skipping -style and its value must not swallow the unknown option after it.
    QTest::newRow("a Qt option does not hide an error")
        << QStringList{"-style", "fusion", "--bogus"} << 2 << Stream::Err
        << "Unknown option 'bogus'" << -1 << none << none;
    // '--' ends option parsing, so every later word, even --help, is a stray argument.
    QTest::newRow("after -- nothing is an option")
        << QStringList{"--", "--help"} << 2 << Stream::Err << "unexpected argument '--help'" << -1
        << none << none;
}

// A status of 0 or more means an early exit. Then the message must contain the row's text, end in
// a newline and go to the stream the status implies. Otherwise there must be no message, and each
// optional field must be set exactly when the row gives it.
void TestCli::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(Stream, stream);
    QFETCH(QString, says);
    QFETCH(int, view);
    QFETCH(QString, dataDir);
    QFETCH(QString, mapServer);

    const CommandLine result =
        parse_command_line(QStringList{QStringLiteral("/usr/bin/skyloom")} + arguments);

    QCOMPARE(result.exitNow, status >= 0);
    if (result.exitNow) {
        QCOMPARE(result.exitStatus, status);
        // The result has no stream field; the stream follows from the status, 0 meaning stdout and
        // anything else stderr.
        QCOMPARE(result.exitStatus == 0 ? Stream::Out : Stream::Err, stream);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        QVERIFY(result.message.endsWith(QLatin1Char('\n')));
        return;
    }
    QCOMPARE(stream, Stream::None);
    QVERIFY(result.message.isEmpty());
    QCOMPARE(result.startView.has_value(), view >= 0);
    if (view >= 0)
        QCOMPARE(*result.startView, view);
    // value_or turns an absent folder into a null string, which matches the row's none.
    QCOMPARE(result.dataDir.value_or(QString()), dataDir);
    // An absent server becomes an empty QUrl whose text is empty; a given one must come back
    // unchanged through QUrl.
    QCOMPARE(result.mapServer.value_or(QUrl()).toString(), mapServer);
}

void TestCli::usageNamesTheProgramAndEveryOption()
{
    // Before QApplication exists, as main() calls it.
    const CommandLine result = parse_command_line({QStringLiteral("./build/skyloom"), "--help"});
    // The usage opens with the program's bare name whatever path it was started from, and it must
    // mention every option and every view name.
    QVERIFY(result.message.startsWith(QStringLiteral("Usage: skyloom [options]\n")));
    for (const char *option :
         {"--help", "--version", "--view <NAME>", "--data-dir <DIR>", "--map-server <URL>",
          "temperature", "rain", "wind", "change", "daynight"})
        QVERIFY2(result.message.contains(QLatin1String(option)), option);
}

void TestCli::versionIsTheProjectVersion()
{
    const CommandLine result = parse_command_line({QStringLiteral("skyloom"), "--version"});
    // The message is exactly the name, SKYLOOM_VERSION and a newline, and the version must be four
    // dot-separated numbers, such as 1.2.3.4.
    QCOMPARE(result.message, QStringLiteral("Skyloom " SKYLOOM_VERSION "\n"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                .match(QStringLiteral(SKYLOOM_VERSION))
                .hasMatch());
}

void TestCli::renderer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: the app goes on
    QTest::addColumn<GlobeRendering>("rendering");
    QTest::newRow("not asked") << QStringList() << -1 << GlobeRendering::Auto;
    QTest::newRow("cpu") << QStringList{"--renderer", "cpu"} << -1 << GlobeRendering::Cpu;
    // The renderer name is matched without regard to case, and --renderer=NAME is accepted.
    QTest::newRow("GL in capitals") << QStringList{"--renderer=GL"} << -1 << GlobeRendering::Gl;
    // In rows that exit, the rendering column is never compared, since renderer() returns first.
    QTest::newRow("unknown") << QStringList{"--renderer", "vulkan"} << 2 << GlobeRendering::Auto;
    QTest::newRow("no name") << QStringList{"--renderer"} << 2 << GlobeRendering::Auto;
}

// An error must exit with its status and a message that mentions the renderer; otherwise the
// chosen rendering must match the row.
void TestCli::renderer()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(GlobeRendering, rendering);
    const CommandLine result =
        parse_command_line(QStringList{QStringLiteral("/usr/bin/skyloom")} + arguments);
    QCOMPARE(result.exitNow, status >= 0);
    if (result.exitNow) {
        QCOMPARE(result.exitStatus, status);
        QVERIFY2(result.message.contains(QStringLiteral("renderer")), qPrintable(result.message));
        return;
    }
    QCOMPARE(result.rendering, rendering);
}

// In these rows, available means a context could be made, drawsGlobe means that context can draw
// the globe, and renderer is the renderer string the probe reports.
void TestCli::chooseRendering_data()
{
    QTest::addColumn<GlobeRendering>("asked");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("drawsGlobe");
    QTest::addColumn<QByteArray>("renderer");
    QTest::addColumn<GlobeRendering>("chosen");
    const QByteArray gpu("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)");
    const QByteArray llvmpipe("llvmpipe (LLVM 15.0.6, 256 bits)");
    using R = GlobeRendering;
    QTest::newRow("a GPU") << R::Auto << true << true << gpu << R::Gl;
    // Under Auto, software-rasterizer renderer strings choose the CPU even though GL is available
    // and could draw.
    QTest::newRow("llvmpipe") << R::Auto << true << true << llvmpipe << R::Cpu;
    QTest::newRow("softpipe") << R::Auto << true << true << QByteArray("softpipe") << R::Cpu;
    QTest::newRow("SwiftShader") << R::Auto << true << true << QByteArray("Google SwiftShader")
                                 << R::Cpu;
    QTest::newRow("no context") << R::Auto << false << false << QByteArray() << R::Cpu;
    // A GPU whose context cannot draw the globe still falls back to the CPU.
    QTest::newRow("too old for the shaders") << R::Auto << true << false << gpu << R::Cpu;
    // An explicit Gl request overrides the software-renderer check, but not a missing context.
    QTest::newRow("GL asked on llvmpipe") << R::Gl << true << true << llvmpipe << R::Gl;
    QTest::newRow("GL asked without a context")
        << R::Gl << false << false << QByteArray() << R::Cpu;
    QTest::newRow("CPU asked on a GPU") << R::Cpu << true << true << gpu << R::Cpu;
}

// The renderer for what the display offers: the GL only where it is a GPU's, or asked for
// and usable; the CPU wherever else, so the globe is always drawn.
void TestCli::chooseRendering()
{
    QFETCH(GlobeRendering, asked);
    QFETCH(bool, available);
    QFETCH(bool, drawsGlobe);
    QFETCH(QByteArray, renderer);
    QFETCH(GlobeRendering, chosen);
    // The probe is filled by hand, so the choice is tested without opening any display.
    OpenGlProbe probe;
    probe.available = available;
    probe.drawsGlobe = drawsGlobe;
    probe.renderer = renderer;
    QCOMPARE(choose_rendering(asked, probe), chosen);
}

SKYLOOM_TEST_MAIN(TestCli)
#include "tst_cli.moc"

/*
 * Turns argv into a CommandLine before any GUI exists. command_line_arguments decodes the raw
 * argv. parse_command_line drops the options Qt handles itself, lets QCommandLineParser read the
 * rest and checks each value. report_command_line_exit prints the message of an early exit. Every
 * refusal goes through refuse, which sets status 2. Help and version go through finish with status
 * 0. Parsing writes nothing; only report_command_line_exit prints.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {
// Options QGuiApplication, QApplication and the xcb platform take out of argv themselves;
// each may also be written with two dashes.
const QStringList QtOptionsWithValue{"-platform",
                                     "-platformpluginpath",
                                     "-platformtheme",
                                     "-plugin",
                                     "-qwindowgeometry",
                                     "-qwindowicon",
                                     "-qwindowtitle",
                                     "-session",
                                     "-display",
                                     "-geometry",
                                     "-title",
                                     "-icon",
                                     "-name",
                                     "-style",
                                     "-stylesheet"};
// Qt options that take no value; each is dropped on its own.
const QStringList QtFlags{"-reverse", "-widgetcount", "-sync", "-nograb", "-dograb"};
// Matched as prefixes, so the value is joined on with '=', as in "-style=fusion".
const QStringList QtOptionsWithEquals{
    "-style=", "-stylesheet=", "-qmljsdebugger=", "-dialogs=", "-fontengine="};

// Returns the arguments without Qt's options, so QCommandLineParser does not refuse them as
// unknown. argv[0] is always kept, and from a "--" on everything is kept as it stands, the "--"
// included.
QStringList without_qt_options(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0) {
            kept << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        // Dropping the first character maps "--platform" to "-platform", so one list serves both
        // spellings.
        const QString single =
            argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (QtOptionsWithValue.contains(single)) {
            // The option's value goes too: "-platform offscreen --view x" keeps only "--view x". A
            // valued option given last pushes i past the end, which ends the loop.
            ++i;
            continue;
        }
        const bool withEquals =
            std::any_of(QtOptionsWithEquals.begin(), QtOptionsWithEquals.end(),
                        [&single](const QString &prefix) { return single.startsWith(prefix); });
        if (QtFlags.contains(single) || withEquals)
            continue;
        kept << argument;
    }
    return kept;
}

// Collects the names and the short names in two lists, in the order of ViewSlugs. A slug without a
// short name adds only to the first list.
QString view_names_text()
{
    QStringList names, shortNames;
    for (const ViewSlug &slug : ViewSlugs) {
        names << QLatin1String(slug.name);
        if (slug.shortName)
            shortNames << QLatin1String(slug.shortName);
    }
    //: --help: the view names, then their short forms. The names themselves stay English.
    return QCoreApplication::translate("CommandLine", "%1 (or %2)")
        .arg(names.join(QLatin1String(", ")), shortNames.join(QLatin1String(", ")));
}

// Exit status 2, the message prefixed with the program name and ending in a newline. A non-empty
// usage follows after a blank line; an empty one leaves the problem line alone.
CommandLine refuse(const QString &problem, const QString &usage)
{
    CommandLine result;
    result.exitNow = true;
    result.exitStatus = 2;
    result.message = QStringLiteral("skyloom: ") + problem + QLatin1Char('\n');
    if (!usage.isEmpty())
        result.message += QLatin1Char('\n') + usage;
    return result;
}

// exitStatus stays 0, so report_command_line_exit prints the message on standard output.
CommandLine finish(const QString &message)
{
    CommandLine result;
    result.exitNow = true;
    result.message = message;
    return result;
}
} // namespace

// Checks run in a fixed order: parse errors, then stray positionals, then --help, then --version,
// then the values. So "--help --view nosuch" still prints the help, and a bad value is refused
// only when neither --help nor --version is given.
CommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Shows the Earth as a 3D globe draped with the day's weather "
                       "maps."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("CommandLine", "Shows this help and exits."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("CommandLine", "Shows the version and exits."));
    const QCommandLineOption view(
        QStringLiteral("view"),
        //: --help: NAME is the value's placeholder as the line above the text shows it.
        QCoreApplication::translate("CommandLine", "Starts with the view NAME: %1.")
            .arg(view_names_text()),
        //: --help: the placeholder of --view's value.
        QCoreApplication::translate("CommandLine", "NAME"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QCoreApplication::translate("CommandLine", "Keeps settings and maps in DIR."),
        //: --help: the placeholder of --data-dir's folder.
        QCoreApplication::translate("CommandLine", "DIR"));
    const QCommandLineOption mapServer(
        QStringLiteral("map-server"),
        QCoreApplication::translate("CommandLine", "Fetches the maps from URL (https only)."),
        //: --help: the placeholder of --map-server's address.
        QCoreApplication::translate("CommandLine", "URL"));
    const QCommandLineOption renderer(
        QStringLiteral("renderer"),
        QCoreApplication::translate("CommandLine",
                                    "Draws the globe with NAME: cpu (no OpenGL) or gl. Without it, "
                                    "OpenGL draws where the display has a graphics card's, the CPU "
                                    "otherwise."),
        QCoreApplication::translate("CommandLine", "NAME"));
    parser.addOptions({help, version, view, dataDir, mapServer, renderer});

    // The help text names the program by its argv[0] only when a QCoreApplication exists,
    // and none does yet: name it here.
    const QString program = arguments.isEmpty() || arguments.first().isEmpty()
                                ? QStringLiteral("skyloom")
                                : QFileInfo(arguments.first()).fileName();
    // The first line of helpText, up to its first newline, is swapped for the translated usage
    // line naming program. The rest of the text is kept from that newline on.
    QString usage = parser.helpText();
    usage = QCoreApplication::translate("CommandLine", "Usage: %1 [options]").arg(program) +
            usage.mid(usage.indexOf(QLatin1Char('\n')));

    // Refuses unknown options and options missing their value, with the parser's own text.
    if (!parser.parse(without_qt_options(arguments)))
        return refuse(parser.errorText(), usage);
    if (!parser.positionalArguments().isEmpty())
        return refuse(QCoreApplication::translate("CommandLine", "unexpected argument '%1'.")
                          .arg(parser.positionalArguments().first()),
                      usage);
    if (parser.isSet(help))
        return finish(usage);
    if (parser.isSet(version))
        return finish(QStringLiteral("Skyloom " SKYLOOM_VERSION "\n"));

    CommandLine result;
    if (parser.isSet(view)) {
        const QString name = parser.value(view);
        // Compares without case against each name and short name. There is no break, so if several
        // slugs match, the last one wins.
        for (const ViewSlug &slug : ViewSlugs)
            if (name.compare(QLatin1String(slug.name), Qt::CaseInsensitive) == 0 ||
                (slug.shortName &&
                 name.compare(QLatin1String(slug.shortName), Qt::CaseInsensitive) == 0))
                result.startView = slug.kind;
        // Still empty only when no slug matched the name.
        if (!result.startView)
            return refuse(
                QCoreApplication::translate("CommandLine", "unknown view '%1': choose one of %2.")
                    .arg(name, view_names_text()),
                usage);
    }
    if (parser.isSet(dataDir)) {
        // "--data-dir=" gives an empty value, which is refused here rather than taken as a folder.
        if (parser.value(dataDir).isEmpty())
            return refuse(QCoreApplication::translate("CommandLine", "--data-dir needs a folder."),
                          usage);
        result.dataDir = parser.value(dataDir);
    }
    if (parser.isSet(mapServer)) {
        const QString text = parser.value(mapServer);
        const QUrl url(text, QUrl::StrictMode);
        // Maps come over TLS only; anything else is refused rather than quietly used.
        if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
            return refuse(
                QCoreApplication::translate(
                    "CommandLine", "--map-server needs an https:// URL with a host name, not '%1'.")
                    .arg(text),
                QString());
        result.mapServer = url;
    }
    if (parser.isSet(renderer)) {
        // Lowercased, so "GL" and "Cpu" are accepted. The refusal quotes the value as it was
        // typed.
        const QString name = parser.value(renderer).toLower();
        if (name == QLatin1String("cpu"))
            result.rendering = GlobeRendering::Cpu;
        else if (name == QLatin1String("gl"))
            result.rendering = GlobeRendering::Gl;
        else
            return refuse(QCoreApplication::translate("CommandLine",
                                                      "unknown renderer '%1': choose cpu or gl.")
                              .arg(parser.value(renderer)),
                          usage);
    }
    return result;
}

// Each argument is decoded with the locale's 8-bit encoding, so non-ASCII paths survive.
QStringList command_line_arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int report_command_line_exit(const CommandLine &commandLine)
{
    // Status 0, from --help or --version, goes to stdout; a refusal goes to stderr.
    std::FILE *stream = commandLine.exitStatus == 0 ? stdout : stderr;
    std::fputs(commandLine.message.toLocal8Bit().constData(), stream);
    // Flushed so the text is out before main returns the status.
    std::fflush(stream);
    return commandLine.exitStatus;
}

// The command line as main() reads it before any window: arguments separated by NUL bytes.
// Whatever it holds, the answer is an exit with its text, or a start with a known view, an
// https map server with a host and a data folder that names something.
#include "fuzzsupport.h"

#include "app/commandline.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silence_qt_messages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList arguments{QStringLiteral("skyloom")};
    for (const QByteArray &part : input_bytes(data, size).split('\0'))
        arguments << QString::fromLocal8Bit(part);
    const CommandLine result = parse_command_line(arguments);
    if (result.exitNow) {
        FUZZ_CHECK(result.exitStatus == 0 || result.exitStatus == 2);
        FUZZ_CHECK(!result.message.isEmpty());
        return 0;
    }
    if (result.startView)
        FUZZ_CHECK(View::isMap(*result.startView) || *result.startView == View::DayNight);
    if (result.mapServer) {
        FUZZ_CHECK(result.mapServer->scheme() == QLatin1String("https"));
        FUZZ_CHECK(!result.mapServer->host().isEmpty());
    }
    if (result.dataDir)
        FUZZ_CHECK(!result.dataDir->isEmpty());
    return 0;
}

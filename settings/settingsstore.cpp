/*
 * Maps program settings onto keys of one ini file in the data folder, opening a fresh IniFile for
 * every read and write. Reads fall back to fixed defaults when a key is missing, and for the last
 * view and the frame rate also when the stored number is out of range. Each single-key saver
 * replaces the file on its own, while save gathers its keys into one writeEntries call so they
 * land together or not at all. Every failure becomes a SaveResult whose message ends with the file
 * path.
 */
#include "settings/settingsstore.h"

#include "settings/inifile.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const QString Section = QStringLiteral("Skyloom");
const QString FahrenheitKey = QStringLiteral("Farenheit");
const QString MphKey = QStringLiteral("MPH");
const QString IphKey = QStringLiteral("IPH");
const QString UtcKey = QStringLiteral("UTC");
const QString LastSphereKey = QStringLiteral("LastSphere");
const QString WindowSection = QStringLiteral("Window");
const QString GeometryKey = QStringLiteral("Geometry");
const QString DayNightSection = QStringLiteral("DayNight");
const QString RealisticKey = QStringLiteral("Realistic");
const QString TimelineSection = QStringLiteral("Timeline");
const QString FramesPerSecondKey = QStringLiteral("FramesPerSecond");

// The translated text is looked up in the "Settings" context and has the path appended to it.
SaveResult write_failure(const QString &path)
{
    return {false, QCoreApplication::translate("Settings", "Unable to write to ") + path};
}
} // namespace

SettingsStore::SettingsStore(QString dataDir)
    : m_dataDir(std::move(dataDir))
{}

QString SettingsStore::settings_file_path() const
{
    return m_dataDir + QStringLiteral("Skyloom.ini");
}

UnitFlags SettingsStore::read_unit_flags() const
{
    const IniFile ini(settings_file_path());
    UnitFlags flags;
    flags.fahrenheit = ini.readBool(Section, FahrenheitKey, false);
    flags.mph = ini.readBool(Section, MphKey, false);
    flags.inchesPerHour = ini.readBool(Section, IphKey, false);
    flags.utc = ini.readBool(Section, UtcKey, false);
    return flags;
}

SaveResult SettingsStore::save_unit_flags(const UnitFlags &flags)
{
    IniFile ini(settings_file_path());
    const std::pair<QString, bool> keys[] = {{FahrenheitKey, flags.fahrenheit},
                                             {MphKey, flags.mph},
                                             {IphKey, flags.inchesPerHour},
                                             {UtcKey, flags.utc}};
    // Each writeBool replaces the whole file, so a failure on a later key returns at once and
    // leaves the earlier keys already written.
    for (const auto &[key, value] : keys) {
        if (!ini.writeBool(Section, key, value))
            return write_failure(ini.path());
    }
    return {};
}

SaveResult SettingsStore::save(const Changes &changes)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<IniFile::Entry> entries;
    if (const std::optional<UnitFlags> &units = changes.units)
        entries << IniFile::Entry{Section, FahrenheitKey, flag(units->fahrenheit)}
                << IniFile::Entry{Section, MphKey, flag(units->mph)}
                << IniFile::Entry{Section, IphKey, flag(units->inchesPerHour)}
                << IniFile::Entry{Section, UtcKey, flag(units->utc)};
    // LastSphere is written on every save, while the optional groups are written only when set, so
    // a Changes holding only lastSphere still yields one entry.
    entries << IniFile::Entry{Section, LastSphereKey, QString::number(changes.lastSphere)};
    if (changes.realisticDayNight)
        entries << IniFile::Entry{DayNightSection, RealisticKey, flag(*changes.realisticDayNight)};
    if (changes.framesPerSecond)
        entries << IniFile::Entry{TimelineSection, FramesPerSecondKey,
                                  QString::number(*changes.framesPerSecond)};
    IniFile ini(settings_file_path());
    if (!ini.writeEntries(entries))
        return write_failure(ini.path());
    return {};
}

SaveResult SettingsStore::save_last_sphere(ViewKind view)
{
    IniFile ini(settings_file_path());
    if (!ini.writeInteger(Section, LastSphereKey, view))
        return write_failure(ini.path());
    return {};
}

ViewKind SettingsStore::read_last_sphere() const
{
    const QString path = settings_file_path();
    if (!QFile::exists(path))
        return View::Temperature;
    const int stored = IniFile(path).readInteger(Section, LastSphereKey, View::Temperature);
    // Any stored number outside Temperature to DayNight falls back, so a stored 9 or -1 gives
    // Temperature.
    return stored >= View::Temperature && stored <= View::DayNight ? stored : View::Temperature;
}

QByteArray SettingsStore::read_window_geometry() const
{
    const std::optional<QString> text =
        IniFile(settings_file_path()).readString(WindowSection, GeometryKey);
    // A missing key gives an empty array, which callers take as no saved geometry.
    return text ? QByteArray::fromBase64(text->toLatin1()) : QByteArray();
}

SaveResult SettingsStore::save_window_geometry(const QByteArray &geometry)
{
    IniFile ini(settings_file_path());
    // Base64 keeps the binary geometry block as a single line of plain ini text.
    if (!ini.writeString(WindowSection, GeometryKey, QString::fromLatin1(geometry.toBase64())))
        return write_failure(ini.path());
    return {};
}

bool SettingsStore::read_realistic_day_night() const
{
    return IniFile(settings_file_path()).readBool(DayNightSection, RealisticKey, false);
}

SaveResult SettingsStore::save_realistic_day_night(bool realistic)
{
    IniFile ini(settings_file_path());
    if (!ini.writeBool(DayNightSection, RealisticKey, realistic))
        return write_failure(ini.path());
    return {};
}

int SettingsStore::read_frames_per_second() const
{
    // A missing key gives 2, a stored 0 or 12 also gives 2, and a stored 5 stays 5.
    const int fps = IniFile(settings_file_path())
                        .readInteger(TimelineSection, FramesPerSecondKey, DefaultFramesPerSecond);
    // A hand-edited value out of range falls back rather than stalling or racing playback.
    return fps >= 1 && fps <= 8 ? fps : DefaultFramesPerSecond;
}

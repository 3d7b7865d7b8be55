/*
 * Holds the program's settings in memory on top of a SettingsStore, which reads them once at
 * construction. Each setter marks a change only when it applies, and save() passes just the marked
 * values, plus the last view, to the store in one call.
 */
#include "settings/appsettings.h"

AppSettings::AppSettings(QString dataDir)
    : m_store(std::move(dataDir))
    , m_units(m_store.read_unit_flags())
    , m_realistic(m_store.read_realistic_day_night())
    , m_fps(m_store.read_frames_per_second())
    , m_lastView(m_store.read_last_sphere())
{}

void AppSettings::setFramesPerSecond(int fps)
{
    // An unchanged value leaves the flag as it is, so an earlier change that is still unsaved
    // stays marked.
    if (fps == m_fps)
        return;
    m_fps = fps;
    m_fpsChanged = true;
}

void AppSettings::setUnits(const UnitFlags &units)
{
    // Any change of a pair counts, even back to what is stored.
    m_units = units;
    m_unitsChanged = true;
}

void AppSettings::setRealisticDayNight(bool realistic)
{
    if (realistic == m_realistic)
        return;
    m_realistic = realistic;
    m_realisticChanged = true;
}

SaveResult AppSettings::save()
{
    SettingsStore::Changes changes;
    if (m_unitsChanged)
        changes.units = m_units;
    // The last view is written on every save, changed or not.
    changes.lastSphere = m_lastView;
    if (m_realisticChanged)
        changes.realisticDayNight = m_realistic;
    if (m_fpsChanged)
        changes.framesPerSecond = m_fps;
    const SaveResult result = m_store.save(changes);
    if (result.ok)
        m_unitsChanged = m_realisticChanged = m_fpsChanged = false;
    return result;
}

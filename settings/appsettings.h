#pragma once

#include "core/globetypes.h"
#include "core/unitflags.h"
#include "settings/settingsstore.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The program's settings as the window uses them: read once at start, changed in memory,
// and written at close in one replacement of the settings file. A change stays marked until
// a save of it succeeded, so a save that failed is tried again by the next.
class AppSettings
{
public:
    explicit AppSettings(QString dataDir);

    const SettingsStore &store() const { return m_store; }

    const UnitFlags &units() const { return m_units; }
    void setUnits(const UnitFlags &units);
    bool unitsChanged() const { return m_unitsChanged; }

    bool realisticDayNight() const { return m_realistic; }
    void setRealisticDayNight(bool realistic);
    int framesPerSecond() const { return m_fps; }
    void setFramesPerSecond(int fps);

    // The view stored at the last close.
    ViewKind storedLastView() const { return m_store.read_last_sphere(); }
    // The view to store at the next save: the user's choice, or the stored one while a view
    // from the command line stands in for it.
    void setLastView(ViewKind view) { m_lastView = view; }
    void keepStoredLastView() { m_lastView = m_store.read_last_sphere(); }

    // The unit flags (when changed), the last view, then the day/night choice and the
    // playback speed (when changed), in one write.
    SaveResult save();

    QByteArray windowGeometry() const { return m_store.read_window_geometry(); }
    SaveResult saveWindowGeometry(const QByteArray &geometry)
    {
        return m_store.save_window_geometry(geometry);
    }

private:
    SettingsStore m_store;
    UnitFlags m_units;
    bool m_unitsChanged = false;
    bool m_realistic = false;
    bool m_realisticChanged = false;
    int m_fps = SettingsStore::DefaultFramesPerSecond;
    bool m_fpsChanged = false;
    ViewKind m_lastView = View::Temperature;
};

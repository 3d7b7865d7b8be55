#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"
#include "globe/glprobe.h"
#include "legend/legendbars.h"
#include "legend/statuslinelabel.h"
#include "settings/appsettings.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QSystemSemaphore;
class BusyIndicator;
class Drawer;
class GlobeActions;
class GlobeController;
class GlobePicture;
class GlobeScene;
class GlobeViewport;
class MapService;
class ReadoutOverlay;
class THelpForm;
class TimeBar;
class TSettingsForm;
struct MapOutcome;
struct ProductInfo;

// What the main window builds its services from. A running program takes the defaults;
// tests hand in a fixed clock, a local map server and a folder of their own.
struct MainFormSetup
{
    const Clock *clock = nullptr;      // null: the system clock
    QString mapServer;                 // empty: the public map server
    QString dataDir;                   // empty: the platform's data folder
    std::optional<ViewKind> startView; // instead of the stored last view, at the first start
    GlobeRendering rendering = GlobeRendering::Auto;
};

// The main window. It builds the services (maps, globe, settings) and the pieces of the
// window in one place, wires them together and keeps its handlers short: the services do
// the work and report what changed.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMainForm(MainFormSetup setup = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    MapService &maps() const { return *m_maps; }
    TimeBar *timeBar() const { return m_timeBar; }
    GlobeController &globe() const { return *m_globe; }
    GlobeScene &scene() const;
    GlobeViewport *viewport() const;
    QLabel *statusLabel() const { return m_status.label(); }
    BusyIndicator *busyIndicator() const;
    Drawer *drawer() const { return m_drawer; }
    // The position and value under the pointer, over the globe's bottom-left corner.
    ReadoutOverlay *readout() const { return m_readout; }
    QPushButton *buttonForView(ViewKind kind) const;
    LegendBars &legendBars() { return m_legend; }
    THelpForm *helpForm() const { return m_helpForm.get(); }
    TSettingsForm *settingsForm() const { return m_settingsForm.get(); }
    QAction *savePictureAction() const;
    // The globe's right-click menu; null until first asked for.
    QMenu *globeMenu() const;

    // The view the user chose last.
    ViewKind currentView() const { return m_currentView; }
    // The view whose map or earth is on the globe, which the title and legend describe.
    ViewKind shownView() const { return m_shownView; }
    // Where the map on the climate sphere came from, and when.
    MapSourceKind mapSource() const { return m_mapSource; }
    DateTimeDays utcStamp() const { return m_utcStamp; }
    const QString &statusError() const { return m_status.error(); }
    const UnitFlags &units() const { return m_settings.units(); }
    bool settingsChanged() const { return m_settings.unitsChanged(); }
    bool firstActivation() const { return m_firstActivation; }
    // Whether images are still being decoded in the background: the earth and night
    // lights, and the start view's map.
    bool loadingImages() const;
    const QString &dataDir() const;
    bool realisticDayNight() const;
    // Switches Day/Night between the fixed band and the true terminator; kept in the
    // settings file with the others.
    void setRealisticDayNight(bool realistic);
    // skyloom-<view>-<map time, UTC>.png
    QString suggestedPictureName() const;
    // Asks where to save a picture, given the suggested file name; empty cancels. Tests put
    // their own in place of the file dialog.
    void setSavePathPrompt(std::function<QString(const QString &)> prompt);

    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormClose();
    void FormDestroy();
    void TempsButtonClick(QObject *sender);
    void DayNightButtonClick();
    void DrawerButtonClick();
    void HelpButtonClick();
    void SettingsButtonClick();
    // Back to the start-up camera, the meridian under the sun facing the viewer (Home).
    void ResetViewClick();
    // Fetches the shown map view again now, whatever its age, keeping the status line until
    // the answer (F5); Day/Night works out its terminator again.
    void RefreshClick();
    // Saves what the globe view shows, legend bar and status text included, as a PNG where
    // the user says (Ctrl+S); written off the UI thread, reported by pictureSaved.
    void SavePictureClick();
    // Full screen on and off (F11).
    void FullScreenClick();
    // Platform life-cycle events: 1 became active, 3 entered the background.
    bool HandleAppEvent(int eventCode);

    // Shows one view on the globe with its legend and clock text; 10 shows again the view
    // that is on the globe.
    void ShowView(ViewKind kind);
    // Fetches the shown map again once it has reached the freshness limit, as a switch to
    // the view would, but quietly; answers whether it started.
    bool check_map_freshness();

signals:
    void pictureSaved(const QString &path, bool ok);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TMainForm(const MainFormSetup &setup, const ProductInfo &product, QWidget *parent);
    // One answer for the view the user wants: what goes on the globe and what the status
    // line says.
    void mapReady(const MapOutcome &outcome);
    // The start view's map decoded before the first activation.
    void startMapDecoded(const QImage &image);
    // Starts a stored view: maps through their button, Day/Night directly.
    void startView(ViewKind kind);
    void createActions();
    void updateAccessibleDescription();
    void updateReadout();
    void showFileDate(const QDateTime &written);
    // The "Now" map of a view: on the globe, unless the user stepped to another frame of it.
    void showNowMap(const MapOutcome &outcome);
    void forecastFrameShown(const QImage &image);
    // The valid time of the forecast frame on the globe; none at "Now" and without a timeline.
    std::optional<QDateTime> forecastFrameTime() const;
    // The status line's second line: the map's date, or the shown forecast frame's.
    void showTimeStatus();
    void forgetQuietFailure();

    std::unique_ptr<Ui::TMainForm> ui;
    SystemClock m_systemClock;
    const Clock &m_clock;
    // A view from the command line, which stands in for the stored one at the first start.
    std::optional<ViewKind> m_startView;
    AppSettings m_settings;
    MapService *m_maps = nullptr;
    GlobeController *m_globe = nullptr;
    GlobeActions *m_actions = nullptr;
    GlobePicture *m_picture = nullptr;
    Drawer *m_drawer = nullptr;
    LegendBars m_legend;
    StatusLine m_status;
    ReadoutOverlay *m_readout = nullptr;
    TimeBar *m_timeBar = nullptr;
    std::unique_ptr<QSystemSemaphore> m_mutex;

    ViewKind m_currentView = View::Temperature;
    ViewKind m_shownView = View::Temperature;
    MapSourceKind m_mapSource = Source::TodayFrame;
    DateTimeDays m_utcStamp = 0;
    bool m_firstActivation = true;

    std::unique_ptr<THelpForm> m_helpForm;
    std::unique_ptr<TSettingsForm> m_settingsForm;
};

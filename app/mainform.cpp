#include "app/mainform.h"

#include "app/globeactions.h"
#include "app/globepicture.h"
#include "app/windowgeometry.h"
#include "globe/globecontroller.h"
#include "globe/globeinput.h"
#include "globe/globerenderer.h"
#include "globe/globeviewport.h"
#include "help/helpform.h"
#include "legend/statusline.h"
#include "maps/forecast.h"
#include "maps/frameurls.h"
#include "maps/mapservice.h"
#include "maps/timeline.h"
#include "product/productinfo.h"
#include "readout/readoutoverlay.h"
#include "settings/savefailure.h"
#include "settings/settingsform.h"
#include "ui_mainform.h"
#include "widgets/busyindicator.h"
#include "widgets/darkstyle.h"
#include "widgets/drawer.h"
#include "widgets/modal.h"
#include "widgets/resources.h"
#include "widgets/timebar.h"
#include "widgets/toolbaricons.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSystemSemaphore>

namespace {
// "skyloom.startup.info=true" in QT_LOGGING_RULES reports when the first map reached the
// screen, for measuring the start.
Q_LOGGING_CATEGORY(startupLog, "skyloom.startup", QtWarningMsg)
} // namespace

namespace {
QString data_folder_of(const MainFormSetup &setup, const ProductInfo &product)
{
    return setup.dataDir.isEmpty() ? product.dataDir
                                   : data_folder(setup.dataDir, product.versionMajor);
}
} // namespace

TMainForm::TMainForm(MainFormSetup setup, QWidget *parent)
    : TMainForm(setup, load_product_info(), parent)
{}

TMainForm::TMainForm(const MainFormSetup &setup, const ProductInfo &product, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TMainForm>())
    , m_clock(setup.clock ? *setup.clock : m_systemClock)
    , m_startView(setup.startView)
    , m_settings(data_folder_of(setup, product))
    , m_status(nullptr)
{
    init_skyloom_resources();
    ui->setupUi(this);
    m_status = StatusLine(ui->StatusLabel);
    m_drawer = new Drawer(ui->MultiView1, ui->Body, ui->BodyLayout, this);
    m_legend = create_legend_bars(ui->Viewport3D1);
    ui->DrawerButton->setIcon(menu_icon(devicePixelRatioF()));
    set_font_pixel_size(ui->StatusLabel, 16);

    // The services, each given what it depends on.
    const QString server =
        setup.mapServer.isEmpty() ? QString::fromLatin1(DefaultMapServer) : setup.mapServer;
    m_maps = new MapService(m_clock, data_folder_of(setup, product), server, this);
    m_maps->setTextureFits(&GlobeRenderer::fitsKnownMaxTextureSize);
    m_globe = new GlobeController(m_clock, this);
    m_globe->setRealisticDayNight(m_settings.realisticDayNight());
    GlobeViewport *view = ui->Viewport3D1;
    // Only the asking costs: a context on an offscreen surface.
    const GlobeRendering rendering =
        setup.rendering == GlobeRendering::Cpu
            ? GlobeRendering::Cpu
            : choose_rendering(setup.rendering, probe_opengl());
    view->setRendering(rendering);
    qCInfo(startupLog, "globe drawn by %s", rendering == GlobeRendering::Cpu ? "the CPU" : "OpenGL");
    view->setScene(&m_globe->scene());
    auto *input = new GlobeInput(view, *m_globe);
    m_readout = new ReadoutOverlay(view, m_globe->scene(), m_clock);
    m_picture = new GlobePicture(view, ui->StatusLabel, ui->ToolBar1, this);
    ForecastTimeline &timeline = m_maps->timeline();
    timeline.setFramesPerSecond(m_settings.framesPerSecond());
    m_timeBar = new TimeBar(timeline, view);
    m_readout->setBottomReserve(TimeBar::BarHeight);

    // Their reports.
    connect(m_maps, &MapService::mapReady, this, &TMainForm::mapReady);
    connect(m_maps, &MapService::startMapDecoded, this, &TMainForm::startMapDecoded);
    connect(m_maps, &MapService::busyChanged, this, [this](bool busy) {
        ui->AniIndicator1->setEnabled(busy);
        ui->AniIndicator1->setVisible(busy);
    });
    connect(&timeline, &ForecastTimeline::frameShown, this, &TMainForm::forecastFrameShown);
    connect(&timeline, &ForecastTimeline::frameFailed, this, [this](int, const QString &reason) {
        m_status.setError(tr("Forecast frame not loaded: ") + reason);
        m_status.show_status_error();
    });
    connect(m_globe, &GlobeController::cameraMoved, this, &TMainForm::updateReadout);
    // Not looked up frame by frame while the globe turns on; back when it stops.
    connect(m_globe, &GlobeController::spinningChanged, this,
            [this](bool spinning) { spinning ? m_readout->suspend() : m_readout->refresh(); });
    connect(m_globe, &GlobeController::clockFollowed, this, [this] {
        updateAccessibleDescription();
        showTimeStatus();
        m_status.show_status_error();
        // The solar time under a resting pointer has moved on too.
        m_readout->refresh();
    });
    connect(input, &GlobeInput::pressed, this, [this] {
        // A tap on the globe puts a slid-in drawer away.
        m_drawer->hideDrawer();
        m_readout->refresh();
    });
    connect(input, &GlobeInput::pointerMoved, m_readout, &ReadoutOverlay::pointerMoved);
    connect(input, &GlobeInput::pointerLeft, m_readout, &ReadoutOverlay::pointerLeft);
    connect(m_picture, &GlobePicture::saved, this, [this](const QString &path, bool ok) {
        if (!ok)
            m_status.set_status(tr("Unable to save the picture to ") + path);
        emit pictureSaved(path, ok);
    });

    // The user's.
    for (QPushButton *b :
         {ui->TempsButton, ui->RainButton, ui->WindButton, ui->PressureButton, ui->AnomolyButton})
        connect(b, &QPushButton::clicked, this, [this, b] { TempsButtonClick(b); });
    connect(ui->DayNightButton, &QPushButton::clicked, this, &TMainForm::DayNightButtonClick);
    connect(ui->DrawerButton, &QToolButton::clicked, this, &TMainForm::DrawerButtonClick);
    connect(ui->HelpButton, &QPushButton::clicked, this, &TMainForm::HelpButtonClick);
    connect(ui->SettingsButton, &QPushButton::clicked, this, &TMainForm::SettingsButtonClick);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](QPoint pos) { m_actions->popupMenu(view->mapToGlobal(pos)); });
    createActions();

    FormCreate();
    // The first frame already shows what the first activation will, without the spheres of
    // other views, turned to the sun.
    const ViewKind start = m_startView.value_or(m_settings.storedLastView());
    m_globe->turnToTheSun();
    apply_view_visibility(m_globe->scene(), start);
    m_maps->prefetch(start);
    // A fresh start map needs neither the earth nor the lights until Day/Night is shown,
    // which saves their memory on most days.
    if (!m_maps->hasPrefetch())
        m_globe->loadEarthAndNight();
    if (startupLog().isInfoEnabled()) {
        connect(view, &GlobeViewport::frameShown, this, [this, view] {
            const GlobeScene &scene = m_globe->scene();
            if (scene.ClimateSphere.isVisible() && !scene.climateTexture.image().isNull()) {
                qCInfo(startupLog, "first frame with a map");
                disconnect(view, &GlobeViewport::frameShown, this, nullptr);
            }
        });
    }
    // Screen readers name the window as its title does.
    setAccessibleName(windowTitle());
    restore_window_geometry(this, m_settings.windowGeometry());

    // The help and settings windows come after the main window's creation, which loaded
    // what they show.
    m_helpForm = std::make_unique<THelpForm>(product.fileVersion, product.buildDate);
    m_settingsForm = std::make_unique<TSettingsForm>();
    // Connected first, so the radios taking the stored flags count as a change, as any
    // change of a pair does.
    connect(m_settingsForm.get(), &TSettingsForm::unitsChanged, this,
            [this] { m_settings.setUnits(m_settingsForm->units()); });
    m_settingsForm->setUnits(m_settings.units());
}

TMainForm::~TMainForm() { FormDestroy(); }

GlobeScene &TMainForm::scene() const { return m_globe->scene(); }
const QString &TMainForm::dataDir() const { return m_maps->cache().dataDir(); }
GlobeViewport *TMainForm::viewport() const { return ui->Viewport3D1; }
BusyIndicator *TMainForm::busyIndicator() const { return ui->AniIndicator1; }
QAction *TMainForm::savePictureAction() const { return m_actions->savePictureAction(); }
QMenu *TMainForm::globeMenu() const { return m_actions->menu(); }
bool TMainForm::realisticDayNight() const { return m_globe->realisticDayNight(); }
bool TMainForm::loadingImages() const { return m_globe->loadingImages() || m_maps->prefetching(); }

QPushButton *TMainForm::buttonForView(ViewKind kind) const
{
    for (QPushButton *b : {ui->TempsButton, ui->RainButton, ui->WindButton, ui->PressureButton,
                           ui->AnomolyButton, ui->DayNightButton})
        if (b->property("tag").toInt() == kind)
            return b;
    return nullptr;
}

void TMainForm::FormCreate()
{
    // Named system-wide object, as an installer or a second instance may look for it.
    m_mutex = std::make_unique<QSystemSemaphore>(QStringLiteral("SkyloomMutex"), 1,
                                                 QSystemSemaphore::Open);
    ui->PressureButton->hide();
    ui->WindButton->setText(tr("Wind/Pressure"));
    ui->TempsButton->setProperty("tag", View::Temperature);
    ui->RainButton->setProperty("tag", View::RainSnow);
    ui->WindButton->setProperty("tag", View::Wind);
    ui->PressureButton->setProperty("tag", View::Pressure);
    ui->AnomolyButton->setProperty("tag", View::ClimateChange);
    ui->DayNightButton->setProperty("tag", View::DayNight);
    m_utcStamp = utc_now(m_clock);
    create_legend_labels(m_legend);
    ui->AniIndicator1->setEnabled(false);
    ui->AniIndicator1->hide();

#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    // Only mobile platforms report a real background/resume life cycle.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            HandleAppEvent(1);
        else if (s == Qt::ApplicationSuspended)
            HandleAppEvent(3);
    });
#endif
}

void TMainForm::createActions()
{
    GlobeActions::Handlers h;
    h.turn = [this](float dYaw, float dPitch) { m_globe->turn(dYaw, dPitch); };
    h.zoom = [this](int delta) { m_globe->zoom(delta); };
    h.resetView = [this] { ResetViewClick(); };
    h.refresh = [this] { RefreshClick(); };
    h.savePicture = [this] { SavePictureClick(); };
    h.help = [this] { HelpButtonClick(); };
    h.settings = [this] { SettingsButtonClick(); };
    h.fullScreen = [this] { FullScreenClick(); };
    h.quit = [this] { close(); };
    h.setRealisticDayNight = [this](bool on) { setRealisticDayNight(on); };
    ForecastTimeline &timeline = m_maps->timeline();
    h.previousFrame = [&timeline] { timeline.step(-1); };
    h.nextFrame = [&timeline] { timeline.step(1); };
    h.playPause = [&timeline] { timeline.togglePlay(); };
    h.setFramesPerSecond = [this, &timeline](int fps) {
        timeline.setFramesPerSecond(fps);
        m_settings.setFramesPerSecond(timeline.framesPerSecond());
    };
    for (QPushButton *b :
         {ui->TempsButton, ui->RainButton, ui->WindButton, ui->AnomolyButton, ui->DayNightButton})
        h.views.append({b->text(), [this, b] { startView(b->property("tag").toInt()); }});
    m_actions = new GlobeActions(this, std::move(h));
    m_actions->realisticDayNightAction()->setChecked(m_globe->realisticDayNight());
    m_actions->setFramesPerSecond(m_settings.framesPerSecond());

    // The drawer's buttons: Tab reaches them, Space and Enter press them; a mouse click
    // leaves no focus mark behind.
    for (QPushButton *b : ui->Rectangle2->findChildren<QPushButton *>()) {
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoDefault(true);
    }
    // The globe holds the focus at start and after a click, so no button shows a mark until
    // the keyboard moves to it; it is no Tab stop, as it has no mark of its own.
    ui->Viewport3D1->setFocusPolicy(Qt::ClickFocus);
    ui->Viewport3D1->setFocus();
}

void TMainForm::FormActivate()
{
    if (m_firstActivation) {
        m_globe->turnToTheSun();
        m_currentView = m_startView.value_or(m_settings.storedLastView());
        // Until its first map arrives, the chosen view stands over the bare earth.
        m_shownView = m_currentView;
        m_maps->setShownView(m_shownView);
        startView(m_currentView);
        // A view from the command line stands in for the stored one until the user chooses.
        if (m_startView)
            m_settings.keepStoredLastView();
    }
    ShowView(View::Refresh);
    m_firstActivation = false;
    m_maps->dropPrefetch();
}

void TMainForm::startView(ViewKind kind)
{
    if (View::isMap(kind))
        TempsButtonClick(buttonForView(kind));
    else if (kind == View::DayNight)
        DayNightButtonClick();
}

void TMainForm::ResetViewClick() { m_globe->resetView(); }

void TMainForm::FullScreenClick() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void TMainForm::FormResize()
{
    const double ratio = double(width()) / double(height());
    m_drawer->setMode(ratio <= 1.25 ? Drawer::Mode::Drawer : Drawer::Mode::Panel);
    ui->StatusLabel->resize(ui->ToolBar1->width() - ui->StatusLabel->x() - 13,
                            ui->StatusLabel->height());
    layout_legend(m_legend, m_shownView, units());
}

void TMainForm::FormClose()
{
    // A settings file that cannot be written is reported once; the window still closes.
    const SaveResult result = m_settings.save();
    if (!result.ok)
        report_save_failure(this, result.error);
}

void TMainForm::FormDestroy()
{
    // Running downloads are dropped; nothing they started reaches this window afterwards.
    delete m_maps;
    m_maps = nullptr;
    m_mutex.reset();
}

void TMainForm::TempsButtonClick(QObject *sender)
{
    const ViewKind kind = sender->property("tag").toInt();
    m_currentView = kind;
    m_settings.setLastView(kind);
    m_status.setError(QString());
    forgetQuietFailure();
    if (m_helpForm)
        m_helpForm->close();
    if (m_settingsForm)
        m_settingsForm->close();
    m_status.clear_status();
    m_maps->show(kind);
    m_drawer->hideDrawer();
}

void TMainForm::DayNightButtonClick()
{
    m_currentView = View::DayNight;
    m_settings.setLastView(View::DayNight);
    m_status.setError(QString());
    forgetQuietFailure();
    m_maps->show(View::DayNight);
    ShowView(View::DayNight);
    m_drawer->hideDrawer();
}

void TMainForm::ShowView(ViewKind kind)
{
    if (kind == View::Refresh)
        kind = m_shownView;
    if (m_globe->showView(kind)) {
        m_shownView = kind;
        m_maps->setShownView(kind);
    }
    layout_legend(m_legend, kind, units());
    // Above the legend bar; Day/Night has none.
    m_timeBar->setBottomMargin(m_shownView == View::DayNight ? 0 : Legend::BarHeight);
    m_timeBar->setNoTimelineText(m_shownView == View::DayNight
                                     ? tr("No forecast frames for Day / Night")
                                     : tr("No forecast frames for this map"));
    updateAccessibleDescription();
    showTimeStatus();
    // An error stays on screen until another view is chosen.
    m_status.show_status_error();
    m_firstActivation = false;
    m_readout->setView(m_shownView, units());
}

void TMainForm::mapReady(const MapOutcome &outcome)
{
    // A refresh nobody asked for keeps the status line; its reason goes beside it.
    if (outcome.quiet && !outcome.error.isEmpty()) {
        if (!outcome.image.isNull()) {
            showNowMap(outcome);
            ShowView(outcome.kind);
        }
        m_status.setRefreshProblem(outcome.reason());
        updateAccessibleDescription();
        return;
    }
    forgetQuietFailure();
    if (outcome.networkError)
        m_status.setReason(*outcome.networkError);
    m_status.setError(outcome.error);
    if (!outcome.image.isNull()) {
        showNowMap(outcome);
        ShowView(outcome.kind);
        if (m_maps->timeline().atNow())
            showFileDate(outcome.fileTime);
    }
    m_status.show_status_error();
}

void TMainForm::showNowMap(const MapOutcome &outcome)
{
    ForecastTimeline &timeline = m_maps->timeline();
    // A frame the user stepped to stays on the globe; the new "Now" map waits in the timeline.
    const bool steppedAway =
        timeline.isAvailable() && !timeline.atNow() && timeline.view() == outcome.kind;
    if (!steppedAway)
        m_globe->scene().climateTexture.setImage(outcome.image);
    m_mapSource = outcome.source;
    m_utcStamp = outcome.utcStamp;
    // A cache file does not say which run it came from: the run of the day it was written,
    // which is where nearly all of them come from; a run the server lacks ends at frame 00.
    const bool cached = outcome.source == Source::Cache && outcome.fileTime.isValid();
    timeline.setNowMap(outcome.kind, cached ? Source::TodayFrame : outcome.source,
                       cached ? outcome.fileTime.toUTC() : from_days(outcome.utcStamp),
                       outcome.image);
}

std::optional<QDateTime> TMainForm::forecastFrameTime() const
{
    const ForecastTimeline &timeline = m_maps->timeline();
    if (!View::isMap(m_shownView) || !timeline.isAvailable() || timeline.view() != m_shownView ||
        timeline.atNow())
        return std::nullopt;
    return timeline.validTime(timeline.current());
}

void TMainForm::showTimeStatus()
{
    m_timeBar->setUtc(units().utc);
    if (const std::optional<QDateTime> valid = forecastFrameTime())
        m_status.set_status(
            forecast_frame_status(m_shownView, *valid, m_clock.nowUtc(), units().utc, QLocale()));
    else
        m_status.show_clock_status(m_shownView, m_mapSource, units().utc, m_utcStamp,
                                   m_clock.nowUtc());
}

void TMainForm::forecastFrameShown(const QImage &image)
{
    m_globe->scene().climateTexture.setImage(image);
    m_status.setError(QString());
    showTimeStatus();
    // The "Now" frame is dated as when it first came.
    updateAccessibleDescription();
    m_readout->refresh();
}

void TMainForm::showFileDate(const QDateTime &written)
{
    m_status.show_file_date_status(m_shownView, m_mapSource, written, units().utc);
}

void TMainForm::startMapDecoded(const QImage &image)
{
    // Too late once the first activation has loaded the view by itself.
    if (image.isNull() || !m_firstActivation) {
        // The earth stands in until a map comes, unless the activation brought one.
        if (m_globe->scene().climateTexture.image().isNull())
            m_globe->loadEarthAndNight();
        return;
    }
    m_globe->scene().climateTexture.setImage(image);
}

void TMainForm::forgetQuietFailure()
{
    if (m_status.refreshProblem().isEmpty())
        return;
    m_status.setRefreshProblem(QString());
    updateAccessibleDescription();
}

bool TMainForm::check_map_freshness() { return m_maps->check_map_freshness(); }

void TMainForm::RefreshClick()
{
    // A map view still on its way has its download already.
    if (View::isMap(m_shownView) && m_shownView == m_currentView)
        m_maps->refresh(m_shownView);
    else if (m_shownView == View::DayNight)
        ShowView(View::DayNight);
}

void TMainForm::updateAccessibleDescription()
{
    // The view is named as its button is.
    const QPushButton *button = buttonForView(m_shownView);
    DateTimeDays stamp = m_utcStamp;
    QString offset;
    if (const std::optional<QDateTime> valid = forecastFrameTime()) {
        stamp = to_days(*valid);
        offset = forecast_offset_text(*valid, m_clock.nowUtc());
    }
    ui->Viewport3D1->setAccessibleDescription(
        globe_description(m_shownView, button ? button->text() : QString(), stamp, m_clock.nowUtc(),
                          m_status.refreshProblem(), offset));
}

void TMainForm::updateReadout()
{
    // A spinning globe is not looked up frame by frame.
    if (!m_globe->isSpinning())
        m_readout->refresh();
}

QString TMainForm::suggestedPictureName() const
{
    // A map is named by its time; the terminator is now.
    if (const std::optional<QDateTime> valid = forecastFrameTime())
        return GlobePicture::suggestedName(m_shownView, *valid);
    return GlobePicture::suggestedName(m_shownView, View::isMap(m_shownView) ? from_days(m_utcStamp)
                                                                             : m_clock.nowUtc());
}

void TMainForm::setSavePathPrompt(std::function<QString(const QString &)> prompt)
{
    m_picture->setPathPrompt(std::move(prompt));
}

void TMainForm::SavePictureClick() { m_picture->saveAs(this, suggestedPictureName()); }

void TMainForm::setRealisticDayNight(bool realistic)
{
    if (!m_globe->setRealisticDayNight(realistic))
        return;
    m_settings.setRealisticDayNight(realistic);
    m_actions->realisticDayNightAction()->setChecked(realistic);
}

void TMainForm::DrawerButtonClick() { m_drawer->showDrawer(); }

void TMainForm::HelpButtonClick()
{
    m_drawer->hideDrawer();
    show_modal(m_helpForm.get(), this);
}

void TMainForm::SettingsButtonClick()
{
    m_drawer->hideDrawer();
    show_modal(m_settingsForm.get(), this);
}

bool TMainForm::HandleAppEvent(int eventCode)
{
    if (eventCode == 1) {
        m_currentView = m_settings.storedLastView();
        startView(m_currentView);
    } else if (eventCode == 3) {
        m_settings.save();
    }
    return true;
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    // Quietly: a folder that cannot be written has just been reported by FormClose.
    m_settings.saveWindowGeometry(saveGeometry());
    QWidget::closeEvent(event);
}

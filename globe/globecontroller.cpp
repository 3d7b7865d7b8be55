/*
 * Drives the globe scene from user input and the clock. A drag feeds a kinetic turn whose spin
 * timer steps the camera through turn, the one rule that keys, wheel and pinch also end in. A
 * one-minute timer recomputes the day/night terminator, but only while the night sphere is shown.
 * The images are requested once through the loader. The night image is kept as a pristine copy
 * that each terminator update cuts from. Camera changes are reported through cameraMoved, and
 * spins starting or stopping through spinningChanged.
 */
#include "globe/globecontroller.h"

#include "imaging/imageloader.h"

namespace {
// How often Day/Night moves its terminator on.
constexpr int FollowTheClockMs = 60 * 1000;
// Spin steps run about sixty times a second; each one passes the motion clock's time to the
// kinetic turn.
constexpr int SpinStepMs = 16;

// Kept in the layout the renderer uploads as it is.
QImage load_texture(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}
} // namespace

GlobeController::GlobeController(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_loader(new ImageLoader(this))
{
    connect(m_loader, &ImageLoader::loaded, this, &GlobeController::imageLoaded);
    // The camera starts at its home position, the same one resetView returns to.
    camera_home(m_scene, m_camera);
    m_dayNightTimer.setInterval(FollowTheClockMs);
    connect(&m_dayNightTimer, &QTimer::timeout, this, &GlobeController::followTheClock);
    // Started here, so motionTime counts milliseconds from construction unless a test supplies its
    // own clock.
    m_motionClock.start();
    m_spinTimer.setInterval(SpinStepMs);
    connect(&m_spinTimer, &QTimer::timeout, this, &GlobeController::spinStep);
}

GlobeController::~GlobeController() = default;

void GlobeController::loadEarthAndNight()
{
    // Repeated requests, as every showView of Day/Night makes, load nothing again; the flag is
    // only ever set.
    if (m_imagesRequested)
        return;
    m_imagesRequested = true;
    // imageLoaded matches each result by its job, so the order in which the two finish does not
    // matter.
    m_loader->load(Night,
                   [] { return load_texture(QStringLiteral(":/textures/nightlights.png")); });
    m_loader->load(Earth, [] { return load_texture(QStringLiteral(":/textures/earth.png")); });
}

// True while either image is still pending in the loader.
bool GlobeController::loadingImages() const { return m_loader->pending() > 0; }

void GlobeController::imageLoaded(int job, const QImage &image)
{
    // Jobs other than Earth and Night are ignored.
    if (job == Earth) {
        m_scene.earthTexture.setImage(image);
    } else if (job == Night) {
        // Shared until the first cut copies it.
        m_nightLightsCopy = image;
        m_scene.nightTexture.setImage(image);
        // A terminator worked out before the lights came cuts them now.
        if (m_scene.NightSphere.isVisible())
            updateDayNight();
    }
}

void GlobeController::updateDayNight(DayNightTurn turn)
{
    // The clock is read at each call, so the terminator matches the moment of the update; the
    // realistic flag picks the true sun over the fixed band.
    update_day_night(m_scene, m_nightLightsCopy, m_clock.nowUtc(),
                     m_realistic ? Terminator::TrueSun : Terminator::Band, turn);
}

void GlobeController::turnToTheSun()
{
    updateDayNight();
    // The climate sphere takes the earth sphere's new turn, so both stand at the same angle.
    m_scene.ClimateSphere.setRotationY(m_scene.EarthSphere.rotationY());
}

void GlobeController::resetView()
{
    turnToTheSun();
    // The camera goes home after the turn, so the sub-solar meridian faces it at rest.
    camera_home(m_scene, m_camera);
    emit cameraMoved();
}

bool GlobeController::showView(ViewKind kind)
{
    const bool dayNight = kind == View::DayNight;
    if (dayNight) {
        // Images are requested and the terminator is cut before the spheres are shown, so
        // Day/Night's first frame already has it.
        loadEarthAndNight();
        updateDayNight();
    }
    // A kind that names no view leaves the timer as it was and answers false.
    if (!apply_view_visibility(m_scene, kind))
        return false;
    // Only Day/Night keeps the minute timer running; any other view stops it.
    if (dayNight)
        m_dayNightTimer.start();
    else
        m_dayNightTimer.stop();
    return true;
}

void GlobeController::followTheClock()
{
    // A tick while Day/Night is hidden does nothing; Keep leaves the continents where the user
    // turned them, and only the light moves.
    if (!m_scene.NightSphere.isVisible())
        return;
    updateDayNight(DayNightTurn::Keep);
    emit clockFollowed();
}

bool GlobeController::setRealisticDayNight(bool realistic)
{
    // Setting the same value again does nothing and answers false.
    if (realistic == m_realistic)
        return false;
    m_realistic = realistic;
    // Hidden spheres take the change when Day/Night is next shown.
    if (m_scene.NightSphere.isVisible())
        updateDayNight(DayNightTurn::Keep);
    return true;
}

bool GlobeController::turn(float dYaw, float dPitch)
{
    const bool moved = camera_turn(m_scene, dYaw, dPitch);
    // The camera state mirrors the scene's angles after every turn, including one that moved
    // nothing, so the next drag starts from the angles shown.
    m_camera.FYCameraAngle = m_scene.CameraY.rotationY();
    m_camera.FXCameraAngle = m_scene.CameraX.rotationX();
    if (moved)
        emit cameraMoved();
    return moved;
}

void GlobeController::zoom(int wheelDelta)
{
    camera_mouse_wheel(m_scene, wheelDelta);
    emit cameraMoved();
}

void GlobeController::pinch(const GestureInfo &info)
{
    bool handled = false;
    // cameraMoved is emitted for every gesture step, whether or not it changed the camera; handled
    // is not read here.
    camera_gesture(m_scene, m_camera, info, handled);
    emit cameraMoved();
}

void GlobeController::press(QPointF pos)
{
    // A press catches a spinning globe at once.
    stopSpin();
    // A fresh swipe starts at the press time, and the camera records the press point that later
    // moves are measured from.
    m_kinetic.press(motionTime());
    camera_mouse_down(m_camera, float(pos.x()), float(pos.y()));
}

void GlobeController::drag(bool leftButton, QPointF pos)
{
    const float x = float(pos.x());
    const float y = float(pos.y());
    // Moves without the left button, which mouse tracking delivers, change nothing here.
    if (!leftButton)
        return;
    // The swipe is recorded as the pointer's offset from the press point, scaled to turning
    // angles, with the sign of y reversed.
    m_kinetic.move((x - m_camera.down.X) * CameraTurnPerPixel,
                   -(y - m_camera.down.Y) * CameraTurnPerPixel, motionTime());
    // The angles are read before and after the move, so cameraMoved fires only when the drag
    // actually turned the camera.
    const float yaw = m_scene.CameraY.rotationY();
    const float pitch = m_scene.CameraX.rotationX();
    camera_mouse_move(m_scene, m_camera, leftButton, x, y);
    if (yaw != m_scene.CameraY.rotationY() || pitch != m_scene.CameraX.rotationX())
        emit cameraMoved();
}

void GlobeController::release()
{
    // The kinetic turn decides from the release time whether the swipe was still moving; only then
    // does the spin timer start.
    if (m_kinetic.release(motionTime())) {
        m_spinTimer.start();
        emit spinningChanged(true);
    }
}

// Restarting the swipe at the current time drops the motion recorded so far.
void GlobeController::forgetSwipe() { m_kinetic.press(motionTime()); }

void GlobeController::stopSpin()
{
    // The kinetic state is stopped even when no timer runs; spinningChanged(false) is emitted only
    // if a spin was running.
    m_kinetic.stop();
    if (!m_spinTimer.isActive())
        return;
    m_spinTimer.stop();
    emit spinningChanged(false);
}

void GlobeController::spinStep()
{
    // A step with no turn due skips turn. A due step that turn cannot carry out ends the spin, as
    // does the kinetic turn coming to rest.
    const KineticTurn::Step step = m_kinetic.step(motionTime());
    const bool due = step.dYaw != 0 || step.dPitch != 0;
    // Nothing runs while the globe is still, held at a pitch limit included.
    if ((due && !turn(step.dYaw, step.dPitch)) || !m_kinetic.isSpinning())
        stopSpin();
}

qint64 GlobeController::motionTime() const
{
    // A test clock, when one is set, replaces the steady elapsed clock.
    return m_motionTime ? m_motionTime() : m_motionClock.elapsed();
}

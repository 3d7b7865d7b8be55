#pragma once

#include "core/datetime.h"
#include "core/globetypes.h"
#include "globe/cameracontrol.h"
#include "globe/daynight.h"
#include "globe/globescene.h"
#include "globe/kinetic.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>

class ImageLoader;

// Everything that turns, lights or shows the globe: the scene with its camera, the drag and
// its spin, the keys' turns, zoom and pinch (one turning rule for all of them), and
// Day/Night with its images and its minute-by-minute terminator. The scene says when a frame
// is due; this says when the camera moved and when a spin starts or stops.
class GlobeController : public QObject
{
    Q_OBJECT

public:
    explicit GlobeController(const Clock &clock, QObject *parent = nullptr);
    ~GlobeController() override;

    GlobeScene &scene() { return m_scene; }
    const GlobeScene &scene() const { return m_scene; }
    // down, FLastDistance, FYCameraAngle, FXCameraAngle
    const CameraHandlerState &cameraState() const { return m_camera; }

    // The earth and night-light images, decoded on the pool once asked for; they are needed
    // for Day/Night and stand in on the globe until a first map comes.
    void loadEarthAndNight();
    bool loadingImages() const;
    // Turns every sphere so that the meridian under the sun faces the camera at rest.
    void turnToTheSun();
    // Back to the start-up camera with the globe turned to the sun (Home).
    void resetView();
    // Shows the spheres of a view; Day/Night works out its terminator afresh and follows the
    // clock from then on. Answers whether the kind names a view.
    bool showView(ViewKind kind);
    // Day/Night's terminator for the clock's time, the earth turned to the sun or kept.
    void updateDayNight(DayNightTurn turn = DayNightTurn::ToTheSun);
    // While Day/Night is shown: the terminator moves to the clock's time over continents
    // that stay where they are.
    void followTheClock();
    // Runs only while Day/Night is on the globe, once a minute.
    const QTimer &dayNightTimer() const { return m_dayNightTimer; }
    bool realisticDayNight() const { return m_realistic; }
    // Switches between the fixed band and the true terminator; answers whether it changed.
    bool setRealisticDayNight(bool realistic);

    // The turning rule shared by keys, drags, spins, wheel and pinch. Answers whether
    // anything moved.
    bool turn(float dYaw, float dPitch);
    void zoom(int wheelDelta);
    void pinch(const GestureInfo &info);
    // A drag: press, moves with the left button held, release. A press catches a spinning
    // globe; a release while still moving leaves it spinning.
    void press(QPointF pos);
    void drag(bool leftButton, QPointF pos);
    void release();
    // A second finger turns a swipe into a pinch: the swipe leaves no spin behind.
    void forgetSwipe();
    bool isSpinning() const { return m_spinTimer.isActive(); }
    // Runs only while the globe spins on after a drag.
    const QTimer &spinTimer() const { return m_spinTimer; }
    // Milliseconds for the drag and spin, from a steady clock; tests step their own.
    void setMotionClock(std::function<qint64()> now) { m_motionTime = std::move(now); }

signals:
    // The camera turned or zoomed.
    void cameraMoved();
    void spinningChanged(bool spinning);
    // Day/Night moved on with the clock.
    void clockFollowed();

private:
    enum Image { Earth, Night };
    void imageLoaded(int job, const QImage &image);
    void spinStep();
    void stopSpin();
    qint64 motionTime() const;

    const Clock &m_clock;
    GlobeScene m_scene;
    CameraHandlerState m_camera;
    // The pristine night lights that every terminator update starts from.
    QImage m_nightLightsCopy;
    ImageLoader *m_loader;
    bool m_imagesRequested = false;
    bool m_realistic = false;
    QTimer m_dayNightTimer;
    KineticTurn m_kinetic;
    QTimer m_spinTimer;
    QElapsedTimer m_motionClock;
    std::function<qint64()> m_motionTime;
};

#include "globe/globeviewport.h"

#include "globe/cpuframes.h"
#include "globe/globescene.h"
#include "globe/globeview.h"

#include <QPainter>
#include <QResizeEvent>

GlobeViewport::GlobeViewport(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Every pixel is drawn by the frame; nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_rest.setSingleShot(true);
    m_rest.setInterval(RestMs);
    connect(&m_rest, &QTimer::timeout, this, &GlobeViewport::rested);
    setRendering(GlobeRendering::Cpu);
}

GlobeViewport::~GlobeViewport() = default;

void GlobeViewport::setRendering(GlobeRendering rendering)
{
    if (rendering == GlobeRendering::Gl) {
        delete m_frames;
        m_frames = nullptr;
        if (!m_gl) {
            m_gl = new GlobeView(this);
            m_gl->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_gl->setGeometry(rect());
            // Under the overlays, whenever they were made.
            m_gl->lower();
            m_gl->installEventFilter(this);
            connect(m_gl, &QOpenGLWidget::frameSwapped, this, [this] {
                if (m_imageSerial != m_serial)
                    emit frameShown(m_imageSerial = m_serial);
            });
            m_gl->setScene(m_scene);
        }
        return;
    }
    delete m_gl;
    m_gl = nullptr;
    if (!m_frames) {
        m_frames = new CpuFrames(this);
        connect(m_frames, &CpuFrames::frameReady, this, &GlobeViewport::frameReady);
    }
}

void GlobeViewport::setScene(GlobeScene *scene)
{
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_scene = scene;
    if (m_gl) {
        m_gl->setScene(scene);
        return;
    }
    if (m_scene)
        connect(m_scene, &GlobeScene::changed, this, &GlobeViewport::sceneChanged);
    sceneChanged();
}

bool GlobeViewport::showsFullFrame() const
{
    if (m_gl)
        return true;
    return !m_image.isNull() && m_imageStep == 1 && !m_newImage && !m_wanted && !m_startQueued &&
           !m_frames->drawing() && !m_rest.isActive();
}

QString GlobeViewport::problem() const { return m_gl ? m_gl->problem() : QString(); }

int GlobeViewport::textureCount() const
{
    return m_gl ? m_gl->renderer().textureCount() : m_frames->textureCount();
}

void GlobeViewport::sceneChanged()
{
    if (!m_frames)
        return;
    const bool moving = m_lastChange.isValid() && m_lastChange.elapsed() < RestMs;
    m_lastChange.start();
    if (moving)
        m_rest.start();
    if (m_frames->drawing())
        m_wanted = true;
    else
        startFrameSoon();
}

void GlobeViewport::startFrameSoon()
{
    // As update() does: the frame is taken once the changes of this turn of the event loop
    // are all made, so it shows the latest of them.
    if (m_startQueued)
        return;
    m_startQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startQueued = false;
            if (!m_frames->drawing())
                startFrame();
        },
        Qt::QueuedConnection);
}

void GlobeViewport::startFrame()
{
    if (!m_frames || !m_scene || !isVisible())
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize size(qRound(width() * dpr), qRound(height() * dpr));
    // Coarse while the globe moves and a whole frame cannot keep up; the rest timer asks
    // for the full one.
    const bool moving = m_rest.isActive();
    const int step = coarse_step(m_nsPerSample, size, moving);
    m_wanted = !m_frames->start(*m_scene, size, step);
    if (!m_wanted) {
        m_drawingStep = step;
        emit frameStarted(++m_serial);
    }
}

void GlobeViewport::rested()
{
    if (!m_frames)
        return;
    // Only a coarse frame needs drawing again in full.
    if (m_frames->drawing())
        m_wanted = m_wanted || m_drawingStep != 1;
    else if (m_imageStep != 1)
        startFrame();
}

void GlobeViewport::frameReady(const QImage &image, int step, qint64 nanoseconds)
{
    const qint64 samples =
        qint64((image.width() + step - 1) / step) * ((image.height() + step - 1) / step);
    if (samples > 0)
        m_nsPerSample = double(nanoseconds) / double(samples);
    m_image = image;
    m_image.setDevicePixelRatio(devicePixelRatioF());
    m_imageStep = step;
    m_newImage = true;
    // Frames end in the order they start.
    ++m_imageSerial;
    update();
    // The next frame is drawn while this one is shown.
    if (m_wanted)
        startFrame();
    else if (step != 1 && !m_rest.isActive())
        startFrame();
}

void GlobeViewport::paintEvent(QPaintEvent *event)
{
    if (m_gl)
        return;
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), m_image);
    // A frame of the old size until the new one comes: the rest is black.
    const QRect drawn(QPoint(0, 0), m_image.deviceIndependentSize().toSize());
    const QRegion rest = QRegion(event->rect()) - drawn;
    for (const QRect &r : rest)
        painter.fillRect(r, Qt::black);
    if (m_newImage) {
        m_newImage = false;
        // After the paint the backing store goes to the screen, before queued calls run.
        QMetaObject::invokeMethod(
            this, [this, serial = m_imageSerial] { emit frameShown(serial); },
            Qt::QueuedConnection);
    }
}

void GlobeViewport::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_gl)
        m_gl->setGeometry(rect());
    else
        sceneChanged();
}

void GlobeViewport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_frames)
        sceneChanged();
}

bool GlobeViewport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gl && event->type() == QEvent::Paint)
        emit frameStarted(++m_serial);
    return QWidget::eventFilter(watched, event);
}

#pragma once

#include "globe/glprobe.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

class CpuFrames;
class GlobeScene;
class GlobeView;

// The globe's place in the window: drawn by the CPU renderer into the widget itself, or by
// OpenGL in a GlobeView filling it. The overlays (legend and time bars, readout) and the
// input reader belong to this widget either way; the GL view only draws, and the pointer
// passes through it.
class GlobeViewport : public QWidget
{
    Q_OBJECT

public:
    explicit GlobeViewport(QWidget *parent = nullptr);
    ~GlobeViewport() override;

    // Cpu or Gl; before the scene is set. A GL view is made only for Gl, so a window with
    // the CPU renderer never composes through OpenGL.
    void setRendering(GlobeRendering rendering);
    GlobeRendering rendering() const { return m_gl ? GlobeRendering::Gl : GlobeRendering::Cpu; }
    void setScene(GlobeScene *scene);
    GlobeScene *scene() const { return m_scene; }
    // The GL view, with Gl only.
    GlobeView *glView() const { return m_gl; }
    // What keeps the globe from being drawn, as shown over it; empty while it draws.
    QString problem() const;
    // Whether the screen has the globe in full as the scene is now: no coarse frame, and no
    // frame asked for, being drawn or waiting for its paint. Always so with the GL view,
    // which draws in full when it paints.
    bool showsFullFrame() const;
    // Textures the renderer holds now.
    int textureCount() const;
    // While the globe moves, a frame that would take too long is drawn coarse (see
    // coarse_step), and in full once the globe has rested. Rest: no change for this long.
    static constexpr int RestMs = 150;

signals:
    // Frame number `serial` (1, 2, ...) of the globe is being drawn, with what the scene is
    // now: the GL view paints, or the CPU renderer starts.
    void frameStarted(int serial);
    // The frame of that number has been drawn and handed to the screen; with the CPU
    // renderer, a frame that was overtaken before a paint is not shown on its own.
    void frameShown(int serial);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sceneChanged();
    void startFrame();
    void startFrameSoon();
    void rested();
    void frameReady(const QImage &image, int step, qint64 nanoseconds);

    GlobeScene *m_scene = nullptr;
    GlobeView *m_gl = nullptr;
    int m_serial = 0; // of the last frame started
    int m_imageSerial = 0;
    bool m_startQueued = false;
    CpuFrames *m_frames = nullptr;
    QImage m_image;
    int m_imageStep = 1;
    int m_drawingStep = 1;
    bool m_newImage = false;
    bool m_wanted = false; // a change came while a frame was being drawn
    QElapsedTimer m_lastChange;
    double m_nsPerSample = 0; // in the last frame
    QTimer m_rest;
};

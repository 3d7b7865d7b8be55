#pragma once

#include "globe/globerenderer.h"

#include <QOpenGLWidget>

class GlobeScene;
class QLabel;

// The 3D viewport: draws the scene whenever the scene says it changed. Its input is read
// by GlobeInput.
class GlobeView : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit GlobeView(QWidget *parent = nullptr);
    ~GlobeView() override;

    void setScene(GlobeScene *scene);
    GlobeScene *scene() const { return m_scene; }
    // Settings for the renderer take effect when the view is first shown.
    GlobeRenderer &renderer() { return m_renderer; }
    // What keeps the globe from being drawn, as the view shows it over the globe area;
    // empty while the globe draws.
    QString problem() const;
    // The largest texture side this view's GL takes; 0 until the view was first shown.
    int maxTextureSize() const { return m_renderer.maxTextureSize(); }

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void cleanup();
    void showProblem(const QString &text);

    GlobeScene *m_scene = nullptr;
    GlobeRenderer m_renderer;
    QLabel *m_problem = nullptr;
};

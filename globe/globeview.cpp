#include "globe/globeview.h"

#include "globe/globescene.h"

#include <QLabel>
#include <QOpenGLContext>

GlobeView::GlobeView(QWidget *parent)
    : QOpenGLWidget(parent)
{
    // paintGL clears what it draws on; the base class need not clear the colour, depth and
    // stencil buffers again before every frame.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

GlobeView::~GlobeView()
{
    cleanup();
    // ~QOpenGLWidget destroys the context after this object has stopped being a GlobeView;
    // the renderer is gone by then and has been let go of above.
    if (QOpenGLContext *glContext = context())
        disconnect(glContext, &QOpenGLContext::aboutToBeDestroyed, this, &GlobeView::cleanup);
}

void GlobeView::setScene(GlobeScene *scene)
{
    if (m_scene)
        disconnect(m_scene, nullptr, this, nullptr);
    m_scene = scene;
    // The scene says when what it draws has changed; that is the only way a frame is asked.
    if (m_scene)
        connect(m_scene, &GlobeScene::changed, this, qOverload<>(&QWidget::update));
    update();
}

void GlobeView::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlobeView::cleanup);
    m_renderer.initialize();
    showProblem(m_renderer.problem());
}

void GlobeView::resizeEvent(QResizeEvent *event)
{
    // The base class makes the context here; without one initializeGL never runs.
    QOpenGLWidget::resizeEvent(event);
    if (!isValid() && !size().isEmpty())
        showProblem(GlobeRenderer::noOpenGlText());
    if (m_problem)
        m_problem->setGeometry(rect().adjusted(16, 16, -16, -16));
}

void GlobeView::showProblem(const QString &text)
{
    if (text.isEmpty()) {
        if (m_problem)
            m_problem->hide();
        return;
    }
    if (!m_problem) {
        // A plain child widget: drawn by the window even where no GL context could be made.
        m_problem = new QLabel(this);
        m_problem->setAlignment(Qt::AlignCenter);
        m_problem->setWordWrap(true);
        m_problem->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_problem->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_problem->setGeometry(rect().adjusted(16, 16, -16, -16));
    }
    m_problem->setText(text);
    m_problem->show();
}

QString GlobeView::problem() const
{
    return m_problem && !m_problem->isHidden() ? m_problem->text() : QString();
}

void GlobeView::cleanup()
{
    if (!context())
        return;
    makeCurrent();
    m_renderer.cleanup();
    doneCurrent();
}

void GlobeView::paintGL()
{
    if (!m_scene)
        return;
    const qreal dpr = devicePixelRatioF();
    m_renderer.render(*m_scene, int(width() * dpr), int(height() * dpr));
}


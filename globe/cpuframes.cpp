/*
 * Draws globe frames off the caller's thread and hands each finished image back. start() snapshots
 * the scene, then one pool task prepares the renderer's textures, allocates the image and spreads
 * the sample rows over band tasks. Each band draws its rows and counts down a shared counter; the
 * last band posts the image through the mailbox, which clears m_drawing and emits frameReady.
 * Until that post runs, start() refuses new frames. coarse_step picks the sample step from the
 * last frame's cost per sample.
 */
#include "globe/cpuframes.h"

#include "core/poolmailbox.h"
#include "globe/cpurenderer.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <atomic>

int coarse_step(double nsPerSample, QSize size, bool moving)
{
    const auto estimate = [&](int step) {
        // Ceiling division, so a partial block still costs a sample: width 1921 at step 2 gives
        // 961 columns.
        const double wide = (size.width() + step - 1) / step,
                     high = (size.height() + step - 1) / step;
        return nsPerSample * wide * high;
    };
    // For example, 1920x1080 at 10 ns per sample estimates about 20.7 ms, over 16 ms; while
    // moving, step 2 estimates about 5.2 ms, within 8 ms, so the result is 2.
    if (!moving || estimate(1) <= CoarseAboveNs)
        return 1;
    for (int step = 2; step < 4; ++step)
        if (estimate(step) <= CoarseBudgetNs)
            return step;
    return 4;
}

struct CpuFrames::Job
{
    CpuFrame frame;
    QImage image;
    uchar *bits = nullptr;
    std::shared_ptr<CpuGlobeRenderer> renderer;
    std::shared_ptr<PoolMailbox<CpuFrames>> mailbox;
    QElapsedTimer clock;
    int bands = 1;
    int textures = 0;
    std::atomic<int> left{0};
};

void CpuFrames::drawBand(const std::shared_ptr<Job> &job, int band)
{
    const int rows = job->frame.sampleRows();
    CpuGlobeRenderer::drawRows(job->frame, job->bits, job->image.bytesPerLine(),
                               rows * band / job->bands, rows * (band + 1) / job->bands);
    // fetch_sub returns the count before the decrement, so only the band that sees 1 posts, and it
    // posts exactly once.
    if (job->left.fetch_sub(1) != 1)
        return;
    // The last band done hands the frame over.
    job->mailbox->post([image = job->image, step = job->frame.step, textures = job->textures,
                        nanoseconds = job->clock.nsecsElapsed()](CpuFrames &frames) {
        frames.m_drawing = false;
        frames.m_textureCount = textures;
        emit frames.frameReady(image, step, nanoseconds);
    });
}

CpuFrames::CpuFrames(QObject *parent)
    : QObject(parent)
    , m_mailbox(std::make_shared<PoolMailbox<CpuFrames>>(this))
    , m_renderer(std::make_shared<CpuGlobeRenderer>())
{}

CpuFrames::~CpuFrames() { m_mailbox->close(); }

bool CpuFrames::start(const GlobeScene &scene, QSize size, int step)
{
    if (m_drawing || size.isEmpty())
        return false;
    m_drawing = true;
    auto job = std::make_shared<Job>();
    job->clock.start();
    job->frame = CpuGlobeRenderer::takeFrame(scene, size, step);
    job->renderer = m_renderer;
    job->mailbox = m_mailbox;
    QThreadPool *pool = QThreadPool::globalInstance();
    // More bands than threads, so a thread that drew a band with little globe in it takes
    // another.
    job->bands = qBound(1, 4 * pool->maxThreadCount(), job->frame.sampleRows());
    pool->start([job, pool] {
        job->renderer->prepare(job->frame);
        job->textures = job->renderer->textureCount();
        job->image = QImage(job->frame.size, QImage::Format_RGB32);
        job->bits = job->image.bits();
        // Set before any band task is started, so no band can count down from zero.
        job->left = job->bands;
        for (int band = 1; band < job->bands; ++band)
            pool->start([job, band] { drawBand(job, band); });
        // This task draws band 0 itself instead of queueing it.
        drawBand(job, 0);
    });
    return true;
}

#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>

template <typename Receiver> class PoolMailbox;
class CpuGlobeRenderer;
class GlobeScene;

// While the globe moves, frames whose whole picture would take longer than this are drawn
// coarse: one sample for each step x step block of pixels.
constexpr qint64 CoarseAboveNs = 16'000'000;
// What a coarse frame may take: with the blit and the event loop a frame stays near 12 ms.
constexpr qint64 CoarseBudgetNs = 8'000'000;
// The step for a frame of `size`, from what a sample cost in the last frame (0 before
// any): 1 at rest or where a whole frame keeps up; while moving 2, or 3 or 4 where even 2
// would take longer than the budget.
int coarse_step(double nsPerSample, QSize size, bool moving);

// Draws frames of the globe scene on the thread pool, in row bands side by side, and hands
// each finished image back on this object's thread. One frame at a time: the UI thread
// never waits for one, it asks for the next when frameReady comes.
class CpuFrames : public QObject
{
    Q_OBJECT

public:
    explicit CpuFrames(QObject *parent = nullptr);
    ~CpuFrames() override;

    // Starts a frame of the scene as it is now, one sample for every step x step pixels.
    // False, and nothing started, while a frame is still being drawn.
    bool start(const GlobeScene &scene, QSize size, int step);
    bool drawing() const { return m_drawing; }
    // Textures whose levels the renderer held at the last frame.
    int textureCount() const { return m_textureCount; }

signals:
    // A finished frame, with how long it took from start() to its last row.
    void frameReady(const QImage &image, int step, qint64 nanoseconds);

private:
    struct Job;
    static void drawBand(const std::shared_ptr<Job> &job, int band);

    std::shared_ptr<PoolMailbox<CpuFrames>> m_mailbox;
    // Touched only by the frame being drawn, so never by two threads at once.
    std::shared_ptr<CpuGlobeRenderer> m_renderer;
    bool m_drawing = false;
    int m_textureCount = 0;
};

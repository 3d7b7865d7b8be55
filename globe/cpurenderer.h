#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QVector3D>

#include <array>
#include <map>
#include <memory>
#include <vector>

class GlobeScene;
class SceneTexture;

// A texture as the CPU renderer samples it: premultiplied 32-bit texels, level 0 first and
// then every halving down to 1 x 1.
struct TexelLevels
{
    struct Level
    {
        const quint32 *texels = nullptr;
        int width = 0;
        int height = 0;
        qsizetype stride = 0; // in texels
    };
    QList<QImage> images; // owns what the levels point into
    std::vector<Level> levels;
    bool rgbaOrder = false; // R, G, B, A in memory; Qt's B, G, R, A otherwise
};

// One sphere of a frame: its rays, its shading and its texture, all in the sphere's own
// frame, where it has diameter 1 about the origin.
struct SphereDraw
{
    const SceneTexture *texture = nullptr;
    QImage image; // the texture's image when the frame was taken
    quint64 generation = 0;
    std::shared_ptr<const TexelLevels> texels; // filled by prepare()

    QRect samples;             // the samples the sphere's screen box covers
    QVector3D eye;             // the camera
    QVector3D ray, rayX, rayY; // the ray through sample (0, 0), and its change per sample
    bool opaque = true;
    float opacity = 1;
    bool lit = false;
    int sunShading = 0; // 0 none, 1 daylight, 2 night only
    QVector3D sun;      // toward the sun, with a true sun
    QVector3D towardLight;
    float emissive[3] = {}, ambient[3] = {}, diffuse[3] = {}, specular[3] = {}, light[3] = {};
    float shininess = 0;
    // The highlight, cos^shininess, at cos = k / HighlightSteps, for a lit sphere: a call of
    // pow per sample costs as much as the rest of its light. Filled by prepare().
    static constexpr int HighlightSteps = 1024;
    using HighlightTable = std::array<float, HighlightSteps + 1>;
    std::shared_ptr<const HighlightTable> highlight;
};

// A frame of the scene as it was when it was taken: drawn on any thread without the scene.
struct CpuFrame
{
    QSize size;                // of the image, in pixels
    int step = 1;              // one sample for every step x step pixels
    QList<SphereDraw> spheres; // in drawing order
    // Rows of samples: what bands of the frame divide.
    int sampleRows() const { return (size.height() + step - 1) / step; }
};

// Draws the globe scene on the CPU, with no OpenGL: each sphere ray cast as the GL renderer
// does it (the same rays, texture mapping, mipmapped filtering, light and faded limb), row
// band by row band, so bands can be drawn on several threads at once.
class CpuGlobeRenderer
{
public:
    // The scene as it is now, for an image of `size`; on the scene's thread.
    static CpuFrame takeFrame(const GlobeScene &scene, QSize size, int step = 1);
    // Brings the texel levels up to the frame's textures and hands them to it. Before the
    // frame's rows, by one thread at a time: the levels are this renderer's.
    void prepare(CpuFrame &frame);
    // Draws sample rows [first, last) of a prepared frame into the pixels of a Format_RGB32
    // image of the frame's size. Bands of other rows may be drawn at the same time (the
    // image's bits are taken once, before: QImage::scanLine is no call for several threads).
    static void drawRows(const CpuFrame &frame, uchar *bits, qsizetype bytesPerLine, int first,
                         int last);
    // A whole frame on the calling thread, for tests and measurements.
    QImage render(const GlobeScene &scene, QSize size, int step = 1);
    // Textures whose levels are held.
    int textureCount() const { return int(m_levels.size()); }

private:
    struct Held
    {
        quint64 generation = 0;
        qint64 cacheKey = 0;
        std::shared_ptr<const TexelLevels> texels;
    };
    std::map<const SceneTexture *, Held> m_levels;
    // By shininess: made once, not for every frame.
    std::map<float, std::shared_ptr<const SphereDraw::HighlightTable>> m_highlights;
};

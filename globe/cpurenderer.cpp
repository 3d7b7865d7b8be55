#include "globe/cpurenderer.h"

#include "globe/globepick.h"
#include "globe/globescene.h"
#include "globe/texturelevels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
const float kSinTwilight = -0.104528f; // sin(-6 degrees)
const float kTwilightGlow = 0.15f;
const float kInverseTwoPi = 0.15915494f;
const float kInversePi = 0.31830989f;
// Samples further from the centre than this (the limb is at 0.5) are left out: their
// coverage is nothing unless the globe is a few pixels across.
const float kOutside = 0.75f;

// log2 to about 0.005, a level of detail's worth: the library's call costs more than the
// texel lookups it picks the level for.
inline float fast_log2(float x)
{
    quint32 bits;
    std::memcpy(&bits, &x, 4);
    const float exponent = float(int((bits >> 23) & 255) - 128);
    bits = (bits & 0x7fffff) | 0x3f800000;
    float mantissa; // in [1, 2)
    std::memcpy(&mantissa, &bits, 4);
    return exponent + (-0.34484843f * mantissa + 2.02466578f) * mantissa - 0.67487759f;
}

inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// a toward b by t/256 per 8-bit channel, rounded; the channels' order does not matter.
inline quint32 lerp_texel(quint32 a, quint32 b, quint32 t)
{
    const quint32 s = 256 - t;
    const quint32 rb = ((((a & 0xff00ff) * s + (b & 0xff00ff) * t) + 0x800080) >> 8) & 0xff00ff;
    const quint32 ag =
        ((((a >> 8) & 0xff00ff) * s + ((b >> 8) & 0xff00ff) * t) + 0x800080) & 0xff00ff00;
    return rb | ag;
}

// GL_LINEAR within one level: s repeats, t is clamped to the edge.
inline quint32 bilinear(const TexelLevels::Level &level, float u, float v)
{
    const float x = u * float(level.width) - 0.5f;
    const float y = std::clamp(v * float(level.height), 0.5f, float(level.height) - 0.5f) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // u is in [0, 1): x0 is -1 at the most.
    const int x0 = fx < 0 ? level.width - 1 : int(fx);
    const int x1 = x0 + 1 == level.width ? 0 : x0 + 1;
    const int y0 = int(fy);
    const int y1 = std::min(y0 + 1, level.height - 1);
    const quint32 tx = quint32((x - fx) * 256 + 0.5f);
    const quint32 ty = quint32((y - fy) * 256 + 0.5f);
    const quint32 *top = level.texels + y0 * level.stride;
    const quint32 *bottom = level.texels + y1 * level.stride;
    return lerp_texel(lerp_texel(top[x0], top[x1], tx), lerp_texel(bottom[x0], bottom[x1], tx), ty);
}

// GL_LINEAR_MIPMAP_LINEAR: `rho2` is the squared size of the sample's footprint in texels
// of level 0.
inline quint32 trilinear(const TexelLevels &texels, float u, float v, float rho2)
{
    const auto &levels = texels.levels;
    if (rho2 <= 1)
        return bilinear(levels[0], u, v);
    const float lod = std::min(0.5f * fast_log2(rho2), float(levels.size() - 1));
    const int base = int(lod);
    const quint32 t = quint32((lod - float(base)) * 256 + 0.5f);
    if (t == 0 || base + 1 >= int(levels.size()))
        return bilinear(levels[size_t(base)], u, v);
    return lerp_texel(bilinear(levels[size_t(base)], u, v),
                      bilinear(levels[size_t(base) + 1], u, v), t);
}

// What the rays of one row of samples meet, a list per quantity so the row's casts run
// several samples an instruction.
struct HitRow
{
    std::vector<float> h;          // distance of the ray from the centre: 0.5 on the limb
    std::vector<float> u, v;       // texture coordinates
    std::vector<float> nx, ny, nz; // unit normal there
    void resize(size_t count)
    {
        for (std::vector<float> *list : {&h, &u, &v, &nx, &ny, &nz})
            list->resize(count);
    }
};

// One sample's share of a HitRow.
struct Hit
{
    float h, u, v, nx, ny, nz;
};

// atan2 to about 1e-5 radians, a hundredth of a texel of the largest map (the library's
// costs as much as the rest of a sample), without branches, so the row's loop runs several
// samples an instruction.
inline float fast_atan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float most = ax > ay ? ax : ay, least = ax > ay ? ay : ax;
    const float a = least / (most > 1e-30f ? most : 1e-30f);
    const float s = a * a;
    float r =
        ((((0.0208351f * s - 0.0851330f) * s + 0.1801410f) * s - 0.3302995f) * s + 0.9998660f) * a;
    r = ay > ax ? 1.57079637f - r : r;
    r = x < 0 ? 3.14159274f - r : r;
    return y < 0 ? -r : r;
}

// The nearer way round between two u.
inline float u_step(float from, float to)
{
    const float d = to - from;
    return d - std::floor(d + 0.5f);
}

struct Colour
{
    float r, g, b, a; // premultiplied, 0..255
};

inline Colour shade(const SphereDraw &s, quint32 texel, bool rgbaOrder, const Hit &hit)
{
    const float c0 = float(texel & 0xff), c1 = float((texel >> 8) & 0xff),
                c2 = float((texel >> 16) & 0xff), alpha = float(texel >> 24);
    Colour colour{rgbaOrder ? c0 : c2, c1, rgbaOrder ? c2 : c0, alpha};
    float daylight = 1;
    if (s.sunShading != 0)
        daylight = smoothstep(kSinTwilight, 0,
                              hit.nx * s.sun.x() + hit.ny * s.sun.y() + hit.nz * s.sun.z());
    if (s.sunShading == 2) {
        const float dark = 1 - daylight;
        colour = {colour.r * dark, colour.g * dark, colour.b * dark, colour.a * dark};
    }
    if (s.lit) {
        const QVector3D n(hit.nx, hit.ny, hit.nz);
        const QVector3D p = 0.5f * n;
        const QVector3D d = s.sunShading == 1 ? s.sun : s.towardLight;
        const QVector3D toEye = s.eye - p;
        const QVector3D v = toEye / std::sqrt(QVector3D::dotProduct(toEye, toEye));
        const QVector3D h = d + v;
        float highlight = 0;
        const float hh = QVector3D::dotProduct(h, h);
        if (hh > 1e-8f) {
            const float nh = QVector3D::dotProduct(n, h) / std::sqrt(hh);
            if (nh > 0) {
                // pow by the frame's table, linear between its steps.
                const float at = std::min(nh, 1.0f) * float(SphereDraw::HighlightSteps);
                const int below = std::min(int(at), SphereDraw::HighlightSteps - 1);
                const float f = at - float(below);
                const SphereDraw::HighlightTable &table = *s.highlight;
                highlight = table[size_t(below)] * (1 - f) + table[size_t(below) + 1] * f;
            }
        }
        float direct = std::max(0.0f, QVector3D::dotProduct(n, d));
        if (s.sunShading == 1)
            direct += kTwilightGlow * daylight;
        float lightOf[3];
        for (int k = 0; k < 3; ++k)
            lightOf[k] =
                std::clamp(s.emissive[k] + s.ambient[k] + s.light[k] * s.diffuse[k] * direct +
                               s.specular[k] * highlight,
                           0.0f, 1.0f);
        colour = {colour.r * lightOf[0], colour.g * lightOf[1], colour.b * lightOf[2], colour.a};
    }
    return {colour.r * s.opacity, colour.g * s.opacity, colour.b * s.opacity, colour.a * s.opacity};
}

inline quint32 to_byte(float value) { return quint32(std::clamp(value + 0.5f, 0.0f, 255.0f)); }

// Two rows of hits for one sphere in one band: the row drawn and the one below it, which
// its vertical differences need.
struct SphereRows
{
    int row = std::numeric_limits<int>::min(); // the sample row in `current`
    HitRow current, next;
};

// The rays of sample row j, from the sphere's left edge to one sample past its right one
// (the horizontal differences need it). Rays that pass just outside take the limb's colour;
// where h is kOutside or more, the rest is not used.
void cast_row(const SphereDraw &sphere, int j, HitRow &hits)
{
    const int first = sphere.samples.left(), count = sphere.samples.width() + 1;
    hits.resize(size_t(count));
    const float ex = sphere.eye.x(), ey = sphere.eye.y(), ez = sphere.eye.z();
    const float c = ex * ex + ey * ey + ez * ez - 0.25f;
    // Locals, so the loop knows the stores cannot change them.
    const QVector3D rowRay = float(j) * sphere.rayY;
    const float rx = sphere.ray.x(), ry = sphere.ray.y(), rz = sphere.ray.z();
    const float sx = sphere.rayX.x(), sy = sphere.rayX.y(), sz = sphere.rayX.z();
    const float wx = rowRay.x(), wy = rowRay.y(), wz = rowRay.z();
    float *__restrict const hs = hits.h.data();
    float *__restrict const us = hits.u.data();
    float *__restrict const vs = hits.v.data();
    float *__restrict const nxs = hits.nx.data();
    float *__restrict const nys = hits.ny.data();
    float *__restrict const nzs = hits.nz.data();
#pragma GCC ivdep
    for (int k = 0; k < count; ++k) {
        const float fi = float(first + k);
        const float dx = rx + fi * sx + wx;
        const float dy = ry + fi * sy + wy;
        const float dz = rz + fi * sz + wz;
        const float a = dx * dx + dy * dy + dz * dz;
        const float b = ex * dx + ey * dy + ez * dz;
        const float ba = b / a;
        const float cx = ex - ba * dx, cy = ey - ba * dy, cz = ez - ba * dz;
        const float h = std::sqrt(cx * cx + cy * cy + cz * cz);
        const float disc = b * b - a * c;
        const float t = (-b - std::sqrt(disc > 0 ? disc : 0.0f)) / a;
        const float limb = 0.5f / (h > 1e-20f ? h : 1e-20f);
        // On the sphere of radius 0.5 either way: the normal is a unit vector already.
        const float nx = 2 * (disc >= 0 ? ex + t * dx : cx * limb);
        const float ny = 2 * (disc >= 0 ? ey + t * dy : cy * limb);
        const float nz = 2 * (disc >= 0 ? ez + t * dz : cz * limb);
        float u = fast_atan2(nz, nx) * kInverseTwoPi;
        u = u < 0 ? u + 1 : u;
        const float sine = ny < -1 ? -1.0f : ny > 1 ? 1.0f : ny;
        const float cosine = 1 - sine * sine;
        hs[k] = h;
        us[k] = u >= 1 ? 0.0f : u;
        vs[k] = fast_atan2(sine, std::sqrt(cosine > 0 ? cosine : 0.0f)) * kInversePi + 0.5f;
        nxs[k] = nx;
        nys[k] = ny;
        nzs[k] = nz;
    }
}

// Draws one sample row of one sphere into `out`, one pixel a sample.
void draw_row(const SphereDraw &sphere, SphereRows &rows, int j, quint32 *out)
{
    if (rows.row == j - 1) {
        std::swap(rows.current, rows.next);
    } else {
        cast_row(sphere, j, rows.current);
    }
    cast_row(sphere, j + 1, rows.next);
    rows.row = j;
    const TexelLevels &texels = *sphere.texels;
    const float width = float(texels.levels[0].width), height = float(texels.levels[0].height);
    const int first = sphere.samples.left();
    const HitRow &row = rows.current, &next = rows.next;
    for (int k = 0; k < sphere.samples.width(); ++k) {
        const size_t at = size_t(k);
        const Hit hit{row.h[at], row.u[at], row.v[at], row.nx[at], row.ny[at], row.nz[at]};
        const Hit right{row.h[at + 1], row.u[at + 1], row.v[at + 1], 0, 0, 0};
        const Hit below{next.h[at], next.u[at], next.v[at], 0, 0, 0};
        if (hit.h >= kOutside)
            continue;
        const float fw = std::fabs(right.h - hit.h) + std::fabs(below.h - hit.h);
        const float coverage = std::clamp((0.5f - hit.h) / std::max(fw, 1e-6f) + 0.5f, 0.0f, 1.0f);
        if (coverage <= 0)
            continue;
        // The lights are out where the sun is up: nothing to read or blend.
        if (sphere.sunShading == 2 &&
            hit.nx * sphere.sun.x() + hit.ny * sphere.sun.y() + hit.nz * sphere.sun.z() >= 0)
            continue;
        float rho2 = 0;
        for (const Hit *other : {&right, &below}) {
            if (other->h >= kOutside)
                continue;
            const float du = u_step(hit.u, other->u) * width, dv = (other->v - hit.v) * height;
            rho2 = std::max(rho2, du * du + dv * dv);
        }
        const Colour c =
            shade(sphere, trilinear(texels, hit.u, hit.v, rho2), texels.rgbaOrder, hit);
        quint32 &pixel = out[first + k];
        if (sphere.opaque) {
            pixel = 0xff000000u | (to_byte(c.r * coverage) << 16) | (to_byte(c.g * coverage) << 8) |
                    to_byte(c.b * coverage);
        } else {
            const float keep = 1 - c.a * coverage / 255;
            const float r = c.r * coverage + float((pixel >> 16) & 0xff) * keep;
            const float g = c.g * coverage + float((pixel >> 8) & 0xff) * keep;
            const float b = c.b * coverage + float(pixel & 0xff) * keep;
            pixel = 0xff000000u | (to_byte(r) << 16) | (to_byte(g) << 8) | to_byte(b);
        }
    }
}

void put(float *to, const QColor &c)
{
    to[0] = float(c.redF());
    to[1] = float(c.greenF());
    to[2] = float(c.blueF());
}
} // namespace

CpuFrame CpuGlobeRenderer::takeFrame(const GlobeScene &scene, QSize size, int step)
{
    CpuFrame frame;
    frame.size = size;
    frame.step = qMax(1, step);
    if (size.isEmpty())
        return frame;
    const QSize samples((size.width() + frame.step - 1) / frame.step, frame.sampleRows());
    const QMatrix4x4 viewProjection =
        scene.projectionMatrix(float(size.width()) / float(size.height())) * scene.viewMatrix();
    const QMatrix4x4 inverse = viewProjection.inverted();
    const QVector3D eye = scene.cameraPosition();
    // The ray through the middle of a sample, as the GL interpolates it: linear across the
    // screen, so three of them give all.
    const auto world = [&](float i, float j) {
        const float x = (i + 0.5f) * float(frame.step) * 2 / float(size.width()) - 1;
        const float y = 1 - (j + 0.5f) * float(frame.step) * 2 / float(size.height());
        const QVector4D nearPoint = inverse * QVector4D(x, y, -1, 1);
        const QVector4D farPoint = inverse * QVector4D(x, y, 1, 1);
        return farPoint.toVector3D() / farPoint.w() - nearPoint.toVector3D() / nearPoint.w();
    };
    const QVector3D ray = world(0, 0), rayX = world(1, 0) - ray, rayY = world(0, 1) - ray;

    const auto add = [&](const SceneNode &node, const Material &material, bool opaque) {
        if (!node.isVisible())
            return;
        // Until a map arrives the climate sphere shows the earth image, unlit.
        const SceneTexture *texture = material.texture;
        if (!texture || texture->image().isNull())
            texture = &scene.earthTexture;
        if (texture->image().isNull())
            return;
        const QMatrix4x4 model = node.modelMatrix();
        const QRectF box = sphere_screen_rect(model, viewProjection, eye,
                                              QSizeF(2.0 / size.width(), 2.0 / size.height()));
        if (box.isEmpty())
            return;
        SphereDraw s;
        const auto sampleOf = [&](double ndc, int pixels) {
            return (ndc + 1) / 2 * pixels / frame.step;
        };
        const int left = int(std::floor(sampleOf(box.left(), size.width())));
        const int right = int(std::ceil(sampleOf(box.right(), size.width())));
        const int top = int(std::floor(sampleOf(-box.bottom(), size.height())));
        const int bottom = int(std::ceil(sampleOf(-box.top(), size.height())));
        s.samples = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))
                        .intersected(QRect(QPoint(), samples));
        if (s.samples.isEmpty())
            return;
        s.texture = texture;
        s.image = texture->image();
        s.generation = texture->generation();
        const QMatrix4x4 inverseModel = model.inverted();
        s.eye = inverseModel.map(eye);
        s.ray = inverseModel.mapVector(ray);
        s.rayX = inverseModel.mapVector(rayX);
        s.rayY = inverseModel.mapVector(rayY);
        s.opaque = opaque;
        s.opacity = node.opacity;
        // Light cannot brighten a white emissive past the clamp: the texel shows as it is.
        const bool whiteEmissive = material.emissive.redF() >= 1 &&
                                   material.emissive.greenF() >= 1 &&
                                   material.emissive.blueF() >= 1;
        s.lit = material.lit && !whiteEmissive;
        const bool sun = scene.sunDirection() && material.sunShading != Material::SunShading::None;
        s.sunShading = sun ? int(material.sunShading) : 0;
        s.sun = scene.sunDirection().value_or(QVector3D(0, 0, 1));
        // The spheres turn and scale alike on every axis: angles in their frame are those
        // of the world.
        s.towardLight = inverseModel.mapVector(-scene.lightDirection()).normalized();
        put(s.emissive, material.emissive);
        put(s.ambient, material.ambient);
        put(s.diffuse, material.diffuse);
        put(s.specular, material.specular);
        put(s.light, scene.lightColor);
        s.shininess = material.shininess;
        frame.spheres.append(std::move(s));
    };
    // Opaque spheres first, then the translucent night sphere over them.
    add(scene.EarthSphere, scene.EarthMaterialSource, true);
    add(scene.ClimateSphere, scene.ClimateMaterial, true);
    add(scene.NightSphere, scene.NightLightSource, false);
    return frame;
}

void CpuGlobeRenderer::prepare(CpuFrame &frame)
{
    for (SphereDraw &sphere : frame.spheres) {
        Held &held = m_levels[sphere.texture];
        if (!held.texels || held.generation != sphere.generation ||
            held.cacheKey != sphere.image.cacheKey()) {
            auto texels = std::make_shared<TexelLevels>();
            QImage level0 = sphere.image;
            if (level0.format() == QImage::Format_RGBA8888_Premultiplied)
                texels->rgbaOrder = true;
            else if (!premultiplied_bgra(level0))
                level0 = level0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            texels->images = {level0};
            texels->images += halved_levels(level0);
            for (const QImage &image : std::as_const(texels->images))
                texels->levels.push_back({reinterpret_cast<const quint32 *>(image.constBits()),
                                          image.width(), image.height(), image.bytesPerLine() / 4});
            held = {sphere.generation, sphere.image.cacheKey(), std::move(texels)};
        }
        sphere.texels = held.texels;
        if (!sphere.lit)
            continue;
        auto &table = m_highlights[sphere.shininess];
        if (!table) {
            auto made = std::make_shared<SphereDraw::HighlightTable>();
            for (int k = 0; k <= SphereDraw::HighlightSteps; ++k)
                (*made)[size_t(k)] =
                    std::pow(float(k) / SphereDraw::HighlightSteps, sphere.shininess);
            table = std::move(made);
        }
        sphere.highlight = table;
    }
}

void CpuGlobeRenderer::drawRows(const CpuFrame &frame, uchar *bits, qsizetype bytesPerLine,
                                int first, int last)
{
    const int step = frame.step;
    const int width = frame.size.width(), height = frame.size.height();
    const auto line = [&](int y) { return reinterpret_cast<quint32 *>(bits + y * bytesPerLine); };
    const int samplesWide = (width + step - 1) / step;
    std::vector<quint32> samples(size_t(samplesWide) + 1);
    std::vector<SphereRows> rows(size_t(frame.spheres.size()));
    for (int j = first; j < last; ++j) {
        quint32 *out = step == 1 ? line(j) : samples.data();
        std::fill(out, out + samplesWide, 0xff000000u);
        for (qsizetype k = 0; k < frame.spheres.size(); ++k) {
            const SphereDraw &sphere = frame.spheres[k];
            if (j >= sphere.samples.top() && j <= sphere.samples.bottom())
                draw_row(sphere, rows[size_t(k)], j, out);
        }
        if (step == 1)
            continue;
        // Each sample fills its block of pixels.
        const int top = j * step;
        if (top >= height)
            continue;
        quint32 *pixels = line(top);
        for (int x = 0; x < width; ++x)
            pixels[x] = samples[size_t(x / step)];
        for (int y = top + 1; y < std::min(top + step, height); ++y)
            std::memcpy(line(y), pixels, size_t(width) * 4);
    }
}

QImage CpuGlobeRenderer::render(const GlobeScene &scene, QSize size, int step)
{
    CpuFrame frame = takeFrame(scene, size, step);
    prepare(frame);
    QImage image(size, QImage::Format_RGB32);
    if (!size.isEmpty())
        drawRows(frame, image.bits(), image.bytesPerLine(), 0, frame.sampleRows());
    return image;
}

/*
 * Finds out what OpenGL the display offers and picks the globe's renderer from that. probe_opengl
 * makes a throwaway context of the globe's surface format on an offscreen surface, then reads its
 * renderer name and the version it actually got. choose_rendering weighs that probe against what
 * was asked for.
 */
#include "globe/glprobe.h"

#include "globe/globerenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

bool names_software_rasteriser(const QByteArray &renderer)
{
    // Lower-cased first, so capitalisation in the driver's name does not matter; a name containing
    // any of these words counts as CPU-run.
    const QByteArray name = renderer.toLower();
    return name.contains("llvmpipe") || name.contains("softpipe") || name.contains("swiftshader") ||
           name.contains("software");
}

OpenGlProbe probe_opengl()
{
    OpenGlProbe probe;
    QOpenGLContext context;
    context.setFormat(globe_surface_format());
    // Each early return gives the default probe, with available and drawsGlobe false, so
    // choose_rendering falls back to Cpu.
    if (!context.create())
        return probe;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return probe;
    probe.available = true;
    probe.renderer =
        QByteArray(reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER)));
    const QSurfaceFormat format = context.format();
    const auto version = std::make_pair(format.majorVersion(), format.minorVersion());
    // Pairs compare major first, then minor: OpenGL ES 2.0 passes, but desktop 2.0 fails against
    // 2.1.
    probe.drawsGlobe =
        context.isOpenGLES() ? version >= std::make_pair(2, 0) : version >= std::make_pair(2, 1);
    context.doneCurrent();
    return probe;
}

GlobeRendering choose_rendering(GlobeRendering asked, const OpenGlProbe &probe)
{
    if (asked == GlobeRendering::Cpu || !probe.available || !probe.drawsGlobe)
        return GlobeRendering::Cpu;
    if (asked == GlobeRendering::Gl)
        return GlobeRendering::Gl;
    // Only Auto gets here, with a usable context; it turns on whether the rasteriser runs on the
    // CPU.
    return probe.software() ? GlobeRendering::Cpu : GlobeRendering::Gl;
}

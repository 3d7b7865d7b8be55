#pragma once

#include <QByteArray>
#include <QString>

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool names_software_rasteriser(const QByteArray &renderer);

// What OpenGL the display offers, found with a context of the globe's format on an
// offscreen surface.
struct OpenGlProbe
{
    bool available = false;  // a context could be made and made current
    bool drawsGlobe = false; // new enough for the globe's shaders
    QByteArray renderer;     // GL_RENDERER
    bool software() const { return names_software_rasteriser(renderer); }
};
OpenGlProbe probe_opengl();

// How the globe is drawn.
enum class GlobeRendering {
    Auto, // OpenGL where the display has a GPU's, the CPU renderer otherwise
    Cpu,  // the CPU renderer, with no OpenGL at all
    Gl,   // OpenGL wherever a context can be made
};

// The renderer to use, Cpu or Gl, for what was asked and what the display offers. A
// software rasteriser draws the globe slower than the CPU renderer and composes it into
// the window on top; without a usable context the CPU renderer is the only one that draws.
GlobeRendering choose_rendering(GlobeRendering asked, const OpenGlProbe &probe);

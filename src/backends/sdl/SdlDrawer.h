#pragma once
// Draws a frame's DrawList with an SDL renderer: textured and flat triangles through
// SDL_RenderGeometry, text runs through SdlText, and a stack of clip rectangles. Both the
// window and the offscreen backends use it, so a screenshot shows what the window shows.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlTextureCache.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;

namespace Backends {

class SdlDrawer {
public:
    explicit SdlDrawer(SDL_Renderer* renderer);
    ~SdlDrawer();

    // Clears to the colour and draws the list (does not present).
    void Draw(const Platform::DrawList& list, Platform::Color clearColor);
    // Writes what the renderer holds now to a PNG file; false (and a log line) if it cannot.
    bool SavePng(const std::string& path);

    SdlTextureCache& Textures() { return textures; }
    SdlText& Text() { return text; }
    // Triangles drawn in the last frame, for the benchmark.
    size_t LastTriangleCount() const { return triangles; }

private:
    void ApplyClip();

    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlText text;
    std::vector<Platform::Rect> clips;
    // Sends the triangles gathered for one texture in one call.
    void Flush();
    std::vector<SDL_Vertex> batch;  // reused between frames
    SDL_Texture* batchTexture = nullptr;
    size_t triangles = 0;
};

}  // namespace Backends

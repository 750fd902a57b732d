/*
 * Keeps a memory surface, a software renderer that draws into it and a drawer on top, and creates
 * and destroys the three together. Draw sends a list through the drawer and flushes it, after
 * which PixelRGBA can read the surface memory directly. If creation fails there is no drawer, and
 * Draw and SaveScreenshot test for that first.
 */
#include "backends/sdl/SdlOffscreenBackend.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace Backends {

SdlOffscreenBackend::SdlOffscreenBackend(int width, int height) { Create(width, height); }
SdlOffscreenBackend::~SdlOffscreenBackend() { Destroy(); }

void SdlOffscreenBackend::Create(int width, int height) {
    // Sizes below 1 are raised to 1, so a 0x0 request gives a 1x1 surface.
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Platform::Log::Error(std::string("Offscreen renderer could not be created: ") + SDL_GetError());
        return;
    }
    drawer = std::make_unique<SdlDrawer>(renderer);
}

void SdlOffscreenBackend::Destroy() {
    drawer.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    // Resize calls Create next, which judges success by renderer: a stale pointer would pass for a
    // new renderer when the surface could not be made.
    renderer = nullptr;
    surface = nullptr;
}

void SdlOffscreenBackend::Resize(int width, int height) {
    if (surface && surface->w == width && surface->h == height) return;
    Destroy();
    Create(width, height);
}

Platform::Vec2 SdlOffscreenBackend::ScreenSize() const {
    return surface ? Platform::Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)} : Platform::Vec2{};
}

void SdlOffscreenBackend::Draw(const Platform::DrawList& list, Platform::Color clearColor) {
    if (!drawer) return;
    drawer->Draw(list, clearColor);
    // SDL may batch render commands; without the flush the surface could still lack them when
    // PixelRGBA reads it.
    SDL_RenderFlush(renderer);
}

bool SdlOffscreenBackend::SaveScreenshot(const std::string& path) {
    if (!drawer) {
        Platform::Log::Error("Screenshot " + path + " not written: no offscreen renderer");
        return false;
    }
    return drawer->SavePng(path);
}

uint32_t SdlOffscreenBackend::PixelRGBA(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    // Rows are pitch bytes apart, which can be more than w * 4. RGBA32 stores the bytes as R, G,
    // B, A on any byte order, so opaque red returns 0xFF0000FF.
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace Backends

#pragma once
// Renders frames into a memory surface with SDL's software renderer: no window and no video
// driver, so headless runs (no DISPLAY at all) can still write screenshots and benchmarks can
// measure drawing.
#include <memory>

#include "backends/sdl/SdlDrawer.h"
#include "platform/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Backends {

class SdlOffscreenBackend : public Platform::RenderBackend {
public:
    SdlOffscreenBackend(int width, int height);
    ~SdlOffscreenBackend() override;
    bool Ok() const { return renderer != nullptr; }

    Platform::Vec2 ScreenSize() const override;
    void Draw(const Platform::DrawList& list, Platform::Color clearColor) override;
    bool SaveScreenshot(const std::string& path) override;
    // Re-creates the surface at a new size.
    void Resize(int width, int height);
    // The RGBA of one pixel of the last frame, for tests (0 outside).
    uint32_t PixelRGBA(int x, int y) const;
    SdlDrawer* Drawer() { return drawer.get(); }
    // The software renderer itself, for benchmarks that draw the same surface by hand.
    SDL_Renderer* Renderer() const { return renderer; }

private:
    void Create(int width, int height);
    void Destroy();
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
};

}  // namespace Backends

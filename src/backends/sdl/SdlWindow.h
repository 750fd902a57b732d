#pragma once
// The desktop window: a resizable, HiDPI-aware portrait window with a GPU renderer where one
// exists (software otherwise), drawing each frame's DrawList and presenting it. It pumps SDL's
// events into an SdlInput between frames and keeps Screen at the drawable size.
#include <memory>
#include <string>

#include "backends/sdl/SdlDrawer.h"
#include "backends/sdl/SdlInput.h"
#include "platform/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Backends {

class SdlWindow : public Platform::RenderBackend {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window (width x height in window points); false with a log line if it cannot.
    bool Open(const std::string& title, int width, int height, Platform::Engine& engine);
    bool IsOpen() const { return window != nullptr; }

    // Handles pending SDL events (input, focus, minimise, close) and updates Screen's size.
    void PumpEvents();
    SdlInput* Input() { return input.get(); }
    // The renderer's name ("opengl", "software", ...).
    std::string RendererName() const;

    Platform::Vec2 ScreenSize() const override;
    void Draw(const Platform::DrawList& list, Platform::Color clearColor) override;
    bool SaveScreenshot(const std::string& path) override;

private:
    void SyncScreen();
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawer> drawer;
    std::unique_ptr<SdlInput> input;
    Platform::DrawList last;
    Platform::Color lastClear;
    bool hasFrame = false;
};

}  // namespace Backends

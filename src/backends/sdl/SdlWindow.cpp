/*
 * Owns the SDL window with its renderer, drawer and input translator, and ties them to the
 * engine's screen size. Open has to succeed before events are pumped or frames drawn. PumpEvents
 * refreshes the screen size and hands pending events to the input object; Draw renders a list,
 * presents it and keeps a copy. SaveScreenshot relies on that copy to draw the frame again.
 */
#include "backends/sdl/SdlWindow.h"

#include <SDL.h>

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace Backends {
using Platform::Log;

SdlWindow::~SdlWindow() {
    // The drawer goes first because its textures belong to the renderer, and the renderer goes
    // before the window it draws to.
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (window || renderer) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height, Platform::Engine& engine) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // mouse stays mouse; touches arrive as fingers
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: video could not start: ") + SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window) {
        Log::Error(std::string("Window could not be created: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software where no accelerated renderer with vsync can be made.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return false;
    }
    drawer = std::make_unique<SdlDrawer>(renderer);
    input = std::make_unique<SdlInput>(engine);
    // SDL sends text input events only while text input is active.
    SDL_StartTextInput();
    // Sets the screen size now, so it is valid before the first PumpEvents.
    SyncScreen();
    Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " with the " + RendererName() + " renderer");
    return true;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
    return info.name;
}

void SdlWindow::SyncScreen() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_GetWindowSize(window, &ww, &wh);
    Platform::Screen::SetSize(w, h);
    // Drawable pixels per window point: a 1600 pixel wide drawable in an 800 point window gives 2.
    // A zero window width gives 1 instead of a division by zero.
    Platform::Screen::SetPixelScale(ww > 0 ? static_cast<float>(w) / ww : 1);
}

void SdlWindow::PumpEvents() {
    if (!window) return;
    SyncScreen();
    float scale = Platform::Screen::PixelScale();
    Platform::Vec2 drawable = Platform::Screen::Size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        input->Handle(e, scale, drawable);
        // Events after a resize in the same batch must be scaled with the new size, so the local
        // copies are refreshed at once. The resize event itself was handled with the old values.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SyncScreen();
            scale = Platform::Screen::PixelScale();
            drawable = Platform::Screen::Size();
        }
    }
}

Platform::Vec2 SdlWindow::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::Draw(const Platform::DrawList& list, Platform::Color clearColor) {
    if (!drawer) return;
    drawer->Draw(list, clearColor);
    SDL_RenderPresent(renderer);
    // Kept for SaveScreenshot, which needs both the list and the clear colour.
    last = list;
    lastClear = clearColor;
    hasFrame = true;
}

bool SdlWindow::SaveScreenshot(const std::string& path) {
    if (!drawer || !hasFrame) {
        Log::Error("Screenshot " + path + " not written: nothing drawn yet");
        return false;
    }
    // The presented buffer is gone; draw the last frame again and read it before presenting.
    drawer->Draw(last, lastClear);
    bool ok = drawer->SavePng(path);
    SDL_RenderPresent(renderer);
    return ok;
}

}  // namespace Backends

#pragma once
// The render backend of headless runs without a screenshot: it draws nothing, but keeps the
// last frame's draw list and clear colour so tests and tools can look at what would be drawn.
// Screenshots need the software rasteriser of the SDL backend (SdlOffscreenBackend).
#include "platform/render/DrawList.h"

namespace Backends {

class HeadlessBackend : public Platform::RenderBackend {
public:
    Platform::Vec2 ScreenSize() const override;
    void Draw(const Platform::DrawList& list, Platform::Color clearColor) override;
    bool SaveScreenshot(const std::string& path) override;

    const Platform::DrawList& LastList() const { return last; }
    Platform::Color LastClearColor() const { return lastClear; }
    long long FramesDrawn() const { return frames; }

private:
    Platform::DrawList last;
    Platform::Color lastClear;
    long long frames = 0;
};

}  // namespace Backends

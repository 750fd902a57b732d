/*
 * Stands in for a renderer: Draw copies the list and clear colour and counts the frame, so the
 * copy outlives the caller's list, and a screenshot request is logged and refused.
 */
#include "backends/headless/HeadlessBackend.h"

#include "platform/engine/Log.h"
#include "platform/render/Screen.h"

namespace Backends {

Platform::Vec2 HeadlessBackend::ScreenSize() const { return Platform::Screen::Size(); }

void HeadlessBackend::Draw(const Platform::DrawList& list, Platform::Color clearColor) {
    last = list;
    lastClear = clearColor;
    ++frames;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    Platform::Log::Error("Screenshot " + path + " not written: the headless backend has no pixels");
    return false;
}

}  // namespace Backends

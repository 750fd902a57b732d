#pragma once
// Small builders for screens that make their own objects in code (the menu and win windows
// a scene gets when it names the canvas without laying its pieces out): rectangles, panels,
// labels and buttons on a 1080 x 1920 portrait canvas.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere::UiBuild {

struct Place {
    Platform::Vec2 anchorMin{0.5f, 0.5f};
    Platform::Vec2 anchorMax{0.5f, 0.5f};
    Platform::Vec2 pivot{0.5f, 0.5f};
    Platform::Vec2 position{};
    Platform::Vec2 size{100, 100};
};
// Filling the parent, inset by the given margin on every side.
Place Fill(float inset = 0);
// Anchored to the parent's top edge across its width: top offset y (down is negative), height h.
Place TopStrip(float y, float h, float sideInset = 0);

Platform::SceneObject* Rect(Platform::SceneObject& parent, const std::string& name, const Place& place);
Platform::Image* Panel(Platform::SceneObject& parent, const std::string& name, const Place& place, Platform::Color color,
                       bool blocksTaps = false);
Platform::Text* Label(Platform::SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                      float fontSize, Platform::Color color, Platform::TextAlign align = Platform::TextAlign::MiddleCenter);
// A coloured button with a centred label (the label is the child "Label").
Platform::Button* MakeButton(Platform::SceneObject& parent, const std::string& name, const Place& place,
                             const std::string& label, Platform::Color color, float fontSize = 56);
// The button's label text, or null.
Platform::Text* ButtonLabel(Platform::Button& button);
// The object draws: a canvas (with a ray caster for taps) is added when no canvas is above it.
void EnsureCanvas(Platform::SceneObject& object, int sortingOrder);
Platform::Color Hex(const char* rgba);

}  // namespace Quillmere::UiBuild

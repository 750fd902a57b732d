/*
 * Builds interface objects in code from a parent, a name and a Place. Rect creates the object and
 * its rectangle, Panel and Label add a graphic to it, and MakeButton combines both.
 */
#include "game/screens/UiBuild.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RichText.h"

namespace Quillmere::UiBuild {
using Platform::SceneObject;
using Platform::Vec2;

// The anchors span the parent, so the size is a difference from the parent's: an inset of 10 gives
// -20, which leaves 10 free on each side.
Place Fill(float inset) { return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset}}; }

// Anchored and pivoted at the parent's top edge: y is 0 at the top and negative further down,
// while h is the real height because both vertical anchors are equal.
Place TopStrip(float y, float h, float sideInset) {
    return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-2 * sideInset, h}};
}

SceneObject* Rect(SceneObject& parent, const std::string& name, const Place& place) {
    SceneObject* o = SceneObject::Create(name, &parent);
    Platform::RectTransform& rt = o->AddRectTransform();
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

Platform::Image* Panel(SceneObject& parent, const std::string& name, const Place& place, Platform::Color color, bool blocksTaps) {
    auto* image = Rect(parent, name, place)->AddComponent<Platform::Image>();
    image->color = color;
    image->raycastTarget = blocksTaps;
    return image;
}

Platform::Text* Label(SceneObject& parent, const std::string& name, const Place& place, const std::string& text,
                      float fontSize, Platform::Color color, Platform::TextAlign align) {
    auto* label = Rect(parent, name, place)->AddComponent<Platform::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = align;
    // Text takes no taps, so a label does not cover the button or panel beneath it.
    label->raycastTarget = false;
    return label;
}

Platform::Button* MakeButton(SceneObject& parent, const std::string& name, const Place& place, const std::string& label,
                             Platform::Color color, float fontSize) {
    // The panel must block taps, as it is the surface that receives the button's clicks.
    Platform::Image* image = Panel(parent, name, place, color, true);
    auto* button = image->Object().AddComponent<Platform::Button>();
    button->targetGraphic = image;
    Label(image->Object(), "Label", Fill(), label, fontSize, Hex("#1d1d2b"));
    return button;
}

Platform::Text* ButtonLabel(Platform::Button& button) {
    // Relies on the child name that MakeButton gives; a button built otherwise may have no such
    // child and yields null.
    SceneObject* label = button.Object().Find("Label");
    return label ? label->GetComponent<Platform::Text>() : nullptr;
}

void EnsureCanvas(SceneObject& object, int sortingOrder) {
    // An object already under a canvas keeps it, and sortingOrder is then not applied.
    if (object.GetComponentInParent<Platform::Canvas>()) return;
    auto* canvas = object.AddComponent<Platform::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // A new canvas needs its own raycaster for its graphics to receive taps.
    object.AddComponent<Platform::GraphicRaycaster>();
}

Platform::Color Hex(const char* rgba) {
    Platform::Color c;
    Platform::RichText::ParseColor(rgba, c);
    return c;
}

}  // namespace Quillmere::UiBuild

/*
 * Converts points between world, screen and viewport space and picks which cameras are in use.
 * PixelRect turns the fractional viewport into pixels; the scale, aspect ratio, matrix and point
 * conversions build on it. Nothing is cached, so each call follows the current screen size,
 * transform and fields.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

QM_ENUM_NAMES(Platform::CameraClearFlags, {Platform::CameraClearFlags::SolidColor, "SolidColor"},
              {Platform::CameraClearFlags::Nothing, "Nothing"});

namespace Platform {

QM_REGISTER_COMPONENT(Camera);

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The fractions count up from the bottom but pixels count down from the top, so y is flipped.
    // With y 0 and height 0.25 on a screen 600 pixels high, the top edge lands at 450.
    Rect r{rect.x * w, (1 - rect.y - rect.height) * h, rect.width * w, rect.height * h};
    // At least one pixel each way, because Aspect and the viewport conversions divide by these
    // sizes.
    r.width = std::max(r.width, 1.0f);
    r.height = std::max(r.height, 1.0f);
    return r;
}

float Camera::Aspect() const {
    Rect p = PixelRect();
    return p.width / p.height;
}

float Camera::PixelsPerUnit() const {
    // A zero or negative size would divide by zero or flip the picture.
    float size = std::max(orthographicSize, 1e-9f);
    return PixelRect().height / (2 * size);
}

Rect Camera::WorldRect() const {
    Vec2 c = GetTransform().Position().XY();
    float halfH = orthographicSize, halfW = orthographicSize * Aspect();
    return Rect::MinMax({c.x - halfW, c.y - halfH}, {c.x + halfW, c.y + halfH});
}

Affine2D Camera::WorldToScreenMatrix() const {
    Rect p = PixelRect();
    Vec2 c = GetTransform().Position().XY();
    float k = PixelsPerUnit();
    // x grows to the right on both; y grows up in the world and down on the screen.
    Affine2D m;
    m.a = k;
    m.d = -k;
    // The translation puts the camera's position at the viewport's middle. With an 800 by 600
    // viewport at the origin, k = 60 and the camera at (2, 1), tx is 280 and ty 360, so (2, 1)
    // maps to (400, 300).
    m.tx = p.x + p.width / 2 - c.x * k;
    m.ty = p.y + p.height / 2 + c.y * k;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreenMatrix().Apply(world.XY());
    return {s.x, s.y, world.z - GetTransform().Position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = WorldToScreenMatrix().Inverse().Apply(screen.XY());
    return {w.x, w.y, GetTransform().Position().z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect p = PixelRect();
    return {(screen.x - p.x) / p.width, 1 - (screen.y - p.y) / p.height, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + (1 - v.y) * p.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const { return ScreenToWorldPoint(ViewportToScreenPoint(v)); }
Vec3 Camera::WorldToViewportPoint(Vec3 w) const { return ScreenToViewportPoint(WorldToScreenPoint(w)); }

std::vector<Camera*> Camera::AllCameras() {
    Engine* e = Engine::Current();
    if (!e) return {};
    std::vector<Camera*> out;
    for (Camera* c : e->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the engine returned them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->Object().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::Describe(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    f("depth", depth);
    f("rect", rect);
    f("backgroundColor", backgroundColor);
    f("clearFlags", clearFlags);
    f("cullingMask", cullingMask);
}

}  // namespace Platform

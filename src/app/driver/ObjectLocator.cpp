/*
 * Looks up live scene objects and maps between world and screen points, with the check for a
 * button press built on that mapping. The press check takes the button's centre on screen, asks
 * what lies topmost there and accepts the button itself or something inside it. Scenes, camera and
 * event system are fetched anew on each call, so an answer describes only the moment it was given.
 */
#include "app/driver/ObjectLocator.h"

#include "game/camera/InteractiveRayCaster.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere::App {
using Platform::SceneObject;
using Platform::Vec2;

SceneObject* ObjectLocator::FindByPath(std::string_view path) {
    if (path.empty()) return nullptr;
    // A destroyed match doesn't end the search, so a live object with the same path in a later
    // scene is still found.
    for (Platform::Scene* scene : Platform::Engine::Get().LoadedScenes())
        if (SceneObject* o = scene->Find(path); o && !o->IsDestroyed()) return o;
    return nullptr;
}

std::optional<Vec2> ObjectLocator::WorldPointOf(const SceneObject& object) {
    if (object.GetRectTransform()) return std::nullopt;
    Vec2 world = object.GetTransform().Position().XY();
    // A disabled collider or renderer is passed over for the next choice. With the transform at
    // (0, 0) and an enabled collider spanning (2, 0) to (4, 2), the point is (3, 1).
    if (auto* collider = object.GetComponent<Platform::Collider2D>(); collider && collider->Enabled())
        world = collider->WorldBounds().Center();
    else if (auto* renderer = object.GetComponent<Platform::WorldRenderer>(); renderer && renderer->Enabled())
        world = renderer->WorldBounds().Center();
    return world;
}

std::optional<Vec2> ObjectLocator::ScreenPointOf(const SceneObject& object) {
    if (object.GetRectTransform()) return Platform::EventSystem::ScreenCenterOf(object);
    // The dereference relies on WorldPointOf being empty only for objects with a RectTransform,
    // which have already returned above. Another empty case there would need a check here.
    return WorldToScreen(*WorldPointOf(object));
}

std::optional<Vec2> ObjectLocator::ScreenToWorld(Vec2 screen) {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return std::nullopt;
    return camera->ScreenToWorldPoint({screen, 0}).XY();
}

std::optional<Vec2> ObjectLocator::WorldToScreen(Vec2 world) {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint({world, 0}).XY();
}

bool ObjectLocator::OnScreen(Vec2 p) {
    // The far edges are excluded: at a width of 1920, x = 1919.5 is inside and x = 1920 is not.
    return p.x >= 0 && p.y >= 0 && p.x < Platform::Screen::Width() && p.y < Platform::Screen::Height();
}

SceneObject* ObjectLocator::TopmostAt(Vec2 screen) {
    if (!OnScreen(screen)) return nullptr;
    // In a level the tap resolver decides, as it would for a finger: what it would click, or
    // what would stop the tap (the panel, a covering collider).
    if (auto* caster = Platform::FindObjectOfType<Quillmere::InteractiveRayCaster>()) {
        Quillmere::InteractiveRayCaster::TapTarget t = caster->WhatWouldTap(screen);
        if (t.clicked) return t.clicked;
        if (t.blocker) return t.blocker;
    }
    if (auto* events = Platform::EventSystem::Current()) {
        // The first result that still has an object is returned, so the order RaycastAll gives
        // decides what counts as topmost.
        for (const Platform::RaycastResult& r : events->RaycastAll(screen))
            if (SceneObject* o = r.object.Get()) return o;
    }
    Platform::Camera* camera = Platform::Camera::Main();
    // The camera may draw to just part of the screen, so a point on screen can still lie outside
    // its rectangle.
    if (!camera || !camera->PixelRect().Contains(screen)) return nullptr;
    if (auto world = ScreenToWorld(screen))
        if (Platform::Collider2D* c = Platform::Physics2D::OverlapPoint(*world)) return &c->Object();
    return nullptr;
}

bool ObjectLocator::Reaches(const SceneObject* hit, const SceneObject& object) {
    // Containment counts one way: a label inside a button reaches the button, but the panel around
    // it does not.
    return hit && (hit == &object || hit->IsChildOf(object));
}

std::string ObjectLocator::PressProblem(const SceneObject& object) {
    auto* button = object.GetComponent<Platform::Button>();
    if (!button) return "\"" + object.Path() + "\" has no button";
    if (!object.IsActiveInHierarchy() || !button->Enabled()) return "the button is not visible (inactive)";
    if (Platform::CanvasGroup::Effective(object).alpha <= 0) return "the button is not visible (faded out)";
    Vec2 point = Platform::EventSystem::ScreenCenterOf(object);
    if (!OnScreen(point)) return "the button is not visible (off screen)";
    if (!button->IsInteractable()) return "the button is not interactable";
    SceneObject* top = TopmostAt(point);
    // Finding nothing at the point is not treated as covered, hence the null test before Reaches,
    // which would answer false for null.
    if (top && !Reaches(top, object)) return "the button is covered by \"" + top->Path() + "\"";
    return {};
}

}  // namespace Quillmere::App

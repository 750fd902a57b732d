#pragma once
// Finds scene objects by path and answers where they are on screen and what a finger at a screen
// point would touch, for the automation driver. Screen points are pixels from the top left.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Quillmere::App {

class ObjectLocator {
public:
    // The object at a path of names from its scene root ("Root/Child"), searched through the
    // loaded scenes in load order (the scene kept across loads too); null when none has it.
    static Platform::SceneObject* FindByPath(std::string_view path);

    // Where a finger would tap the object: the centre of a user-interface object's rectangle, or
    // for a world object the centre of its collider (else of its drawing, else its position)
    // through the main camera. Empty when a world object has no main camera to be seen through.
    static std::optional<Platform::Vec2> ScreenPointOf(const Platform::SceneObject& object);
    // That point of a world object in the world; empty for a user-interface object.
    static std::optional<Platform::Vec2> WorldPointOf(const Platform::SceneObject& object);
    // The world point under a screen point through the main camera; empty without one.
    static std::optional<Platform::Vec2> ScreenToWorld(Platform::Vec2 screen);
    static std::optional<Platform::Vec2> WorldToScreen(Platform::Vec2 world);
    // Inside the screen rectangle.
    static bool OnScreen(Platform::Vec2 screen);

    // The object a finger at this point would reach: in a level, what the tap resolver would
    // click or what would stop it; otherwise the top-most user-interface target that accepts
    // input, else the top collider under the point through the main camera; else null.
    static Platform::SceneObject* TopmostAt(Platform::Vec2 screen);
    // True when the hit is the object itself or lies inside it.
    static bool Reaches(const Platform::SceneObject* hit, const Platform::SceneObject& object);

    // Why pressing this object's button would not reach it now, or empty when it would: no
    // button, not visible (inactive, faded out, off screen, covered by another object) or not
    // interactable.
    static std::string PressProblem(const Platform::SceneObject& object);
};

}  // namespace Quillmere::App

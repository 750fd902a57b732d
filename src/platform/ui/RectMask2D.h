#pragma once
// Clips the object's children to its rectangle, for drawing and for pointer ray casts (the
// viewport of a scroll view carries one).
#include <optional>

#include "platform/engine/Component.h"

namespace Platform {

class RectMask2D : public Component {
public:
    QM_TYPE(RectMask2D)
    // The clip rectangle in canvas world space (bounding box of the world corners).
    Rect WorldClipRect() const;
    // False if any active mask above the object (or on it) excludes the world point.
    static bool PassesMasks(const SceneObject& object, Vec2 world);
    // The intersection of the clip rectangles of the active masks strictly above the object, in
    // canvas world space; empty when none is. A canvas that sorts on its own starts drawing
    // inside it, so pop-up lists stay clipped like the rest of their branch.
    static std::optional<Rect> ClipAbove(const SceneObject& object);
};

}  // namespace Platform

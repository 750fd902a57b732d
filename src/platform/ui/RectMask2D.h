#pragma once
// Clips the object's children to its rectangle, for drawing and for pointer ray casts (the
// viewport of a scroll view carries one).
#include "platform/engine/Component.h"

namespace Platform {

class RectMask2D : public Component {
public:
    QM_TYPE(RectMask2D)
    // The clip rectangle in canvas world space (bounding box of the world corners).
    Rect WorldClipRect() const;
    // False if any active mask above the object (or on it) excludes the world point.
    static bool PassesMasks(const SceneObject& object, Vec2 world);
};

}  // namespace Platform

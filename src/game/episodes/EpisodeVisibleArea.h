#pragma once
// The part of the level the player can see right now, as the time spawners ask for it: a point
// is on screen when it lies strictly inside the camera controller's usable visible area
// (MainCamera::RealCameraBounds) in x and y. Without a camera controller (tests, tools) the
// main scene camera's whole view counts, and without any camera nothing is on screen.
#include "platform/engine/Math.h"

namespace Quillmere {

class EpisodeVisibleArea {
public:
    static bool Contains(Platform::Vec2 point);
};

}  // namespace Quillmere

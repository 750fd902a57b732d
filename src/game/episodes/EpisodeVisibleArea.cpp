/*
 * Tests a point against the view as it is at the moment of the call and caches nothing, so the
 * answer follows a moving camera.
 */
#include "game/episodes/EpisodeVisibleArea.h"

#include "game/camera/MainCamera.h"
#include "platform/render/Camera.h"

namespace Quillmere {

bool EpisodeVisibleArea::Contains(Platform::Vec2 p) {
    if (MainCamera* camera = MainCamera::Instance()) return camera->isObjectInBounds(p);
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return false;
    Platform::Rect r = camera->WorldRect();
    return p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height;
}

}  // namespace Quillmere

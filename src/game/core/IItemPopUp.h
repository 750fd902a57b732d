#pragma once
// The name bubble shown where an object was found: the component on the root of the level
// manager's ItemPopUpInfo template implements it.
#include "game/core/CoreTypes.h"

namespace Quillmere {

class IItemPopUp {
public:
    virtual ~IItemPopUp() = default;
    // Shows the localized name and the count of the sprite's kind.
    virtual void Init(const SpritePtr& sprite) = 0;
    // Inside a room view: no scaling with the camera, and gone after `seconds`.
    virtual void DisableCameraScaling() {}
    virtual void SetDestroyDelay(float seconds) {}
};

}  // namespace Quillmere

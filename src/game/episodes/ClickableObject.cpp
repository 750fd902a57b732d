/*
 * Passes a tap on to ClickEvent, and drops it while play is not running.
 */
#include "game/episodes/ClickableObject.h"

#include "game/core/LevelManager.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ClickableObject);

void ClickableObject::OnClick() {
    if (LevelManager::IsGameRunning()) ClickEvent.Raise();
}

}  // namespace Quillmere

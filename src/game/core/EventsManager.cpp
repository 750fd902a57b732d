/*
 * Registers the event hub's component type; the header holds its events.
 */
#include "game/core/EventsManager.h"

#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(EventsManager);
}  // namespace Quillmere

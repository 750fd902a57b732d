/*
 * Registers the component; its layout calls live in the header.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(VerticalLayoutGroup);
}  // namespace Platform

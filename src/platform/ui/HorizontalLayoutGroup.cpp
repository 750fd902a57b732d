/*
 * Registers the row group, whose layout work is done in its base class.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(HorizontalLayoutGroup);
}  // namespace Platform

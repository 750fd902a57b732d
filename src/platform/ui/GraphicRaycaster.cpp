/*
 * Registers the component and describes its one field, the alpha threshold, for documents.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(GraphicRaycaster);

void GraphicRaycaster::Describe(FieldVisitor& f) { f("alphaThreshold", alphaThreshold); }

}  // namespace Platform

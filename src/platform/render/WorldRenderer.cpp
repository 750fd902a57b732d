/*
 * Looks up the sorting layer's index from its name on each call and describes the two sorting
 * fields.
 */
#include "platform/render/WorldRenderer.h"

#include "platform/assets/Field.h"
#include "platform/render/SortingLayers.h"

namespace Platform {

int WorldRenderer::SortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

void WorldRenderer::Describe(FieldVisitor& f) {
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
}

}  // namespace Platform

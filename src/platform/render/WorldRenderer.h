#pragma once
// Base of everything a camera draws in the world (sprites, lines, particles). The renderer
// draws them in sorting-layer order, then by sortingOrder, then farther (larger z) first.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace Platform {

class Camera;

class WorldRenderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int SortingLayerIndex() const;
    // The axis-aligned world rectangle it covers, for culling.
    virtual Rect WorldBounds() const = 0;
    // Appends its triangles for one camera, in screen pixels.
    virtual void Draw(DrawList& list, const Camera& camera) const = 0;

    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform

#pragma once
// Marks a canvas as receiving pointer input. A canvas without one still receives input; a
// disabled one turns input off for that canvas (windows do this while they are closed).
#include "platform/engine/Component.h"

namespace Platform {

class GraphicRaycaster : public Component {
public:
    QM_TYPE(GraphicRaycaster)
    // Graphics whose alpha (colour x group) is below this are not hit; 0 hits invisible blockers too.
    float alphaThreshold = 0;
    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform

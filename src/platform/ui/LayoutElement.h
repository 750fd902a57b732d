#pragma once
// Overrides the sizes a layout group reads for this object (a value below 0 means "not set":
// the object's text, image or own layout group decides), or takes it out of layout.
#include "platform/engine/Component.h"

namespace Platform {

class LayoutElement : public Component {
public:
    QM_TYPE(LayoutElement)
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform

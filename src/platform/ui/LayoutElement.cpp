/*
 * Hands the layout settings to a field visitor under fixed names; LayoutUtility later reads the
 * same fields when a group measures the object.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Describe(FieldVisitor& f) {
    f("ignoreLayout", ignoreLayout);
    f("minWidth", minWidth);
    f("minHeight", minHeight);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
    f("flexibleWidth", flexibleWidth);
    f("flexibleHeight", flexibleHeight);
}

}  // namespace Platform

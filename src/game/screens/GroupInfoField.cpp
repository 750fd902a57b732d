/*
 * Registers the type and names its three widget references for the field visitor, with no logic of
 * its own.
 */
#include "game/screens/GroupInfoField.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(GroupInfoField);

void GroupInfoField::Describe(Platform::FieldVisitor& f) {
    f("NameText", NameText);
    f("Icon", Icon);
    f("CountText", CountText);
}

}  // namespace Quillmere

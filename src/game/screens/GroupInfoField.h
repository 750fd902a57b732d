#pragma once
// One line of the level progress pop-up: a group's name, icon and "done/total".
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {

class GroupInfoField : public Platform::Component {
public:
    QM_TYPE(GroupInfoField)

    Platform::Ref<Platform::Text> NameText;
    Platform::Ref<Platform::Image> Icon;
    Platform::Ref<Platform::Text> CountText;

    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

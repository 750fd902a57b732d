#pragma once
// The mark a tap on nothing leaves: its pictures grow a little and fade out over Duration
// seconds, then it removes itself. Put on the root of the tap resolver's miss template.
#include "platform/engine/Component.h"

namespace Quillmere {

class MissEffect : public Platform::Component {
public:
    QM_TYPE(MissEffect)

    float Duration = 0.4f;
    float Growth = 0.3f;  // extra scale at the end

    void Start() override;
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Vec3 startScale{1, 1, 1};
    float age = 0;
};

}  // namespace Quillmere

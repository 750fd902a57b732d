#pragma once
// A shine that sweeps once across a user-interface picture: its graphic (a glint, usually a
// soft white stripe over a room puzzle's frame) slides by Travel over Duration seconds while its
// alpha rises to MaxAlpha and falls back to 0. Hidden (alpha 0) until played; a new Play starts
// the sweep again. Runs on scaled time.
//
// Document form: {"type": "UIShiny", "Glint": {"ref": 41}, "Duration": 0.8, "Travel": [300, 0],
//                 "MaxAlpha": 0.9}
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"

namespace Quillmere {

class UIShiny : public Platform::Component {
public:
    QM_TYPE(UIShiny)

    Platform::Ref<Platform::Graphic> Glint;
    float Duration = 0.8f;
    Platform::Vec2 Travel{300, 0};  // canvas units, from -Travel/2 to +Travel/2 around its place
    float MaxAlpha = 0.9f;

    void Play();
    bool IsPlaying() const { return sweep.IsRunning(); }

    void Start() override;
    void OnDisable() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine Sweep();
    void Finish();
    Platform::RoutineHandle sweep;
    Platform::Vec2 home;
    bool homeKnown = false;
};

}  // namespace Quillmere

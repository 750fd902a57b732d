#pragma once
// The demo start scene's button handler: logs "Demo button clicked" and counts the clicks in a
// label, so a person (or a test) can see that a click went through. Replaced by the game's boot.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Quillmere::App {

class DemoClickLog : public Platform::Component {
public:
    QM_TYPE(DemoClickLog)
    Platform::Ref<Platform::Button> button;
    Platform::Ref<Platform::Text> label;
    int Clicks() const { return clicks; }

    void OnEnable() override;
    void OnDisable() override { subscription.Reset(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription subscription;
    int clicks = 0;
};

}  // namespace Quillmere::App

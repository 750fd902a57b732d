/*
 * Counts the clicks of a button, logs each one and shows the total in a label if there is one. The
 * listener is added in OnEnable and dropped when OnDisable resets the subscription.
 */
#include "app/DemoClickLog.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Quillmere::App {

QM_REGISTER_COMPONENT(DemoClickLog);

void DemoClickLog::OnEnable() {
    if (!button) return;
    subscription = button->onClick.Add([this] {
        // Nothing resets the count, so it carries on after the component is disabled and enabled
        // again.
        ++clicks;
        Platform::Log::Info("Demo button clicked (" + std::to_string(clicks) + ")");
        if (label) label->SetText("Clicked " + std::to_string(clicks) + (clicks == 1 ? " time" : " times"));
    });
}

void DemoClickLog::Describe(Platform::FieldVisitor& f) {
    f("button", button);
    f("label", label);
}

}  // namespace Quillmere::App

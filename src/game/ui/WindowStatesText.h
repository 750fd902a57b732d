#pragma once
// Shows the state of a few windows in a text, one "Label: State" line each, so a person sees
// what the windows are doing (sample screen, debug panels).
#include <string>
#include <vector>

#include "game/ui/Window.h"
#include "platform/engine/Component.h"

namespace Platform {
class Text;
}

namespace VeskPack::UI {

class WindowStatesText : public Platform::Component {
public:
    QM_TYPE(WindowStatesText)
    struct Entry {
        std::string Label;
        Platform::Ref<VeskPack::UI::Window> Window;
        void Describe(Platform::FieldVisitor& f);
    };
    std::vector<Entry> Windows;
    Platform::Ref<Platform::Text> Text;

    void Describe(Platform::FieldVisitor& f) override;
    void LateUpdate() override;
    // The lines as they would be shown now.
    std::string Compose() const;
};

}  // namespace VeskPack::UI

/*
 * Rebuilds the text from the configured entries on each LateUpdate, so it follows the windows'
 * states without subscribing to their events.
 */
#include "game/ui/WindowStatesText.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace VeskPack::UI {
QM_REGISTER_COMPONENT(WindowStatesText);

void WindowStatesText::Entry::Describe(Platform::FieldVisitor& f) {
    f("Label", Label);
    f("Window", Window);
}

void WindowStatesText::Describe(Platform::FieldVisitor& f) {
    f("Windows", Windows);
    f("Text", Text);
}

std::string WindowStatesText::Compose() const {
    std::string out;
    for (const Entry& e : Windows) {
        // The break precedes each line but the first, leaving no trailing newline.
        if (!out.empty()) out += "\n";
        out += e.Label + ": " + (e.Window ? VeskPack::UI::Window::StateName(e.Window->CurrentWindowState) : "none");
    }
    return out;
}

void WindowStatesText::LateUpdate() {
    if (Platform::Text* text = Text.Get()) text->text = Compose();
}

}  // namespace VeskPack::UI

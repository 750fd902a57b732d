/*
 * Lists the windows for the state dump and counts them to decide when the section exists: the
 * first WindowCreated registers it and the last WindowDestroyed removes it. The two calls must
 * stay paired.
 */
#include "game/ui/WindowsDump.h"

#include <optional>

#include "game/ui/Window.h"
#include "platform/assets/Field.h"
#include "platform/engine/Engine.h"

namespace VeskPack::UI {

namespace {
struct Registration {
    int windows = 0;
    std::optional<Platform::StateDumpSection> section;
};
Registration& Live() {
    // Built on first use, so a window constructed during static initialisation still finds a valid
    // count.
    static Registration registration;
    return registration;
}
}  // namespace

Platform::StateDump::Value WindowsDump::Build() {
    Platform::StateDump::Value list = Platform::StateDump::Value::array();
    // With no current engine the result is an empty array, not null.
    if (!Platform::Engine::Current()) return list;
    for (Window* w : Platform::FindObjectsOfType<Window>(true)) {
        const char* method = Platform::EnumName(w->Close_OpenMethod);
        list.push_back({{"path", w->Object().Path()},
                        {"state", Window::StateName(w->CurrentWindowState)},
                        {"method", method ? method : "Unknown"}});
    }
    return list;
}

void WindowsDump::WindowCreated() {
    Registration& r = Live();
    if (r.windows++ == 0) r.section.emplace("windows", [] { return Build(); });
}

void WindowsDump::WindowDestroyed() {
    Registration& r = Live();
    if (--r.windows == 0) r.section.reset();
}

}  // namespace VeskPack::UI

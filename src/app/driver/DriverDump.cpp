#include "app/driver/DriverDump.h"

#include <charconv>
#include <cstdlib>

#include "app/driver/ObjectLocator.h"
#include "game/persistence/LikePlayerPrefsData.h"
#include "game/persistence/SaveManager.h"
#include "platform/render/Camera.h"
#include "platform/services/StateDump.h"
#include "platform/ui/Button.h"

namespace Quillmere::App {
using Platform::SceneObject;
using Platform::StateDump;
using Value = DriverDump::Value;

double DriverDump::Tidy(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

std::vector<std::string> DriverDump::PressableButtons(const SceneObject& root) {
    std::vector<std::string> paths;
    for (Platform::Button* button : root.GetComponentsInChildren<Platform::Button>())
        if (ObjectLocator::PressProblem(button->Object()).empty()) paths.push_back(button->Object().Path());
    return paths;
}

namespace {

// A section a game module registered, else what the driver reads from the game itself.
Value Section(const char* name, Value (*read)()) {
    return StateDump::Has(name) ? StateDump::Produce(name, nullptr) : read();
}

Value Point(Platform::Vec2 p) { return Value::array({DriverDump::Tidy(p.x), DriverDump::Tidy(p.y)}); }

// Adds the screen point of each hidden object or prop (null while off screen or inactive) and
// the world point of each world object (null for one on the user interface).
Value WithScreenPoints(Value objects) {
    if (!objects.is_array()) return Value::array();
    for (Value& entry : objects) {
        if (!entry.is_object() || entry.contains("screen") || !entry.contains("path") || !entry["path"].is_string())
            continue;
        SceneObject* o = ObjectLocator::FindByPath(entry["path"].get<std::string>());
        auto p = o && o->IsActiveInHierarchy() ? ObjectLocator::ScreenPointOf(*o) : std::nullopt;
        entry["screen"] = p && ObjectLocator::OnScreen(*p) ? Point(*p) : Value(nullptr);
        // Where a world object is in the level, so a script can pan to one that is off screen.
        auto world = o ? ObjectLocator::WorldPointOf(*o) : std::nullopt;
        entry["world"] = world ? Point(*world) : Value(nullptr);
    }
    return objects;
}

// Adds the buttons of each window that a press would reach now.
Value WithButtons(Value windows) {
    if (!windows.is_array()) return Value::array();
    for (Value& entry : windows) {
        if (!entry.is_object() || entry.contains("buttons") || !entry.contains("path") || !entry["path"].is_string())
            continue;
        SceneObject* o = ObjectLocator::FindByPath(entry["path"].get<std::string>());
        entry["buttons"] = o ? Value(DriverDump::PressableButtons(*o)) : Value::array();
    }
    return windows;
}

Value CameraState() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return nullptr;
    return Value{{"position", Point(camera->GetTransform().Position().XY())},
                 {"size", DriverDump::Tidy(camera->orthographicSize)}};
}

// The key-value store of the save in memory; null before a save manager exists (the dump
// never creates one).
Value Store() {
    auto* saves = VeskSaveSystem::SaveManager::Existing();
    if (!saves) return nullptr;
    auto& prefs = saves->Data().LikePlayerPrefs();
    Value floats = Value::object();
    for (const auto& [key, value] : prefs.floatData) floats[key] = DriverDump::Tidy(value);
    return Value{{"stringData", prefs.stringData},
                 {"intData", prefs.intData},
                 {"floatData", std::move(floats)},
                 {"boolData", prefs.boolData}};
}

}  // namespace

Value DriverDump::Build(Platform::Engine& engine, const std::set<std::string>* only) {
    Value state = Value::object();
    auto want = [only](const char* name) { return !only || only->count(name) > 0; };
    state["frame"] = engine.Time().frameCount;
    state["time"] = engine.Time().time;
    // The keys scripts rely on keep their places, with their fallbacks while no feature provides them.
    if (want("inMenu")) state["inMenu"] = StateDump::Produce("inMenu", nullptr);
    if (want("gameRunning")) state["gameRunning"] = StateDump::Produce("gameRunning", nullptr);
    if (want("level")) state["level"] = StateDump::Produce("level", nullptr);
    if (want("levels")) state["levels"] = StateDump::Produce("levels", Value::array());
    if (want("episode")) state["episode"] = StateDump::Produce("episode", nullptr);
    if (want("objects")) state["objects"] = WithScreenPoints(StateDump::Produce("objects", Value::array()));
    if (want("interactives")) state["interactives"] = WithScreenPoints(StateDump::Produce("interactives", Value::array()));
    if (want("windows")) state["windows"] = WithButtons(StateDump::Produce("windows", Value::array()));
    if (want("menu")) state["menu"] = StateDump::Produce("menu", nullptr);  // the main menu's planets and their play buttons
    if (want("win")) state["win"] = StateDump::Produce("win", nullptr);    // the win window and its buttons
    if (want("camera")) state["camera"] = Section("camera", CameraState);
    if (want("items")) state["items"] = StateDump::Produce("items", nullptr);
    if (want("store")) state["store"] = Section("store", Store);
    if (want("syncState")) state["syncState"] = StateDump::Produce("syncState", nullptr);
    if (want("save")) state["save"] = StateDump::Produce("save", nullptr);  // the save's outcome flags
    if (want("audio")) state["audio"] = StateDump::Produce("audio", nullptr);
    if (want("boot")) state["boot"] = StateDump::Produce("boot", nullptr);    // the launch: stage, bar, outcome, playable
    if (want("packs")) state["packs"] = StateDump::Produce("packs", nullptr);  // start-up packs and what is loaded
    // Every other section a feature registered, in registration order; "startup" (measured
    // times, different on every run) only comes when a dump asks for timings.
    for (const std::string& name : StateDump::Names())
        if (name != "startup" && !state.contains(name) && want(name.c_str())) state[name] = StateDump::Produce(name, nullptr);
    return state;
}

}  // namespace Quillmere::App

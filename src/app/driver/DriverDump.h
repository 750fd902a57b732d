#pragma once
// The state the automation driver reports for "dump", read from the real objects at the moment
// of the call: frame and time, then the sections that features own through StateDump ("inMenu",
// "gameRunning" and "level" from the level manager, "episode", "objects" and "interactives" from
// the level, "levels" from the game manager, "windows", "menu", "win", "items", "syncState",
// "save", "audio", "boot", "packs"). The keys scripts rely on come first, in a fixed order, each
// with its fallback while no feature provides it (null; lists: empty); the camera and the
// key-value store are read here until their features register them. Every other registered
// section follows in registration order.
// The driver adds what only it knows: each hidden object's "screen" point (null when off
// screen) and each window's "buttons" (paths of its buttons that can be pressed now).
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace Quillmere::App {

class DriverDump {
public:
    using Value = nlohmann::ordered_json;

    // With `only`, just the sections it names (frame and time always come): a bot that reads
    // a few sections many times a second does not pay for the rest.
    static Value Build(Platform::Engine& engine, const std::set<std::string>* only = nullptr);

    // Paths of the buttons under an object (itself included) that a press would reach now.
    static std::vector<std::string> PressableButtons(const Platform::SceneObject& root);
    // A float as the shortest decimal that reads back as the same float (0.1f is 0.1, not
    // 0.100000001490116), so dumps stay readable and identical run to run.
    static double Tidy(float value);
};

}  // namespace Quillmere::App

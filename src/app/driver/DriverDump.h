#pragma once
// The state the automation driver reports for "dump", read from the real objects at the moment
// of the call: frame and time, the camera, the key-value store, the level manager's state and
// the current episode (GameDump), and the sections that game modules provide through StateDump
// ("windows", "items", "syncState", "audio"; a registered section also replaces what GameDump
// reads).
// A section nobody provides yet is null (lists: empty).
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

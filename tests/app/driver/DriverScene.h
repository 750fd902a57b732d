#pragma once
// A small scene for the automation driver's tests, built in code on a TestWorld: a main camera
// over a few world objects with colliders (one covered by another, one off screen, one under a
// user-interface panel), and a canvas with buttons in every state and a drag/scroll surface.
// A resolver stands in for the game's tap handling: a released mouse button not over the user
// interface counts a tap on the top collider under it.
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/driver/DriverHost.h"
#include "app/driver/ScriptDriver.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "support/TestWorld.h"

namespace QmTest {

// Receives drags and the wheel through the UI event system.
class SurfaceProbe : public Platform::Component,
                     public Platform::IBeginDragHandler,
                     public Platform::IDragHandler,
                     public Platform::IEndDragHandler,
                     public Platform::IScrollHandler {
public:
    void OnBeginDrag(Platform::PointerEventData&) override { ++begins; }
    void OnDrag(Platform::PointerEventData& e) override { ++drags; moved += e.delta; }
    void OnEndDrag(Platform::PointerEventData&) override { ++ends; }
    void OnScroll(Platform::PointerEventData& e) override { scrolled += e.scrollDelta.y; }
    int begins = 0, drags = 0, ends = 0;
    Platform::Vec2 moved;
    float scrolled = 0;
};

// Reads the frame input the way gesture code does: two touches and their distance.
class GestureProbe : public Platform::Component {
public:
    void Update() override;
    void OnApplicationFocus(bool focus) override { focusChanges.push_back(focus); }
    int maxTouches = 0;
    float firstDistance = -1, lastDistance = -1;
    std::vector<bool> focusChanges;
};

class DriverScene {
public:
    explicit DriverScene(uint64_t seed = 12345);
    ~DriverScene();

    // Runs one line and returns the answer as parsed JSON (null for a blank line).
    nlohmann::json Do(const std::string& line);
    // Runs a whole script through RunScript and returns its output.
    std::string RunAll(const std::string& script, int* exitCode = nullptr);

    TestWorld world;
    Platform::Input input;
    Platform::InjectedInput injected;
    Platform::EventSystem events;
    Quillmere::App::DriverHost host;
    std::unique_ptr<Quillmere::App::ScriptDriver> driver;

    std::map<std::string, int> taps;    // world taps by object path
    std::map<std::string, int> clicks;  // button clicks by object path
    std::vector<std::string> screenshots;
    Platform::SubscriptionBag subscriptions;
    SurfaceProbe* surface = nullptr;
    GestureProbe* gestures = nullptr;
};

}  // namespace QmTest

#pragma once
// Input per frame: touches with phases, mouse buttons and position, the wheel, pinch and keys.
// Positions are screen pixels, origin top left, y down. Raw events come from an InputSource (the
// SDL window, or a test or script that presses, moves and releases) and are folded into one
// snapshot at the start of each frame, so every component sees the same input all frame.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Key names follow SDL's key names in lower case: "escape", "f12", "`", "a", "return", "left"...
using KeyCode = std::string;

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, Pinch };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;  // mouse = 0; touch fingers 1, 2, ...
    bool isMouse = true;
    int mouseButton = 0;  // 0 left, 1 right, 2 middle
    Vec2 position;
    float amount = 0;  // wheel notches (positive = away from the user); pinch: scale factor
    KeyCode key;
    std::string text;
};

// Where raw events come from; the input system drains it at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// An input source that tests and the automation driver fill by hand.
class InjectedInput : public InputSource {
public:
    void Push(InputEvent e) { queue.push_back(std::move(e)); }
    void PointerDown(Vec2 p, int id = 0);
    void PointerMove(Vec2 p, int id = 0);
    void PointerUp(Vec2 p, int id = 0);
    void Wheel(Vec2 p, float amount);
    void Key(const KeyCode& key, bool down);
    void Poll(std::vector<InputEvent>& out) override;
    bool Empty() const { return queue.empty(); }

private:
    std::deque<InputEvent> queue;
};

// The per-frame input state of the current engine; an engine system.
class Input : public EngineSystem {
public:
    Input();
    ~Input() override;
    static Input* Current();

    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);

    // Touches of this frame (the mouse counts as finger 0 while a button is held).
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    static float MouseScrollDelta();  // wheel notches this frame
    static float PinchDelta();        // product of pinch scale factors this frame (1 = none)
    static bool GetKey(const KeyCode& key);
    static bool GetKeyDown(const KeyCode& key);
    static bool GetKeyUp(const KeyCode& key);
    static const std::string& TextInput();  // typed text this frame
    // Everything that arrived this frame, in order (the UI event system reads it).
    static const std::vector<InputEvent>& FrameEvents();

    void BeginFrame() override;

private:
    struct Finger {
        Vec2 position;
        Vec2 previous;
        TouchPhase phase;
        bool isMouse;
    };
    std::vector<InputSource*> sources;
    std::vector<InputEvent> frameEvents;
    std::map<int, Finger> fingers;
    std::vector<Touch> touches;
    bool mouseHeld[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    Vec2 mousePosition;
    float scroll = 0;
    float pinch = 1;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    std::string text;
    Engine* engine = nullptr;
    Subscription frameHook;  // this system in the engine's frame
};

}  // namespace Platform

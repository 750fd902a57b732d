/*
 * Turns the events of the registered sources into state that the rest of the program reads through
 * static getters. Once per frame, BeginFrame drops the one-frame state, polls the sources in the
 * order they were added, applies the events in sequence and rebuilds the touch list. Held buttons,
 * held keys and unfinished fingers carry over between frames. The getters read the most recently
 * constructed Input and return neutral values when there is none.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace Platform {
namespace {
Input* current = nullptr;
// These back the getters that return references, which need an object to refer to when there is no
// current Input.
const std::string emptyText;
const std::vector<InputEvent> noEvents;
}  // namespace

namespace {
InputEvent PointerEvent(InputEvent::Kind kind, Vec2 p, int id) {
    InputEvent e;
    e.kind = kind;
    e.position = p;
    e.pointerId = id;
    // Pointer 0 stands for the mouse, so it drives both the mouse state and a touch; other ids
    // only make touches.
    e.isMouse = id == 0;
    return e;
}
}  // namespace

void InjectedInput::PointerDown(Vec2 p, int id) { Push(PointerEvent(InputEvent::Kind::PointerDown, p, id)); }
void InjectedInput::PointerMove(Vec2 p, int id) { Push(PointerEvent(InputEvent::Kind::PointerMove, p, id)); }
void InjectedInput::PointerUp(Vec2 p, int id) { Push(PointerEvent(InputEvent::Kind::PointerUp, p, id)); }
void InjectedInput::Wheel(Vec2 p, float amount) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.position = p;
    e.amount = amount;
    Push(e);
}
void InjectedInput::Key(const KeyCode& key, bool down) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    e.key = key;
    Push(e);
}
void InjectedInput::Poll(std::vector<InputEvent>& out) {
    // Empties the whole queue, so a press and release pushed between two polls arrive in the same
    // frame.
    while (!queue.empty()) {
        out.push_back(std::move(queue.front()));
        queue.pop_front();
    }
}

Input::Input() {
    current = this;
    engine = &Engine::Get();
    frameHook = engine->AddSystem(this);
}

Input::~Input() {
    // A newer Input may have taken over already, and destroying the older one must not unset it.
    if (current == this) current = nullptr;
}

Input* Input::Current() { return current; }

void Input::AddSource(InputSource* source) {
    // Adding a source twice would poll it twice per frame. Only the pointer is kept, so a source
    // must be removed before it is destroyed.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}
void Input::RemoveSource(InputSource* source) { std::erase(sources, source); }

void Input::BeginFrame() {
    frameEvents.clear();
    for (auto it = fingers.begin(); it != fingers.end();) {
        // An ended finger stays for the frame that reported it, so readers see the Ended phase
        // once, and goes here.
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            it = fingers.erase(it);
        } else {
            it->second.phase = TouchPhase::Stationary;
            // Makes the touch delta cover this frame's movement only.
            it->second.previous = it->second.position;
            ++it;
        }
    }
    std::fill(std::begin(mouseDown), std::end(mouseDown), false);
    std::fill(std::begin(mouseUp), std::end(mouseUp), false);
    scroll = 0;
    // Pinch factors multiply, so the neutral start is 1 where scroll, a sum, starts at 0.
    pinch = 1;
    keysDown.clear();
    keysUp.clear();
    text.clear();

    for (auto* s : sources) s->Poll(frameEvents);
    for (const InputEvent& e : frameEvents) {
        // Keeps the index within the three buttons: -1 counts as 0 and 7 as 2.
        int b = std::clamp(e.mouseButton, 0, 2);
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                fingers[e.pointerId] = {e.position, e.position, TouchPhase::Began, e.isMouse};
                if (e.isMouse) {
                    mouseHeld[b] = true;
                    mouseDown[b] = true;
                    mousePosition = e.position;
                }
                break;
            case InputEvent::Kind::PointerMove: {
                auto it = fingers.find(e.pointerId);
                // A move without a press is a hover: it creates no touch but still moves the mouse
                // position.
                if (it != fingers.end()) {
                    it->second.position = e.position;
                    // Began outlasts a move in the same frame: pressed at x 10 and moved to 14,
                    // the touch reports Began with a delta of 4.
                    if (it->second.phase == TouchPhase::Stationary) it->second.phase = TouchPhase::Moved;
                }
                if (e.isMouse) mousePosition = e.position;
                break;
            }
            case InputEvent::Kind::PointerUp: {
                auto it = fingers.find(e.pointerId);
                if (it != fingers.end()) {
                    it->second.position = e.position;
                    // A tap within one frame shows only Ended as its touch phase, while mouseDown
                    // and mouseUp are both set.
                    it->second.phase = TouchPhase::Ended;
                }
                if (e.isMouse) {
                    mouseHeld[b] = false;
                    mouseUp[b] = true;
                    mousePosition = e.position;
                }
                break;
            }
            case InputEvent::Kind::Wheel: scroll += e.amount; mousePosition = e.position; break;
            // A factor of zero or less is ignored, as it would wipe out or flip the product.
            case InputEvent::Kind::Pinch: pinch *= e.amount > 0 ? e.amount : 1; break;
            case InputEvent::Kind::KeyDown:
                // Repeated downs of a held key do not count as new presses.
                if (!keysHeld.count(e.key)) keysDown.insert(e.key);
                keysHeld.insert(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                keysHeld.erase(e.key);
                keysUp.insert(e.key);
                break;
            case InputEvent::Kind::Text: text += e.text; break;
        }
    }
    touches.clear();
    // Touches are indexed by place in this list, not by pointer id, so an index can mean another
    // finger next frame.
    for (auto& [id, f] : fingers) touches.push_back({id, f.position, f.position - f.previous, f.phase});
}

int Input::TouchCount() { return current ? static_cast<int>(current->touches.size()) : 0; }
Touch Input::GetTouch(int index) {
    // An index out of range gives a default Touch.
    if (!current || index < 0 || index >= static_cast<int>(current->touches.size())) return {};
    return current->touches[index];
}
bool Input::GetMouseButton(int b) { return current && b >= 0 && b < 3 && current->mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return current && b >= 0 && b < 3 && current->mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return current && b >= 0 && b < 3 && current->mouseUp[b]; }
Vec2 Input::MousePosition() { return current ? current->mousePosition : Vec2{}; }
float Input::MouseScrollDelta() { return current ? current->scroll : 0; }
float Input::PinchDelta() { return current ? current->pinch : 1; }
bool Input::GetKey(const KeyCode& k) { return current && current->keysHeld.count(k); }
bool Input::GetKeyDown(const KeyCode& k) { return current && current->keysDown.count(k); }
bool Input::GetKeyUp(const KeyCode& k) { return current && current->keysUp.count(k); }
const std::string& Input::TextInput() { return current ? current->text : emptyText; }
const std::vector<InputEvent>& Input::FrameEvents() { return current ? current->frameEvents : noEvents; }

}  // namespace Platform

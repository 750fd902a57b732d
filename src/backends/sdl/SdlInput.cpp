/*
 * Turns SDL events into the engine's input events. Handle queues pointer, wheel, pinch, key and
 * text events until Poll hands them over in order, while focus, pause and close go to the engine
 * at once. While the console is open, key and text events feed its line instead of the queue.
 * Fingers get small ids of their own, and their last positions are kept so that two moving fingers
 * also yield a pinch.
 */
#include "backends/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Backends {
using Platform::InputEvent;
using Platform::Vec2;

namespace {
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
// The left button and any extra buttons all report as 0.
int Button(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return 0;
    }
}
}  // namespace

// Gives a new finger the lowest id from 1 up that no other finger holds: with 1 and 2 down,
// lifting 1 frees it for the next touch. Without create, an unknown finger gives -1.
int SdlInput::FingerId(long long sdlFinger, bool create) {
    if (auto it = fingers.find(sdlFinger); it != fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : fingers)
            if (v == id) taken = true;
        if (!taken) break;
    }
    fingers[sdlFinger] = id;
    return id;
}

void SdlInput::Handle(const SDL_Event& ev, float scale, Vec2 drawable) {
    InputEvent e;
    switch (ev.type) {
        case SDL_QUIT:
            engine.Close();
            return;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetApplicationFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetApplicationFocus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs each pause with one resume: a window can be maximised without
                    // having been minimised, and that must not send a resume.
                    if (!minimised) engine.SetApplicationPause(true);
                    minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised) engine.SetApplicationPause(false);
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE: engine.Close(); break;
                default: break;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports a touch as a mouse; taking both would count one tap twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;  // the touch itself is handled below
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            e.mouseButton = Button(ev.button.button);
            // Mouse positions come in window units and are scaled to pixels here; finger positions
            // below come as 0..1 of the window and are multiplied by the drawable size instead.
            e.position = mousePosition = Vec2{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)} * scale;
            Push(e);
            return;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.kind = InputEvent::Kind::PointerMove;
            e.position = mousePosition = Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)} * scale;
            Push(e);
            return;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            float amount = ev.wheel.preciseY;
            // With flipped scrolling SDL reports the opposite sign, so it is turned back.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            e.position = mousePosition;
            if (SDL_GetModState() & KMOD_CTRL) {
                e.kind = InputEvent::Kind::Pinch;  // the desktop stand-in for a pinch
                // A power keeps the factor positive and makes opposite steps cancel: +1 gives 1.1,
                // -1 gives about 0.909.
                e.amount = std::pow(1.1f, amount);
            } else {
                e.kind = InputEvent::Kind::Wheel;
                e.amount = amount;
            }
            Push(e);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = ev.type == SDL_FINGERDOWN;
            int id = FingerId(static_cast<long long>(ev.tfinger.fingerId), down);
            // A move or lift of a finger whose press was not seen is dropped.
            if (id < 0) return;
            Vec2 p{ev.tfinger.x * drawable.x, ev.tfinger.y * drawable.y};
            e.kind = down ? InputEvent::Kind::PointerDown
                          : ev.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerMove;
            e.pointerId = id;
            e.isMouse = false;
            e.position = p;
            // Two fingers moving apart or together: a pinch by the ratio of their distances.
            if (ev.type == SDL_FINGERMOTION && fingerPositions.size() == 2) {
                auto other = std::find_if(fingerPositions.begin(), fingerPositions.end(), [id](auto& kv) { return kv.first != id; });
                // The map still holds this finger's previous position, as it is updated only after
                // the events are pushed. Fingers 100 apart that move to 110 apart give 110 / 100 =
                // 1.1.
                float before = Vec2::Distance(fingerPositions[id], other->second);
                float after = Vec2::Distance(p, other->second);
                // Fingers a pixel or less apart would give huge or near-zero ratios, or divide by
                // zero.
                if (before > 1 && after > 1) {
                    InputEvent pinch;
                    pinch.kind = InputEvent::Kind::Pinch;
                    pinch.isMouse = false;
                    pinch.amount = after / before;
                    pinch.position = (p + other->second) * 0.5f;
                    Push(pinch);
                }
            }
            Push(e);
            if (ev.type == SDL_FINGERUP) {
                // Both entries go together, after the lift was pushed: a stale position would keep
                // counting towards the two fingers of a pinch.
                fingers.erase(static_cast<long long>(ev.tfinger.fingerId));
                fingerPositions.erase(id);
            } else {
                fingerPositions[id] = p;
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string key = KeyName(ev.key.keysym.sym);
            bool isDown = ev.type == SDL_KEYDOWN;
            if (isDown && key == "`") {
                consoleOpen = !consoleOpen;
                consoleText.clear();
                return;
            }
            if (consoleOpen) {
                // Key repeats are let through here, so holding backspace keeps deleting; the game
                // gets only the first press.
                if (isDown) HandleConsoleKey(key);
                return;
            }
            if (isDown && ev.key.repeat) return;
            // The key still goes on to the queue as an ordinary press.
            if (isDown && key == "f12") screenshotRequested = true;
            e.kind = isDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = key;
            Push(e);
            return;
        }
        case SDL_TEXTINPUT: {
            std::string text = ev.text.text;
            if (consoleOpen) {
                // The key that opens the console also produces a text event, which would otherwise
                // start the line with a backtick.
                std::erase(text, '`');
                consoleText += text;
                return;
            }
            // The same text event after the console has closed must not reach the game.
            if (text == "`") return;
            e.kind = InputEvent::Kind::Text;
            e.text = text;
            Push(e);
            return;
        }
        default:
            return;
    }
}

void SdlInput::HandleConsoleKey(const std::string& key) {
    if (key == "escape") {
        consoleOpen = false;
        consoleText.clear();
    } else if (key == "backspace") {
        // Drop the last UTF-8 character, not just its last byte.
        while (!consoleText.empty() && (static_cast<unsigned char>(consoleText.back()) & 0xC0) == 0x80) consoleText.pop_back();
        // Removes the lead byte the loop stopped at, or a plain ASCII character: for the two bytes
        // C3 A9, the loop drops A9 and this drops C3.
        if (!consoleText.empty()) consoleText.pop_back();
    } else if (key == "return" || key == "keypad enter") {
        // The line is copied and cleared before the callback runs, so the callback finds an empty
        // one. The console stays open for the next command.
        std::string line = consoleText;
        consoleText.clear();
        if (!line.empty() && onConsoleSubmit) onConsoleSubmit(line);
    }
}

// Appends to out, keeping what it already holds, and leaves the queue empty so that no event is
// delivered twice.
void SdlInput::Poll(std::vector<InputEvent>& out) {
    for (auto& e : queue) out.push_back(std::move(e));
    queue.clear();
}

// Reading clears the request, so several presses between two calls give one screenshot.
bool SdlInput::TakeScreenshotRequest() {
    bool r = screenshotRequested;
    screenshotRequested = false;
    return r;
}

}  // namespace Backends

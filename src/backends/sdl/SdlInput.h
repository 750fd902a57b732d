#pragma once
// Turns SDL events into engine input and application events:
//   mouse buttons and touches -> pointer down/move/up (a click is a touch; the mouse is pointer 0,
//   fingers 1, 2, ...), positions in drawable pixels from the top left;
//   wheel -> Wheel; ctrl+wheel and two-finger spreads -> Pinch (scale factor);
//   keys -> KeyDown/KeyUp by lower-case SDL key name ("escape" is the back key), text -> Text;
//   F12 -> a screenshot request; backquote opens and closes the developer console line;
//   focus gained/lost, minimise/restore and close -> Engine::SetApplicationFocus/Pause/Quit.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace Backends {

class SdlInput : public Platform::InputSource {
public:
    explicit SdlInput(Platform::Engine& engine) : engine(engine) {}

    // Handles one SDL event; pointer positions are scaled by pixelScale (drawable / window size)
    // and touch positions by the drawable size.
    void Handle(const SDL_Event& event, float pixelScale, Platform::Vec2 drawableSize);
    void Poll(std::vector<Platform::InputEvent>& out) override;

    // F12 was pressed since the last call.
    bool TakeScreenshotRequest();

    // The developer console line.
    bool ConsoleOpen() const { return consoleOpen; }
    const std::string& ConsoleText() const { return consoleText; }
    const std::string& ConsoleLastOutput() const { return consoleOutput; }
    void SetConsoleOutput(std::string text) { consoleOutput = std::move(text); }
    // Runs a submitted console line; the app connects it to the developer console.
    std::function<void(const std::string& line)> onConsoleSubmit;

private:
    void HandleConsoleKey(const std::string& key);
    int FingerId(long long sdlFinger, bool create);
    void Push(Platform::InputEvent e) { queue.push_back(std::move(e)); }

    Platform::Engine& engine;
    std::vector<Platform::InputEvent> queue;
    std::map<long long, int> fingers;                // SDL finger id -> engine pointer id
    std::map<int, Platform::Vec2> fingerPositions;
    Platform::Vec2 mousePosition;
    bool screenshotRequested = false;
    bool consoleOpen = false;
    std::string consoleText;
    std::string consoleOutput;
    bool minimised = false;
};

}  // namespace Backends

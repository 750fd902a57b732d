#pragma once
// The running game as one object, so main(), tests and the automation driver share it:
//   Init(options)  sets up the engine, data folder, input, rendering (window, or headless with
//                  an offscreen renderer for screenshots), audio, the UI, and loads the content
//                  and its start scene;
//   Frame(dt)      runs one whole frame: window events, engine tick, drawing;
//   Screenshot()   writes the last frame to a PNG;
//   Run()          the frame loop (variable capped step at the target frame rate in a window,
//                  the fixed --dt step headless) until the frame limit, quit or the window closes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/ContentLoader.h"
#include "app/driver/DriverHost.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/services/StateDump.h"

namespace Backends {
class HeadlessBackend;
class SdlOffscreenBackend;
class SdlWindow;
}  // namespace Backends
namespace Platform {
class EventSystem;
}

namespace Quillmere::App {

class ConsoleReader;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False (logged) when the window cannot open or the content or start scene cannot load.
    bool Init(const AppOptions& options);
    void Frame(double dt);
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    // Runs frames until done; returns the process exit code.
    int Run();

    Platform::Engine& Engine() { return *engine; }
    Platform::InjectedInput& Injected() { return injected; }
    Platform::Renderer& Renderer() { return *renderer; }
    const AppOptions& Options() const { return options; }
    bool Windowed() const { return window != nullptr; }
    // What the automation driver needs to play this application.
    DriverHost MakeDriverHost();
    // When start-up began (main() sets it; otherwise the start of Init), and how long after it
    // the first frame ended, in milliseconds (empty before that). Logged once; a driver dump
    // that asks for timings reports it as "startup": {"firstFrameMs": ...}.
    void SetStartTime(std::chrono::steady_clock::time_point t) { startTime = t; }
    std::optional<double> FirstFrameMs() const { return firstFrameMs; }
    // How long after start-up the first playable frame ended (the launch showed the menu, or the
    // first level is in play), in milliseconds; empty before. Logged once; in the "startup" dump
    // as "firstPlayableMs".
    std::optional<double> FirstPlayableMs() const { return firstPlayableMs; }
    // Whether the game is playable now: the loading screen is gone and the menu or a running level shows.
    static bool Playable();

private:
    bool LoadStartScene();
    void HandleWindowRequests();
    void RunConsoleLines();

    AppOptions options;
    ContentInfo content;
    std::filesystem::path contentFolder;  // the content in use: screenshots never go there
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::Input> input;
    std::unique_ptr<Platform::Renderer> renderer;
    std::unique_ptr<Platform::EventSystem> eventSystem;
    Platform::InjectedInput injected;
    std::unique_ptr<Backends::SdlWindow> window;
    std::unique_ptr<Backends::HeadlessBackend> headless;
    std::unique_ptr<Backends::SdlOffscreenBackend> offscreen;  // headless screenshots, made on demand
    std::unique_ptr<ConsoleReader> consoleReader;
    Platform::Subscription canvasPass;
    Platform::Subscription consolePass;
    Platform::Subscription preferencesOnFocus;
    Platform::SubscriptionBag engineCommands;
    Platform::Vec2 lastScreen;
    std::optional<std::chrono::steady_clock::time_point> startTime;
    std::optional<double> firstFrameMs;
    std::optional<double> firstPlayableMs;
    std::optional<Platform::StateDumpSection> startupDump;
    std::optional<Platform::StateDumpSection> bootDump;
};

// main(): parses the command line and runs the application.
int Run(int argc, char** argv);

}  // namespace Quillmere::App

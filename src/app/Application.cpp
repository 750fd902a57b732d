/*
 * Assembles the game from its parts, runs it and takes it down again. The free function Run parses
 * the options, then creates an Application, calls Init and hands over to its Run, which plays a
 * script, a headless loop or a window loop. All three advance the game through Frame, which
 * handles window events, screen size and console lines before the engine's tick, then screenshots
 * and start-up times. Much of what Init sets is process-wide, so the destructor puts it back, in
 * an order that follows who points at whom.
 */
#include "app/Application.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/ConsoleReader.h"
#include "app/EngineCommands.h"
#include "app/ScreenshotFiles.h"
#include "app/driver/ScriptDriver.h"
#include "backends/headless/HeadlessBackend.h"
#include "backends/sdl/SdlAudio.h"
#include "backends/sdl/SdlOffscreenBackend.h"
#include "backends/sdl/SdlText.h"
#include "backends/sdl/SdlWindow.h"
#include "game/boot/AssetBundlesManager.h"
#include "game/boot/FolderAssetBundleLoader.h"
#include "game/boot/StartLoadingScreen.h"
#include "game/core/LevelManager.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/services/DevConsole.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/ServiceFaults.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawing.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace Quillmere::App {
using Platform::Log;

namespace {
// Overlay orders: canvases over the world, the developer console line over everything.
constexpr int CanvasPassOrder = 100;
constexpr int ConsolePassOrder = 10000;
// A long stall (a breakpoint, a dragged window) must not become one huge game step.
constexpr double MaxWindowStep = 0.1;
}  // namespace

// Every run starts from the services' defaults, and leaves them so.
Application::Application() { Platform::Services::ResetAll(); }

// Also runs after an Init that failed halfway, so each step must cope with parts that were not
// created. The engine tests skip the work that makes sense only once Init has begun.
Application::~Application() {
    if (engine) Platform::PreferenceStore::Current().Save();
    canvasPass.Reset();
    // This pass's lambda holds this and reads the window, so it is dropped before the window goes.
    consolePass.Reset();
    engineCommands.Clear();
    if (engine) Platform::Assets::Get().Clear();  // resources die before their renderer's textures
    eventSystem.reset();
    // The renderer draws to the window as its backend, and the input has the window's input as a
    // source, so both go before the window they point to.
    renderer.reset();
    input.reset();
    window.reset();
    engine.reset();
    Platform::Audio::SetBackend(nullptr);
    // Process-wide settings this application made go back to their defaults.
    bootDump.reset();
    Platform::UrlOpener::SetHandler({});
    // Init sets these four flags from sameThread. Note that ReadOnWorkerThreads goes back to false
    // while the others go back to true.
    VeskSaveSystem::SaveManager::UseWorkerThreads = true;
    FolderAssetBundleLoader::UseWorkerThreads = true;
    FolderAssetBundleLoader::ReadOnWorkerThreads = false;
    ContentLoader::UseWorkerThreads = true;
    AssetBundlesManager::SetDefaultDeliveryFolder({});
    Platform::Text::SetMeasurer({});
    // Everything else process-wide: the service table and the resets registered with it.
    Platform::Services::ResetAll();
}

// Returns false when the window can't open or the start scene is missing; content that loads only
// in part is just a warning. The order matters: the data directory is chosen before the
// preferences open in it, and the screen size is set before the canvases receive it.
bool Application::Init(const AppOptions& o) {
    // The free function Run has already set an earlier time, which is kept; otherwise timing
    // starts here. Frame needs a start time to record the first playable frame, and
    // --until-playable waits for that record.
    if (!startTime) startTime = std::chrono::steady_clock::now();
    options = o;
    engine = std::make_unique<Platform::Engine>();
    if (options.hasSeed) engine->GetRandom().Seed(options.seed);
    // A headless run passes a seed even without --seed, namely the default 1. A windowed run
    // touches the random source only when a seed was given.
    if (options.headless) MakeDeterministic(*engine, options.seed);
    // The polled main-thread forms of the workers: the same run frame for frame (and a build
    // without threads works the same way).
    VeskSaveSystem::SaveManager::UseWorkerThreads = !options.sameThread;
    FolderAssetBundleLoader::UseWorkerThreads = !options.sameThread;
    FolderAssetBundleLoader::ReadOnWorkerThreads = !options.sameThread;
    ContentLoader::UseWorkerThreads = !options.sameThread;
    // No browser pops up from a run without a window: the address is logged instead.
    if (options.headless)
        Platform::UrlOpener::SetHandler([](const std::string& url) { Log::Info("Open URL (no browser in a headless run): " + url); });
    // The lambda reads the boot status when it is called, so a dump shows the state of that
    // moment. Its playable entry is the same test that ends an --until-playable run.
    bootDump.emplace("boot", [] {
        const BootStatus& b = BootStatus::Current();
        return Platform::StateDump::Value{{"stage", b.stage},       {"outcome", b.outcome},
                                          {"bar", b.bar},           {"mainSceneProgress", b.mainSceneProgress},
                                          {"finished", b.finished}, {"firstLevelAttempts", b.firstLevelAttempts},
                                          {"launches", b.launches}, {"playable", Playable()}};
    });

    Platform::DataDirectory::SetCurrent(Platform::DataDirectory::Resolve(options.dataDir));
    const auto& data = Platform::DataDirectory::Current();
    // If the folder can't be made, no store is opened on it and the run continues with the current
    // one.
    if (data.EnsureExists()) Platform::PreferenceStore::OpenCurrent(data.Root() / Platform::PreferenceStore::FileName);
    // The device preferences (sound volumes, switches) are written when the game loses focus and at exit.
    preferencesOnFocus = engine->ApplicationFocusChanged.Add([](bool focused) {
        if (!focused) Platform::PreferenceStore::Current().Save();
    });

    input = std::make_unique<Platform::Input>();
    // Added in both modes, because MakeDriverHost hands this source to scripts, which can drive a
    // window as well as a headless run.
    input->AddSource(&injected);
    eventSystem = std::make_unique<Platform::EventSystem>();
    renderer = std::make_unique<Platform::Renderer>();
    canvasPass = Platform::Renderer::AddOverlayPass(CanvasPassOrder, [](Platform::DrawList& l) { Platform::AppendCanvases(l); });
    // Set for headless runs too, so text is measured by the same functions with or without a
    // window.
    Platform::Text::SetMeasurer({[](std::string_view line, float size, const std::string& font) {
                                     return Backends::SdlText::MeasureLine(line, size, font);
                                 },
                                 [](float size, const std::string& font) { return Backends::SdlText::LineHeight(size, font); }});

    if (options.headless) {
        Platform::Screen::SetSize(options.width, options.height);
        headless = std::make_unique<Backends::HeadlessBackend>();
        renderer->SetBackend(headless.get());
        Platform::Audio::UseNullBackend();
    } else {
        window = std::make_unique<Backends::SdlWindow>();
        // Leaving here skips the commands and the content; the destructor clears what was already
        // set up.
        if (!window->Open("Quillmere", options.width, options.height, *engine)) return false;
        renderer->SetBackend(window.get());
        input->AddSource(window->Input());
        window->Input()->onConsoleSubmit = [this](const std::string& line) {
            auto result = Platform::DevConsole::Current().Execute(line);
            // The window shows a single line of the answer, its last. Output "a", "b", each ended
            // by a line break, loses the final break, is cut after the remaining one and shows
            // "b". With no output, the result's Ok flag picks the word shown.
            std::string last = result.Output;
            while (!last.empty() && last.back() == '\n') last.pop_back();
            if (auto nl = last.rfind('\n'); nl != std::string::npos) last = last.substr(nl + 1);
            window->Input()->SetConsoleOutput(last.empty() ? (result.Ok ? "ok" : "failed") : last);
        };
        consolePass = Platform::Renderer::AddOverlayPass(ConsolePassOrder, [this](Platform::DrawList& l) {
            Backends::SdlInput* in = window ? window->Input() : nullptr;
            if (!in || !in->ConsoleOpen()) return;
            float w = static_cast<float>(Platform::Screen::Width());
            // The panel is two rows of height h, the typed text in the first and the last answer
            // in the second. At a pixel scale of 2, h is 44 and the panel 88 pixels high.
            float h = 22 * Platform::Screen::PixelScale();
            Platform::Vec2 c[4] = {{0, 0}, {w, 0}, {w, h * 2}, {0, h * 2}};
            l.Quad(nullptr, c, Platform::Color{0, 0, 0, 0.8f});
            l.Text({{"> " + in->ConsoleText() + "_", Platform::Color::White()}}, {6, 0, w - 12, h}, h * 0.7f,
                   Platform::TextAlign::MiddleLeft, false);
            l.Text({{in->ConsoleLastOutput(), Platform::Color{0.7f, 0.9f, 0.7f, 1}}}, {6, h, w - 12, h}, h * 0.6f,
                   Platform::TextAlign::MiddleLeft, false);
        });
        Platform::Audio::SetBackend(Platform::CreateDesktopAudio());
    }
    // Read after either branch has set up its screen, so Frame reacts only to sizes that differ
    // from the one the canvases get here.
    lastScreen = Platform::Screen::Size();
    Platform::Canvas::SetScreenSize(lastScreen);

    // All registrations are gathered in one bag, so the destructor's single Clear drops them
    // together.
    engineCommands = RegisterEngineCommands();
    engineCommands += Platform::ServiceFaults::RegisterConsoleCommand();
    engineCommands += StartLoadingScreen::RegisterCommands();
    if (options.console) consoleReader = std::make_unique<ConsoleReader>();

    std::filesystem::path dir = options.contentDir;
    if (dir.empty()) {
        std::error_code ec;
        // The default folder is found from the path of the running program. With the error code, a
        // failed link read gives an empty path instead of an exception.
        dir = ContentLoader::DefaultContentDir(std::filesystem::read_symlink("/proc/self/exe", ec));
    }
    contentFolder = dir;
    bool contentOk = ContentLoader::Load(dir, content);
    // Packs are delivered from the content in use (a setting may name another folder).
    AssetBundlesManager::SetDefaultDeliveryFolder(content.packs.empty() ? std::string() : (dir / content.packs).string());
    // Chosen after the content loads, since the name is looked up in the text sheets. An unknown
    // language is logged and the run goes on.
    if (!options.lang.empty() && !Platform::Localization::Current().SetLanguage(options.lang))
        Log::Warning("Language \"" + options.lang + "\" is not in the text sheets");
    if (!contentOk) Log::Warning("Some content documents did not load; playing on with the rest");
    return LoadStartScene();
}

bool Application::LoadStartScene() {
    // Checked before loading, so a missing start scene makes Init fail and the program exit with 1
    // instead of running without a scene.
    if (!Platform::Assets::Get().FindScene(content.startScene)) {
        Log::Error("Start scene \"" + content.startScene + "\" is not in the content");
        return false;
    }
    auto op = Platform::Assets::Get().LoadScene(content.startScene);
    (void)op;  // built at the end of the first frame
    return true;
}

void Application::HandleWindowRequests() {
    if (!window || !window->Input()->TakeScreenshotRequest()) return;
    std::string error;
    // Frame calls this after the tick, so the name carries the count of the frame just run: at
    // count 120 it is screenshot-120.png.
    auto path = ScreenshotFiles::Resolve("screenshot-" + std::to_string(engine->Time().frameCount) + ".png",
                                         ScreenshotRequest::Script, Platform::DataDirectory::Current().Root(), {}, error);
    if (path) Screenshot(path->string());
    else Log::Error("Screenshot not written: " + error);
}

// Runs on the thread that calls Frame and before the tick, so a command's effect is there for the
// same frame. The flush lets a program reading through a pipe see each answer at once.
void Application::RunConsoleLines() {
    if (!consoleReader) return;
    for (auto& line : consoleReader->Take()) {
        if (line.empty()) continue;
        auto result = Platform::DevConsole::Current().Execute(line);
        std::fputs(result.Output.c_str(), stdout);
        if (!result.Output.empty() && result.Output.back() != '\n') std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

// Events are pumped first, so a resize or key press counts in this frame. The size is compared
// rather than signalled, which also catches a change made by something other than the window.
void Application::Frame(double dt) {
    if (window) window->PumpEvents();
    if (Platform::Screen::Size() != lastScreen) {
        lastScreen = Platform::Screen::Size();
        Platform::Canvas::SetScreenSize(lastScreen);
    }
    RunConsoleLines();
    engine->Tick(dt);
    HandleWindowRequests();
    if (!firstFrameMs && startTime) {
        firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *startTime).count();
        char line[96];
        std::snprintf(line, sizeof line, "Start-up: the first frame ended %.1f ms after start", *firstFrameMs);
        Log::Info(line);
        // Registered once, after the first time is stored, so reading it in the lambda is valid.
        // The playable time joins the dump only when it is known.
        startupDump.emplace("startup", [this] {
            Platform::StateDump::Value v{{"firstFrameMs", *firstFrameMs}};
            if (firstPlayableMs) v["firstPlayableMs"] = *firstPlayableMs;
            return v;
        });
    }
    // Tested after each tick until it holds once; the stored time is what the loops in Run look at
    // to stop.
    if (!firstPlayableMs && startTime && Playable()) {
        firstPlayableMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *startTime).count();
        char line[112];
        std::snprintf(line, sizeof line, "Boot: the first playable frame ended %.1f ms after start (frame %lld)", *firstPlayableMs,
                      static_cast<long long>(engine->Time().frameCount));
        Log::Info(line);
    }
}

// A finished boot is needed in either case. An outcome of "menu" is then enough, while any other
// outcome also needs a running level.
bool Application::Playable() {
    const BootStatus& boot = BootStatus::Current();
    if (!boot.finished) return false;
    if (boot.outcome == "menu") return true;
    return LevelManager::IsGameRunning();
}

bool Application::Screenshot(const std::string& path, std::string* error) {
    bool ok = false;
    if (window) {
        ok = window->SaveScreenshot(path);
    } else {
        // Headless frames are not rasterised; the last frame's list is drawn now, in software.
        Platform::Vec2 size = Platform::Screen::Size();
        // Created at the first headless screenshot and kept for later ones; the Resize below
        // follows a screen size that changed in between.
        if (!offscreen) offscreen = std::make_unique<Backends::SdlOffscreenBackend>(static_cast<int>(size.x), static_cast<int>(size.y));
        offscreen->Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        offscreen->Draw(renderer->LastFrame(), renderer->ClearColor());
        ok = offscreen->SaveScreenshot(path);
    }
    if (!ok && error) *error = "the screenshot " + path + " could not be written (see the log)";
    return ok;
}

// The host holds the engine pointer and lambdas over this, so it must not outlive the application.
// Since its frames go through Frame, console lines and start-up times work in scripts too.
DriverHost Application::MakeDriverHost() {
    DriverHost host;
    host.engine = engine.get();
    host.input = &injected;
    host.frameStep = options.dt;
    host.frame = [this](double dt) { Frame(dt); };
    host.screenshot = [this](const std::string& path, std::string& error) { return Screenshot(path, &error); };
    return host;
}

int Application::Run() {
    int code = 0;
    // Seconds become a frame count here: 10 seconds at the default step are 600 frames.
    long long limit = options.FrameLimit();
    if (!options.script.empty()) {
        DriverHost host = MakeDriverHost();
        std::error_code ec;
        if (options.script == "-") {
            // A script's result becomes the exit code, unless it is 0 and the final screenshot
            // fails.
            code = RunScript(host, std::cin, std::cout);
        } else if (!std::filesystem::is_regular_file(options.script, ec)) {
            // The file type is tested first because opening a directory as a stream can succeed
            // and fail only on reading.
            Log::Error("Script " + options.script + " is not a file that can be read");
            return 1;
        } else {
            std::ifstream in(options.script);
            if (!in) {
                Log::Error("Script " + options.script + " could not be opened");
                return 1;
            }
            code = RunScript(host, in, std::cout);
        }
        // The script's end (its quit, or its input closing) closes the game as a player would.
        engine->Close();
    } else if (options.headless) {
        // Without a limit a headless run is one frame, or as long as console lines come, or until
        // the first playable frame when that is asked for.
        if (options.untilPlayable && limit < 0 && !options.console) limit = AppOptions::MaxFrames;
        // Applied after the line above, so --until-playable alone keeps its large limit. With
        // --console and no limit, the count stays at -1 and the loop runs until the console input
        // ends.
        if (limit < 0 && !options.console) limit = 1;
        for (long long f = 0; (limit < 0 || f < limit) && !engine->QuitRequested(); ++f) {
            Frame(options.dt);
            if (options.untilPlayable && firstPlayableMs) break;
            // Checked after the frame, so at least one frame runs even if the input was closed
            // from the start.
            if (limit < 0 && consoleReader && consoleReader->Ended()) break;
        }
    } else {
        using Clock = std::chrono::steady_clock;
        auto previous = Clock::now();
        for (long long f = 0; (limit < 0 || f < limit) && !engine->QuitRequested(); ++f) {
            auto start = Clock::now();
            // The step is the time between two frame starts, capped: after a stall of 3 seconds
            // the game moves on by 0.1.
            double dt = std::min(std::chrono::duration<double>(start - previous).count(), MaxWindowStep);
            // The first frame has no earlier one to measure from and would get a step near zero,
            // so it takes the target rate's step, 1/60 at 60. The max keeps a rate of zero or less
            // out of the division.
            if (f == 0) dt = 1.0 / std::max(1, engine->targetFrameRate);
            previous = start;
            Frame(dt);
            if (options.untilPlayable && firstPlayableMs) break;
            // Vsync usually paces the loop; without it, sleep the rest of the frame.
            int rate = engine->targetFrameRate > 0 ? engine->targetFrameRate : 60;
            // Counted from the frame's start, so its work is included: at 60 a frame that took 10
            // ms sleeps about 6.7 ms, and one that ran over does not sleep.
            auto frameEnd = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
        // A person closing the window (or the frame limit): the game loses focus first, as on a
        // phone, so the save is written, then quits.
        engine->Close();
    }
    if (!options.screenshot.empty()) {
        std::string error;
        auto path = ScreenshotFiles::Resolve(options.screenshot, ScreenshotRequest::CommandLine,
                                             Platform::DataDirectory::Current().Root(), contentFolder, error);
        if (!path) Log::Error("--screenshot: " + error);
        // A failed screenshot turns a 0 into 1 but never hides an exit code the script already
        // set.
        if (!path || !Screenshot(path->string())) code = code ? code : 1;
    }
    return code;
}

// Exit codes: 2 for a bad command line, 0 for help, 1 when Init fails, otherwise what the run
// returns. Options are parsed before the Application exists, so --help and mistyped flags open no
// window and reset no services.
int Run(int argc, char** argv) {
    auto started = std::chrono::steady_clock::now();  // measured in-process, without process-start noise
    AppOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "quillmere: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    Application app;
    app.SetStartTime(started);
    if (!app.Init(options)) return 1;
    return app.Run();
}

}  // namespace Quillmere::App

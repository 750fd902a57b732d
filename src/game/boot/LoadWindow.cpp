/*
 * Drives the covers shown while a level or menu is being prepared, and the bars on them. Static
 * calls on the manager look up a cover by id and open or close it; opening starts routines that
 * later close it and, if asked, move its bar along curves. The spare window runs the same kind of
 * bar without a timed close. The planet canvas works in two halves: Load or Unload starts the
 * cover, and OnLoaded or OnUnloaded later switches the screens and clears isLoading.
 */
#include "game/boot/LoadWindow.h"

#include <cmath>

#include "game/boot/SimulatedLoad.h"
#include "game/core/EventsManager.h"
#include "game/core/GamePorts.h"
#include "game/core/LevelSO.h"
#include "game/screens/ProgressBar.h"
#include "game/ui/Window.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LoadWindow);
QM_REGISTER_COMPONENT(LoadWindowManager);
QM_REGISTER_COMPONENT(LoadingWindow);
QM_REGISTER_COMPONENT(LoadCanvas);
QM_REGISTER_METHOD(LoadCanvas, OnLoaded);
QM_REGISTER_METHOD(LoadCanvas, OnUnloaded);

using Platform::Log;

namespace {
bool LoadWindowOpenOrOpening(VeskPack::UI::Window* window) {
    using S = VeskPack::UI::Window::WindowStatesRead;
    // A null window counts as not open, and so does a window in any other state, such as one on
    // its way to closed.
    return window && (window->CurrentWindowState == S::Opened || window->CurrentWindowState == S::Opening);
}
}  // namespace

// ---- LoadWindow

void LoadWindow::Describe(Platform::FieldVisitor& f) {
    f("MaxOpenTime", MaxOpenTime);
    f("ProgressBar", ProgressBar);
    f("simulateLoad", simulateLoad);
    f("SumilateLoadDuration", SumilateLoadDuration);
    f("LoadCurves", LoadCurves);
}

// Both fields are set before the base Open because OnOpen reads them. A new time stays for later
// openings: after Open(true, 3), MaxOpenTime is 3, and Open(false, 0) still closes after 3
// seconds.
void LoadWindow::Open(bool simulate, float autoCloseTime) {
    simulateLoad = simulate;
    if (autoCloseTime > 0) MaxOpenTime = autoCloseTime;
    WindowBehaviour::Open();
}

void LoadWindow::UpdateBar(float value, const std::string& text, bool ignoreAnim) {
    if (Quillmere::ProgressBar* bar = ProgressBar.Get()) bar->UpdateBar(value, text, ignoreAnim);
}

bool LoadWindow::IsOpenOrOpening() { return LoadWindowOpenOrOpening(Window()); }

Platform::Routine LoadWindow::AutoClose(float seconds) {
    co_await Platform::WaitSeconds(seconds);
    Close();
}

// The old routines are stopped first, so a timer left from an earlier opening cannot close this
// one early and two runs never move the bar at once.
void LoadWindow::OnOpen() {
    autoClose.Stop();
    autoClose = StartRoutine(AutoClose(MaxOpenTime), "LoadWindow.AutoClose");
    simulate.Stop();
    if (simulateLoad && ProgressBar.Get()) {
        std::vector<Platform::AnimationCurve> curves = LoadCurves.empty() ? DefaultLoadCurves() : LoadCurves;
        simulate = StartRoutine(CannedBarRun(std::move(curves), SumilateLoadDuration, 0,
                                             [this](float v) {
                                                 // Rounding down keeps "100%" for a finished run:
                                                 // 0.996 shows as "99%".
                                                 int percent = static_cast<int>(std::floor(v * 100));
                                                 UpdateBar(v, std::to_string(percent) + "%", false);
                                             }),
                                "LoadWindow.CannedBarRun");
    }
}

// Closing by hand before the time is up must also end the timer, or it would close the window
// again after a reopening.
void LoadWindow::OnClose() {
    autoClose.Stop();
    simulate.Stop();
}

// ---- LoadWindowManager

void LoadWindowManager::WindowById::Describe(Platform::FieldVisitor& f) {
    f("Name", Name);
    f("Window", Window);
}

void LoadWindowManager::Describe(Platform::FieldVisitor& f) { f("Windows", Windows); }

// Entries whose window is gone are passed over, so a later entry with the same name can still
// match. The fallback can be null even with entries, when the first one's window is gone.
LoadWindow* LoadWindowManager::GetWindow(const std::string& id) {
    for (WindowById& entry : Windows)
        if (entry.Name == id && entry.Window.Get()) return entry.Window.Get();
    Log::Error("Cant find load window with id: " + id);
    return Windows.empty() ? nullptr : Windows.front().Window.Get();
}

bool LoadWindowManager::IsAnyWindowOpen() {
    LoadWindowManager* manager = Instance();
    if (!manager) return false;
    for (WindowById& entry : manager->Windows)
        if (LoadWindow* w = entry.Window.Get(); w && w->IsOpenOrOpening()) return true;
    return false;
}

void LoadWindowManager::OpenWindow(const std::string& id, bool simulate, float autoCloseTime) {
    LoadWindowManager* manager = Instance();
    if (LoadWindow* w = manager ? manager->GetWindow(id) : nullptr) w->Open(simulate, autoCloseTime);
}

// An unknown id closes the first entry's window, through the fallback in GetWindow; without a
// manager nothing happens.
void LoadWindowManager::CloseWindow(const std::string& id) {
    LoadWindowManager* manager = Instance();
    if (LoadWindow* w = manager ? manager->GetWindow(id) : nullptr) w->Close();
}

// ---- LoadingWindow

void LoadingWindow::Describe(Platform::FieldVisitor& f) {
    f("simulateLoad", simulateLoad);
    f("SumilateLoadDuration", SumilateLoadDuration);
    f("LoadCurves", LoadCurves);
    f("Bar", Bar);
}

void LoadingWindow::Open() {
    if (auto* window = Object().GetComponent<VeskPack::UI::Window>()) window->Open();
    UpdateBar(0);
    if (simulateLoad) {
        // Opening again restarts the run, so that an older one does not keep writing to the same
        // bar.
        simulate.Stop();
        Log::Info("Simulate!");
        std::vector<Platform::AnimationCurve> curves = LoadCurves.empty() ? DefaultLoadCurves() : LoadCurves;
        simulate = StartRoutine(CannedBarRun(std::move(curves), SumilateLoadDuration, 0.5f, [this](float v) { UpdateBar(v); }),
                                "LoadingWindow.CannedBarRun");
    }
}

void LoadingWindow::Close() {
    if (auto* window = Object().GetComponent<VeskPack::UI::Window>()) window->Close();
}

void LoadingWindow::UpdateBar(float value) {
    if (Platform::Image* bar = Bar.Get()) bar->fillAmount = value;
}

void LoadingWindow::UpdateBarExternal(float value) {
    if (!simulateLoad) UpdateBar(value);
}

// ---- LoadCanvas

void LoadCanvas::Describe(Platform::FieldVisitor& f) {
    f("Animator", Animator);
    f("Planet", Planet);
}

void LoadCanvas::Start() {
    levelLoaded = EventsManager::Instance()->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) {
        if (Platform::Animator* a = Animator.Get()) a->SetBool("IsLoaded", true);
    });
}

// An animator without a controller plays nothing that could call OnLoaded or OnUnloaded, so it
// counts as not animated.
bool LoadCanvas::Animated() const {
    Platform::Animator* a = Animator.Get();
    return a && a->controller;
}

// With no level or no sprite found for its icon, the image keeps the sprite it had.
void LoadCanvas::ShowPlanet(LevelSO* level) {
    Platform::Image* planet = Planet.Get();
    if (!planet || !level) return;
    if (auto sprite = Platform::Assets::Get().FindResource<Platform::Sprite>(level->PlanetIcon)) planet->sprite = sprite;
}

void LoadCanvas::Load(LevelSO* forLevel) {
    GamePorts::Screens().CloseMenuCanvas();
    if (Platform::Animator* a = Animator.Get()) {
        a->SetTrigger("Load");
        // Clears the true left by the previous level; the LevelLoaded listener from Start sets it
        // again once this level is there.
        a->SetBool("IsLoaded", false);
    }
    ShowPlanet(forLevel);
    isLoading = true;
    // Without an animation to end it, the load's end follows on the next frame.
    if (!Animated()) {
        // Load and Unload share this handle, so a new call without animation drops the other's
        // pending ending.
        follow.Stop();
        // The canvas is passed as a parameter, not captured: a coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object, which is gone before the wait
        // ends.
        follow = StartRoutine([](LoadCanvas* self) -> Platform::Routine {
            co_await Platform::WaitFrames(1);
            self->OnLoaded();
        }(this), "LoadCanvas.OnLoaded");
    }
}

void LoadCanvas::OnLoaded() {
    GamePorts::Screens().CloseMenuCanvas();
    GamePorts::Screens().OpenGameCanvas();
    isLoading = false;
}

// The index is kept until OnUnloaded, which opens the menu canvas with it once the cover has done
// its part.
void LoadCanvas::Unload(int index, LevelSO* forLevel) {
    ShowPlanet(forLevel);
    GamePorts::Screens().CloseGameCanvas();
    _index = index;
    if (Platform::Animator* a = Animator.Get()) a->SetTrigger("Unload");
    isLoading = true;
    if (!Animated()) {
        follow.Stop();
        follow = StartRoutine([](LoadCanvas* self) -> Platform::Routine {
            co_await Platform::WaitFrames(1);
            self->OnUnloaded();
        }(this), "LoadCanvas.OnUnloaded");
    }
}

void LoadCanvas::OnUnloaded() {
    GamePorts::Screens().OpenMenuCanvas(_index);
    isLoading = false;
}

}  // namespace Quillmere

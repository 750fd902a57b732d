/*
 * Holds the windows that can end a won episode and tells the rest of the game which one fits.
 * Awake builds the windows in code only for a scene that set none of them, then registers a dump
 * section that calls DumpState on request. CurrentWindow decides from the level manager's present
 * data, while AnyWindowOpen and DumpState look at the windows' own state through the same three
 * references.
 */
#include "game/screens/WinCanvas.h"

#include <cmath>

#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(WinCanvas);
using Value = Platform::StateDump::Value;

void WinCanvas::Awake() {
    SimpleSingleton::Awake();
    screensLease = InLevelScreens::Acquire();
    // One reference set in the scene is enough to skip Build; the others then stay null, and
    // CurrentWindow can return null.
    if (!CarrierWindow && !LastCarrierEpisodeWindow && !ChallengeWindow) Build();
    dump.emplace("win", [this] { return DumpState(); });
}

void WinCanvas::OnDestroy() {
    // The section's callback captures this, so it must not stay registered once the component is
    // destroyed.
    dump.reset();
    screensLease.reset();
}

void WinCanvas::Build() {
    Platform::SceneObject& root = Object();
    UiBuild::EnsureCanvas(root, 30);
    // Anchors from 0 to 1 with no extra size stretch the root over its parent, which the windows'
    // full-size backdrops rely on.
    if (!root.GetRectTransform()) {
        Platform::RectTransform& rt = root.AddRectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
    }
    CarrierWinWindow* carrier = CarrierWinWindow::Build(root, "CarrierWinWindow");
    CarrierWindow = carrier;
    // The loops over the three references now meet this window twice, which changes no result.
    LastCarrierEpisodeWindow = carrier;
    ChallengeWindow = ChallengeWinWindow::Build(root, "ChallengeWinWindow");
}

WinWindow* WinCanvas::CurrentWindow() const {
    LevelManager* manager = LevelManager::Instance();
    // A pointer to the manager's shared pointer lets a missing manager and missing data take the
    // same early return.
    const std::shared_ptr<EpisodeData>* data = manager ? &manager->currentLevelData() : nullptr;
    if (!data || !*data) return ChallengeWindow.Get();
    if (std::dynamic_pointer_cast<CarrierData>(*data)) {
        LevelSO* level = manager->currentLevelSO();
        // A main episode without a level object counts as the last one.
        return level && level->NextLevel ? CarrierWindow.Get() : LastCarrierEpisodeWindow.Get();
    }
    return ChallengeWindow.Get();
}

bool WinCanvas::AnyWindowOpen() const {
    for (const Platform::Ref<WinWindow>* w : {&CarrierWindow, &LastCarrierEpisodeWindow, &ChallengeWindow})
        if (WinWindow* window = w->Get(); window && window->IsOpen()) return true;
    return false;
}

namespace {
// Rounds to one decimal, so 12.34 becomes 123.4, then 123, then 12.3.
double WinTenth(float v) { return std::round(static_cast<double>(v) * 10) / 10; }
Value ButtonState(Platform::Button* button) {
    // Null means the button cannot be pressed now, so a reader gets a position only for a usable
    // one.
    if (!button || !button->Object().IsActiveInHierarchy() || !button->IsInteractable()) return nullptr;
    Platform::Vec2 p = Platform::EventSystem::ScreenCenterOf(button->Object());
    return Value{{"path", button->Object().Path()}, {"screen", Value::array({WinTenth(p.x), WinTenth(p.y)})}};
}
}  // namespace

Value WinCanvas::DumpState() const {
    WinWindow* shown = nullptr;
    for (const Platform::Ref<WinWindow>* w : {&CarrierWindow, &LastCarrierEpisodeWindow, &ChallengeWindow})
        if (WinWindow* window = w->Get(); window && window->IsOpen()) {
            shown = window;
            break;
        }
    Value out{{"open", shown != nullptr}};
    if (!shown) return out;
    VeskPack::UI::Window* window = shown->Window();
    out["window"] = shown->Object().Path();
    out["state"] = window ? Value(VeskPack::UI::Window::StateName(window->CurrentWindowState)) : Value(nullptr);
    out["level"] = shown->level ? Value(shown->level->AssetName()) : Value(nullptr);
    // Judged by the data given to Open, not by the class of the window.
    out["kind"] = std::dynamic_pointer_cast<ChallengeData>(shown->data) ? "challenge" : "carrier";
    out["episode"] = shown->level ? Value(shown->level->CurrentEpisodeVisual()) : Value(nullptr);
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(shown->data)) {
        out["challenge"] = challenge->ItemName;
        auto* challengeWindow = dynamic_cast<ChallengeWinWindow*>(shown);
        out["name"] = challengeWindow && challengeWindow->LevelNameText ? Value(challengeWindow->LevelNameText->text) : Value(nullptr);
    }
    LevelManager* manager = LevelManager::Instance();
    // The counts come from the level running now; they are null when it is not a Level.
    auto* scene = manager ? dynamic_cast<Quillmere::Level*>(manager->currentLevel()) : nullptr;
    out["found"] = scene ? Value(scene->CollectedObjectCount()) : Value(nullptr);
    out["all"] = scene ? Value(scene->AllObjectCount()) : Value(nullptr);
    Value buttons = Value::object();
    buttons["continue"] = ButtonState(shown->ContinueButton.Get());
    // The "home" key exists just for a main-episode window, while "continue" is present for either
    // kind.
    if (auto* carrier = dynamic_cast<CarrierWinWindow*>(shown)) buttons["home"] = ButtonState(carrier->HomeButton.Get());
    out["buttons"] = std::move(buttons);
    return out;
}

void WinCanvas::Describe(Platform::FieldVisitor& f) {
    f("CarrierWindow", CarrierWindow);
    f("LastCarrierEpisodeWindow", LastCarrierEpisodeWindow);
    f("ChallengeWindow", ChallengeWindow);
}

}  // namespace Quillmere
